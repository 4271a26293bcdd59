// The found-records grid: the found set in a table the person picks one record from, to show it
// in the record form in the mode the Find dialog was opened with, or prints as a report.
// Non-modal and reused for every found set.
#pragma once

#include <QDialog>
#include <memory>

#include "find/ReportPictureQuery.h"

class QPushButton;
class QTableView;

namespace designer {
class TfrmInventory;
}
namespace ff {
class TDataSet;
}
namespace records {
class RecordController;
}
namespace reports {
class TInventoryReport;
}

namespace find {

class FoundSetModel;

// Where the grid's buttons and table go in a client area of this size.
struct GridLayout {
  QRect ok, cancel, print, grid;
};
GridLayout GridLayoutFor(QSize client, QSize button);

class TfrmGridReport : public QDialog {
  Q_OBJECT

 public:
  TfrmGridReport(QWidget& mainWindow, designer::TfrmInventory& form, records::RecordController& records);
  ~TfrmGridReport() override;

  // Shows the found set (left open) for picking in a form mode.
  void ShowFoundGrid(ff::TDataSet& found, int mode);

  QTableView* Grid() const { return grid_; }
  FoundSetModel* Model() const { return model_.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;

 private:
  void OnOK();
  void OnPrint();
  void ShowRowRecord(int row);
  void Detach();

  QWidget& mainWindow_;
  designer::TfrmInventory& form_;
  records::RecordController& records_;
  int mode_ = 0;
  ff::TDataSet* found_ = nullptr;
  std::unique_ptr<FoundSetModel> model_;
  QTableView* grid_;
  QPushButton* btnPrint_;
  QPushButton* btnCancel_;
  QPushButton* btnOK_;
  ReportPictureQuery pictures_;
  std::unique_ptr<reports::TInventoryReport> report_;
};

}  // namespace find
