/*
 * Prints a JPEG file through TProcessImage on a page of its own and judges the result by the
 * messages shown and by the rendered PDF. The constructor loads the file and reports a failure at
 * once; PrintWholePicture then asks for a printer, shows the abort window while it works and ends
 * with a message, except that a cancelled print dialog stays silent. Pictures and reports share
 * one claim on printing, PrintJobClaim, so either is refused while the other holds it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "imaging/JpegCodec.h"
#include "platform/ScriptedMessageService.h"
#include "reports/PrintAbortDialog.h"
#include "reports/PrintJob.h"
#include "reports/ProcessImage.h"
#include "tests/reports/PdfPages.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

namespace reports {
namespace {

// A picture 400 x 300: blue with a red square in its top-left quarter, saved as a JPEG file.
std::string WritePicture(const testsupport::TempFolder& folder, const char* name) {
  // One quarter differs from the rest, so a page that is mirrored or upside down can be told from
  // a right one.
  imaging::RgbImage picture;
  picture.Allocate(400, 300, {20, 40, 200});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) picture.SetPixel(x, y, {220, 20, 20});
  std::vector<uint8_t> jpeg;
  // JPEG is lossy, which is why the tests compare colours with wide limits and not exactly.
  imaging::EncodeJpeg(picture, jpeg, 95);
  return folder.Write(name, std::string(jpeg.begin(), jpeg.end()));
}

class ProcessImageTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return QString::fromStdString(folder / name); }

  platform::ScopedScriptedMessages messages;
  testsupport::TempFolder folder;
};

// The printout is left in QUILLERY_SCREENSHOT_DIR when that is set, for people to look at.
TEST_F(ProcessImageTest, AWholePictureIsPrintedFittedAndCentred) {
  const char* keep = std::getenv("QUILLERY_SCREENSHOT_DIR");
  const QString pdf = keep ? QString::fromUtf8(keep) + "/picture.pdf" : Path("whole.pdf");
  TProcessImage image(QString::fromStdString(WritePicture(folder, "lamp.jpg")));
  messages->QueuePrinter(pdf, 600);
  image.PrintWholePicture();
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Printing Completed!"});

  const QImage page =
      testing::RenderPdfPage(pdf, 1, 50, keep ? QString::fromUtf8(keep) + "/picture-page1" : Path("whole"));
  ASSERT_FALSE(page.isNull());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The same 50 dpi as the rendered page, so the printable area can be compared with image pixels
  // directly.
  printer.setResolution(50);
  const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
  // Blue has a qGray value of 58 and red 88, both far below 200, so the box takes in the whole
  // picture and leaves out the white paper.
  const QRect picture = testing::DarkBox(page, page.rect(), 200);
  // As wide as the printable area, 3/4 as high, centred on it.
  EXPECT_NEAR(picture.left(), printable.left(), 2);
  EXPECT_NEAR(picture.width(), printable.width(), 2);
  EXPECT_NEAR(picture.height(), printable.width() * 3 / 4, 2);
  EXPECT_NEAR(picture.center().y(), printable.center().y(), 2);
  // Upright: the red quarter is at the top left.
  const QColor topLeft = page.pixel(picture.left() + picture.width() / 4, picture.top() + picture.height() / 4);
  const QColor bottomRight = page.pixel(picture.right() - picture.width() / 4, picture.bottom() - picture.height() / 4);
  // A quarter of the way in from a corner is the middle of that quadrant, well away from the edges
  // where the colours blur.
  EXPECT_GT(topLeft.red(), 150);
  EXPECT_LT(topLeft.blue(), 100);
  EXPECT_GT(bottomRight.blue(), 150);
  EXPECT_LT(bottomRight.red(), 100);
}

// Presses "&Cancel" in the abort window as soon as it is on the screen.
void CancelWhenShown() {
  // The timer fires only once events are processed, which happens while the abort window is up. It
  // must therefore be set before PrintWholePicture, which does not return until the print has
  // ended.
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Gives null for windows of other kinds, which are passed over.
      auto* abort = qobject_cast<TPrintAbortDialog*>(window);
      if (abort && abort->isVisible()) {
        EXPECT_EQ(abort->CancelButton()->text(), QStringLiteral("&Cancel"));
        EXPECT_TRUE(abort->windowTitle().startsWith(QStringLiteral("Printing")));
        QTest::mouseClick(abort->CancelButton(), Qt::LeftButton);
        return;
      }
    }
    // Reached only when no abort window was visible; the timer runs once and does not try again.
    ADD_FAILURE() << "no abort window on the screen";
  });
}

TEST_F(ProcessImageTest, CancellingInTheAbortWindowStopsThePrint) {
  TProcessImage image(QString::fromStdString(WritePicture(folder, "lamp.jpg")));
  messages->QueuePrinter(Path("cancelled.pdf"), 600);
  CancelWhenShown();
  image.PrintWholePicture();
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"User abort or other error!"});
  // An aborted print has to free the claim and close its window, or later prints would be refused.
  EXPECT_FALSE(PrintJobClaim::Busy());
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
}

TEST_F(ProcessImageTest, PicturesThatCannotBeLoadedFailToPrint) {
  struct Case {
    const char* file;
    // Left empty for the missing file, which is then not written at all.
    std::string bytes;
    std::vector<QString> loading;
  } cases[] = {
      {"missing.jpg", {}, {"Error in Loading Image File"}},
      {"broken.jpg", "not a picture", {"Error Converting Image file to Bitmap.", "Error in Loading Image File"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    messages->Clear();
    if (!c.bytes.empty()) folder.Write(c.file, c.bytes);
    TProcessImage image(Path(c.file));
    EXPECT_EQ(messages->MessagesShown(), c.loading);
    messages->Clear();
    // With a printer queued, the failure can only come from the missing picture; a cancelled
    // dialog would show no message.
    messages->QueuePrinter(Path("never.pdf"), 600);
    image.PrintWholePicture();
    EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"User abort or other error!"});
  }
}

TEST_F(ProcessImageTest, APictureIsNotPrintedWhileAReportPrints) {
  TProcessImage image(QString::fromStdString(WritePicture(folder, "lamp.jpg")));
  {
    // Stands in for a running report: the claim lasts until the end of this block.
    PrintJobClaim report;
    image.PrintWholePicture();
  }
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Already printing... Please try again later!"});
  EXPECT_EQ(messages->Unanswered(), 0);  // no print dialog was shown
}

TEST_F(ProcessImageTest, ACancelledDialogPrintsNothing) {
  TProcessImage image(QString::fromStdString(WritePicture(folder, "lamp.jpg")));
  image.PrintWholePicture();
  // Cancelling the print dialog is silent, unlike cancelling in the abort window.
  EXPECT_TRUE(messages->MessagesShown().empty());
}

}  // namespace
}  // namespace reports
