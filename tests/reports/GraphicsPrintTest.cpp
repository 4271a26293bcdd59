/*
 * Drives TGraphicsPrint with PDF printers that a scripted message service hands over in place of a
 * print dialog, and checks its grid numbers or the rendered pages. A printer has to be queued
 * before the object is constructed, because the constructor is what asks for one; with an empty
 * queue the dialog counts as cancelled. Printing runs from BeginReport through PrintText and
 * PrintPicture to EndReport, and a PDF is read back only after EndReport. Expected positions come
 * from a second QPrinter at the same resolution, so no paper size is written into the tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrinter>

#include "imaging/RgbImage.h"
#include "platform/ScriptedMessageService.h"
#include "reports/GraphicsPrint.h"
#include "tests/reports/PdfPages.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

namespace reports {
namespace {

using testing::DarkBox;
using testing::RenderPdfPage;

constexpr int kDpi = 600;
constexpr int kViewDpi = 150;  // pages are looked at a quarter of the printer's resolution
// A whole number, 600 / 150 = 4, so lengths in printer pixels divide by it to give pixels of the
// rendered page.
constexpr int kScale = kDpi / kViewDpi;

// The printable area of the printer a scripted dialog chooses, in printer pixels.
QRect PrintableArea() {
  // Page size and margins stay at QPrinter's defaults, so the expectations hold only while the
  // queued printer keeps those defaults too.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(kDpi);
  return printer.pageRect(QPrinter::DevicePixel).toRect();
}

imaging::RgbImage Filled(int width, int height, imaging::Rgb colour) {
  imaging::RgbImage image;
  image.Allocate(width, height, colour);
  return image;
}

class GraphicsPrintTest : public ::testing::Test {
 protected:
  QString Pdf(const char* name) const { return QString::fromStdString(folder / name); }
  // Gives a prefix without an extension, since RenderPdfPage appends ".png" itself.
  QString Png(const char* name) const { return QString::fromStdString(folder / name); }

  platform::ScopedScriptedMessages messages;
  testsupport::TempFolder folder;
};

TEST_F(GraphicsPrintTest, TheGridComesFromThePrintersResolutionAndPage) {
  messages->QueuePrinter(Pdf("grid.pdf"), kDpi);
  TGraphicsPrint page;
  ASSERT_FALSE(page.Cancelled());
  const QRect printable = PrintableArea();
  // At 600 dpi a column of 50 pixels makes 12 characters to the inch and a line of 100 pixels
  // makes 6 lines to the inch.
  EXPECT_EQ(page.Grid().ColumnWidth(), 50);
  EXPECT_EQ(page.Grid().LineHeight(), 100);
  // Whole division drops a part cell at the right and bottom edges, so the last column and line
  // lie fully inside the printable area.
  EXPECT_EQ(page.Columns(), printable.width() / 50);
  EXPECT_EQ(page.Lines(), printable.height() / 100);
  EXPECT_EQ(page.LeftColumn(), printable.left() / 50);
  EXPECT_EQ(page.Title(), QStringLiteral("Quillery Report"));
}

TEST_F(GraphicsPrintTest, TheFontIsAFixedPitchTenPointFont) {
  const QFont font = TGraphicsPrint::ReportFont();
  EXPECT_EQ(font.pointSize(), 10);
  EXPECT_TRUE(QFontInfo(font).fixedPitch());
  // The family is checked only where the machine has it; size and fixed pitch must hold for a
  // substitute as well.
  if (QFontDatabase::families().contains(QStringLiteral("Courier New"), Qt::CaseInsensitive)) {
    EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
  }
}

TEST_F(GraphicsPrintTest, ACancelledDialogPrintsNothing) {
  TGraphicsPrint page;  // nothing queued: the dialog is cancelled
  EXPECT_TRUE(page.Cancelled());
  EXPECT_FALSE(page.BeginReport());
  // Called on purpose after the failed BeginReport: both calls must do nothing, and show no
  // message, without a job.
  page.PrintText(0, 0, QStringLiteral("nothing"));
  page.EndReport();
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(GraphicsPrintTest, ASecondJobIsRefusedWhileOneIsPrinting) {
  messages->QueuePrinter(Pdf("first.pdf"), kDpi);
  TGraphicsPrint first;
  ASSERT_TRUE(first.BeginReport());

  TGraphicsPrint second;  // refused before any dialog is shown
  EXPECT_EQ(messages->Unanswered(), 0);
  EXPECT_FALSE(second.BeginReport());
  // One message in total, although the second object was both constructed and asked to begin.
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Already printing... Please try again later!"});

  // Both earlier objects are still alive when the third begins, so it is EndReport that frees the
  // printer, not the destructor, and the refused object must not hold on to it.
  first.EndReport();
  messages->QueuePrinter(Pdf("third.pdf"), kDpi);
  TGraphicsPrint third;
  EXPECT_TRUE(third.BeginReport());
  third.EndReport();
  EXPECT_TRUE(QFile::exists(Pdf("third.pdf")));
}

TEST_F(GraphicsPrintTest, APictureIsPreparedToItsColumnsAndRoundedLines) {
  messages->QueuePrinter(Pdf("prepare.pdf"), kDpi);
  TGraphicsPrint page;
  ASSERT_TRUE(page.PreparePicture(Filled(160, 120, {200, 0, 0}), 18));
  // 18 columns of 50 pixels are 900; the height follows the picture's shape, 900 * 120 / 160 =
  // 675, which is 6.75 lines and rounds to 7.
  EXPECT_EQ(page.PreparedPicture().width, 900);
  EXPECT_EQ(page.PreparedPicture().height, 675);
  EXPECT_EQ(page.PictureLines(), 7);

  // An image without pixels has no shape to scale, so preparing it fails with a message.
  EXPECT_FALSE(page.PreparePicture(imaging::RgbImage(), 18));
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Bitmap load error"});
}

TEST_F(GraphicsPrintTest, CellsLandOnTheGridAndAFullLineStaysOnThePrintableArea) {
  messages->QueuePrinter(Pdf("cells.pdf"), kDpi);
  TGraphicsPrint page;
  ASSERT_TRUE(page.BeginReport());
  const int left = page.LeftColumn();
  const int last = left + page.Columns() - 1;
  page.PrintText(left, 0, QStringLiteral("M"));
  page.PrintText(last, 2, QStringLiteral("M"));
  // Preparing must come first, because PrintPicture takes only a cell and draws what was prepared
  // last.
  ASSERT_TRUE(page.PreparePicture(Filled(160, 120, {0, 0, 0}), 18));
  ASSERT_TRUE(page.PrintPicture(left + page.Columns() - 18, 4));
  page.NewPage();
  page.PrintText(left, 0, QStringLiteral("second page"));
  page.EndReport();

  EXPECT_EQ(testing::PdfPageCount(Pdf("cells.pdf")), 2);
  const QImage image = RenderPdfPage(Pdf("cells.pdf"), 1, kViewDpi, Png("cells"));
  ASSERT_FALSE(image.isNull());
  const QRect printable = PrintableArea();
  const double cell = 50.0 / kScale, line = 100.0 / kScale;  // 12.5 and 25 pixels at 150 dpi
  // The left column is subtracted because it stands for the margin already contained in
  // printable.left(). Two columns further right are 100 printer pixels, or 25 pixels of the image.
  auto origin = [&](int column, int row) {
    return QPoint(static_cast<int>((printable.left() + (column - left) * 50.0) / kScale),
                  static_cast<int>((printable.top() + row * 100.0) / kScale));
  };
  auto cells = [&](int columns, int rows) {
    return QSize(static_cast<int>(columns * cell), static_cast<int>(rows * line));
  };
  // The first column's letter starts on the printable area's left edge.
  const QRect first = DarkBox(image, QRect(origin(left, 0), cells(2, 1)));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_LE(first.left() - origin(left, 0).x(), 3);
  // The last column's letter ends before the printable area's right edge.
  const QRect end = DarkBox(image, QRect(origin(last - 1, 2), cells(3, 1)));
  ASSERT_FALSE(end.isEmpty());
  // QRect::right() is left + width - 1, so 1 is added to get the real edge.
  EXPECT_LE(end.right(), (printable.right() + 1) / kScale);
  // The search began one column too early, so a letter drawn too far left would show up here.
  EXPECT_GE(end.left(), origin(last, 2).x() - 1);
  // The picture: 900 x 675 printer pixels from its cell, flush with the printable right edge.
  const QRect picture = DarkBox(image, QRect(origin(left + page.Columns() - 20, 3), cells(30, 12)));
  const QPoint corner = origin(left + page.Columns() - 18, 4);
  EXPECT_NEAR(picture.left(), corner.x(), 1);
  EXPECT_NEAR(picture.top(), corner.y(), 1);
  // Expects 225 by 168 pixels; the 2 absorbs rounding and soft edges.
  EXPECT_NEAR(picture.width(), 900 / kScale, 2);
  EXPECT_NEAR(picture.height(), 675 / kScale, 2);
  EXPECT_LE(picture.right(), (printable.right() + 1) / kScale);
}

}  // namespace
}  // namespace reports
