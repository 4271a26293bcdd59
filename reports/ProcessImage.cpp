/*
 * Loads a picture through the picture core and prints it on one page. PrintWholePicture takes the
 * print claim, opens the painter and hands both picture and abort window to DrawFitted, whose
 * result decides between finishing and aborting the job. Drawing in bands is what lets the window
 * repaint and take a Cancel click between steps.
 */
#include "reports/ProcessImage.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include "imaging/QtPicture.h"
#include "platform/MessageService.h"
#include "reports/PrintAbortDialog.h"
#include "reports/PrintJob.h"
#include "reports/ReportMessages.h"
#include "reports/WholePicturePlan.h"

namespace reports {

namespace {

// Draws image fitted and centred band by band; false when it could not or the person cancelled.
bool DrawFitted(QPainter& painter, const QImage& image, const QRect& area, TPrintAbortDialog& abortWindow) {
  // An empty bitmap ends here and is reported like a cancelled print.
  if (image.isNull()) return false;
  const QRect target = FitCentred(image.width(), image.height(), area.width(), area.height());
  const std::vector<PictureBand> bands = PlanBands(image.width(), image.height(), target, TProcessImage::kPrintBands);
  if (bands.empty()) return false;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const int total = static_cast<int>(bands.size());
  for (int done = 0; done < total; ++done) {
    painter.drawImage(bands[done].target, image, bands[done].source);
    abortWindow.SetCaption(ProgressCaption(done + 1, total));
    // Also asked after the last band, so a late click still abandons the job.
    if (abortWindow.CancelPressed()) return false;
  }
  return true;
}

}  // namespace

TProcessImage::TProcessImage(const QString& path) {
  if (!LoadImageFile(path)) ShowMessage(imaging::kMsgErrorLoadingImageFile);
}

bool TProcessImage::LoadImageFile(const QString& path) {
  return imaging::ShowPictureMessages(image_.LoadImageFile(QFile::encodeName(path).toStdString()));
}

bool TProcessImage::ConvertToBitmap(std::span<const uint8_t> stream, std::string_view upperExtension) {
  return imaging::ShowPictureMessages(image_.ConvertToBitmap(stream, upperExtension));
}

void TProcessImage::PrintWholePicture() {
  if (PrintJobClaim::Busy()) {
    ShowMessage(kMsgAlreadyPrinting);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Quillery Picture"));
  if (!platform::Messages().ChoosePrinter(printer)) return;

  TPrintAbortDialog abortWindow;
  abortWindow.show();
  // Taken only after the dialog was confirmed, and held until the function returns, closing
  // message included.
  PrintJobClaim job;
  QPainter painter;
  bool printed = false;
  if (painter.begin(&printer)) {
    // Starts at zero because the painter's origin is already the printable area's corner.
    const QRect area(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
    printed = DrawFitted(painter, imaging::ToQImage(Bitmap()), area, abortWindow);
    // Must come before end(), which would otherwise complete the job.
    if (!printed) printer.abort();
    painter.end();
  }
  if (printed) {
    abortWindow.close();
    ShowMessage(kMsgPrintingCompleted);
  } else {
    ShowMessage(kMsgUserAbort);
    abortWindow.close();
  }
}

}  // namespace reports
