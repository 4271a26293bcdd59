// TGraphicsPrint: the print page of reports, a grid of character cells 12 columns and 6 lines to
// the inch in a fixed-pitch font at 10 points, on a printer chosen in the print dialog.
//
// Construction shows the print dialog (through the message service) and reads the page metrics;
// a cancelled dialog, or a printer already busy, leaves an object whose BeginReport gives false,
// so nothing is printed. Cells are addressed from the sheet's left edge: column LeftColumn() is
// the first printable column and a line of Columns() cells from it fills the printable width.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "reports/PageGrid.h"
#include "reports/PrintJob.h"
#include "reports/ReportPage.h"

class QPainter;
class QPrinter;

namespace reports {

class TGraphicsPrint : public ReportPage {
 public:
  TGraphicsPrint();
  ~TGraphicsPrint() override;
  TGraphicsPrint(const TGraphicsPrint&) = delete;
  TGraphicsPrint& operator=(const TGraphicsPrint&) = delete;

  // False when the dialog was cancelled or the printer is busy; otherwise the job has begun and
  // the busy cursor shows until EndReport.
  bool BeginReport();
  void EndReport();
  // Abandons a running job (what was printed so far is dropped where the printer can).
  void AbortReport();
  bool Printing() const;

  int Columns() const override { return grid_.Columns(); }
  int Lines() const override { return grid_.Lines(); }
  int LeftColumn() const override { return grid_.LeftColumn(); }
  int PictureLines() const override { return placement_.lines; }
  void PrintText(int column, int line, const QString& text) override;
  bool PreparePicture(const imaging::RgbImage& bitmap, int widthColumns) override;
  bool PrintPicture(int column, int line) override;
  void NewPage() override;

  bool Cancelled() const { return cancelled_; }
  // The job title the dialog was confirmed with.
  const QString& Title() const { return title_; }
  const PageGrid& Grid() const { return grid_; }
  const QFont& Font() const { return font_; }
  const PicturePlacement& PreparedPicture() const { return placement_; }

  // "Courier New" when the system has it, otherwise the system's fixed-width font; 10 points.
  static QFont ReportFont();

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  std::optional<PrintJobClaim> job_;
  std::optional<BusyCursor> busy_;
  PageGrid grid_;
  QFont font_;
  QString title_;
  bool cancelled_ = true;
  QImage picture_;
  PicturePlacement placement_;
};

}  // namespace reports
