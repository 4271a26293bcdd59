#include "reports/GraphicsPrint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "imaging/PictureMessages.h"
#include "imaging/QtPicture.h"
#include "platform/MessageService.h"
#include "reports/ReportMessages.h"

namespace reports {

namespace {

constexpr int kFontPoints = 10;

PrinterMetrics MetricsOf(QPrinter& printer) {
  const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
  PrinterMetrics metrics;
  metrics.dpiX = printer.logicalDpiX();
  metrics.dpiY = printer.logicalDpiY();
  metrics.printableWidth = static_cast<int>(printable.width());
  metrics.printableHeight = static_cast<int>(printable.height());
  metrics.physicalLeft = static_cast<int>(printable.left());
  return metrics;
}

}  // namespace

QFont TGraphicsPrint::ReportFont() {
  // The grid's columns line up only in a font whose letters are all one width: Courier New where
  // the machine has it, else the first of the system's fixed font and the common fixed-pitch
  // families that really is fixed-pitch (some report a mono family whose spacing is not).
  QStringList families{QStringLiteral("Courier New"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                       QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("Nimbus Mono PS")};
  const QStringList installed = QFontDatabase::families();
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (const QString& family : families) {
    if (!installed.contains(family, Qt::CaseInsensitive)) continue;
    QFont candidate(family);
    candidate.setPointSize(kFontPoints);
    if (QFontInfo(candidate).fixedPitch()) {
      font = candidate;
      break;
    }
  }
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(kFontPoints);
  return font;
}

TGraphicsPrint::TGraphicsPrint() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (PrintJobClaim::Busy()) {
    ShowMessage(kMsgAlreadyPrinting);
    return;
  }
  printer_->setDocName(QStringLiteral("Quillery Report"));
  if (!platform::Messages().ChoosePrinter(*printer_)) return;
  cancelled_ = false;
  title_ = printer_->docName();
  grid_ = PageGrid(MetricsOf(*printer_));
  font_ = ReportFont();
}

TGraphicsPrint::~TGraphicsPrint() {
  if (Printing()) AbortReport();
}

bool TGraphicsPrint::Printing() const { return painter_ && painter_->isActive(); }

bool TGraphicsPrint::BeginReport() {
  if (cancelled_ || Printing()) return false;
  if (PrintJobClaim::Busy()) {
    ShowMessage(kMsgAlreadyPrinting);
    return false;
  }
  busy_.emplace();
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    busy_.reset();
    ShowMessage(kMsgUserAbort);
    return false;
  }
  job_.emplace();
  // Cells count from the sheet's edge while the painter's origin is the printable area's corner:
  // shifting by the left column puts that column on the first printable dot, so a full line ends
  // at the printable area's right edge instead of past it.
  painter_->translate(-grid_.LeftColumn() * grid_.ColumnWidth(), 0);
  painter_->setFont(QFont(font_, printer_.get()));
  painter_->setPen(Qt::black);
  return true;
}

void TGraphicsPrint::EndReport() {
  if (painter_) painter_->end();
  painter_.reset();
  job_.reset();
  busy_.reset();
}

void TGraphicsPrint::AbortReport() {
  if (!painter_) return;
  printer_->abort();
  EndReport();
}

void TGraphicsPrint::PrintText(int column, int line, const QString& text) {
  if (!Printing() || text.isEmpty()) return;
  const QFontMetricsF metrics(painter_->font(), printer_.get());
  painter_->drawText(QPointF(column * grid_.ColumnWidth(), line * grid_.LineHeight() + metrics.ascent()), text);
}

bool TGraphicsPrint::PreparePicture(const imaging::RgbImage& bitmap, int widthColumns) {
  picture_ = imaging::ToQImage(bitmap);
  placement_ = {};
  if (picture_.isNull()) {
    ShowMessage(imaging::kMsgBitmapLoadError);
    return false;
  }
  placement_ = grid_.PlacePicture(picture_.width(), picture_.height(), widthColumns);
  return true;
}

bool TGraphicsPrint::PrintPicture(int column, int line) {
  if (!Printing() || picture_.isNull()) {
    AbortReport();
    ShowMessage(kMsgUserAbort);
    return false;
  }
  const QRect target(column * grid_.ColumnWidth(), line * grid_.LineHeight(), placement_.width, placement_.height);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  painter_->drawImage(target, picture_);
  return true;
}

void TGraphicsPrint::NewPage() {
  if (Printing()) printer_->newPage();
}

}  // namespace reports
