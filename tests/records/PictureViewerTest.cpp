// The picture viewer opened from the record form: its sizes on the screen, the picture fitted
// into it, export and printing.
#include <QGuiApplication>
#include <QScreen>

#include "designer/WindowFrame.h"
#include "records/MyMessage.h"
#include "records/Picture.h"
#include "records/PictureExport.h"
#include "records/ViewerGeometry.h"
#include "tests/records/PictureFixture.h"
#include "tests/reports/PdfPages.h"

namespace records::testing {
namespace {

// The fixture leaves record 1, "Lamp", open in View mode with one red 400 x 300 JPEG, so a test
// needs only a click on the panel's "View" to get the viewer. Tests then click the viewer's own
// buttons and compare its real geometry with Expected, which repeats the ViewerGeometry arithmetic
// for the screen the test runs on. Dialog and printer answers come from the scripted messages and
// must be queued before the click that asks for them. Lost picture files are imitated by removing
// 1_1.jpg from the images folder.
class PictureViewerTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    // The environment belongs to the whole process, so the old value is kept for TearDown. With
    // HOME inside the temporary root, the export folder the viewer makes lands there too.
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(root / "home"));
    // Record 1 with one picture, shown in View mode.
    StartAdding();
    Type(Description(), "Lamp");
    AddThroughPanel(Photo("lamp.jpg", 400, 300, kRed));
    // Saving in Add mode leaves the form open for the next record, so Cancel is needed to leave
    // Add mode before record 1 is shown.
    ClickAction();
    ClickCancel();
    ASSERT_TRUE(Records().ShowRecord(1, mdView));
    // Adding the photo went through a file dialog. Clearing the log here lets the tests count
    // dialogs and messages from zero.
    messages->Clear();
  }
  void TearDown() override { qputenv("HOME", savedHome_); }

  TfrmPicture& Viewer() { return windows->frmPicture(); }
  // Opens the viewer with the panel's "View".
  void View() { Click(Panel().btnViewImage); }
  QSize ScreenSize() { return QGuiApplication::primaryScreen()->size(); }
  // The whole screen decides the size for a code, while this smaller area, without docks and
  // panels, limits where the window may lie.
  QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // Qt's size() leaves out the window frame but pos() includes it, so the frame's extent is added
  // wherever the whole window is measured.
  QSize Frame() { return designer::FrameExtent(Viewer()); }
  // The size for a code, fitted with its frame into the room the screen leaves.
  ViewerRect Expected(int code) {
    ViewerSize size = ViewerGeometry::WindowSize(ScreenSize().width(), ScreenSize().height(), code);
    // The minimum is applied before the fitting, so FitIntoRoom still has the last word on the
    // size.
    size.width = std::max(size.width, ViewerGeometry::MinimumWidth(75));
    const QRect room = Available();
    // The left edge asked for is 1. The top depends on the code and on where the main window
    // stands, so the main window must not move between opening the viewer and this call.
    return ViewerGeometry::FitIntoRoom(size, 1, ViewerGeometry::WindowTop(code, Main().y(), Main().height()),
                                       {room.x(), room.y(), room.width(), room.height()},
                                       {Frame().width(), Frame().height()});
  }
  QImage Shown() { return Viewer().iPicture.pixmap().toImage(); }

  QByteArray savedHome_;
};

TEST_F(PictureViewerTest, ViewOpensItAtQuarterSizeWithThePictureFittedIntoItsArea) {
  View();
  ASSERT_TRUE(Viewer().isVisible());
  EXPECT_EQ(Viewer().windowTitle(), "Picture");
  EXPECT_EQ(Viewer().size(), QSize(Expected(15).width, Expected(15).height));
  EXPECT_EQ(Viewer().pos(), QPoint(1, Main().y() + Main().height()));
  EXPECT_FALSE(windows->frmMyMessage().isVisible()) << "the wait message is closed again";
  const QRect area = Viewer().iPicture.geometry();
  // The picture keeps 5 pixels free on the left, right and bottom. In a viewer 512 wide the area
  // is 502 wide and covers x = 5 to 506, leaving 507 to 511. Its last row is btnClose.y() - 6,
  // which leaves five rows above the button.
  EXPECT_EQ(area, QRect(5, 1, Viewer().width() - 10, Viewer().btnClose.y() - 6));
  EXPECT_EQ(Viewer().Shown().Width(), area.width());
  EXPECT_EQ(Viewer().Shown().Height(), area.height());
  // Rendered from the file at the area's own size, not from the small thumbnail.
  const QImage shown = Shown();
  EXPECT_EQ(shown.size(), area.size());
  // JPEG is lossy, so the colour is compared as near rather than equal.
  EXPECT_TRUE(Near(shown.pixel(shown.width() / 2, shown.height() / 2), kRed));
  EXPECT_FALSE(Viewer().btnEditImage.isVisible());
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(PictureViewerTest, SizeButtonsResizeAndRenderAgain) {
  View();
  const struct {
    QPushButton* button;
    int code;
  } cases[] = {{&Viewer().btnFull, 13}, {&Viewer().btnHalf, 14}, {&Viewer().btnQuarter, 15}};
  // The cases run on one open viewer, so each size is reached from the one before it. The last
  // step goes back to code 15, the size the viewer opened with.
  for (const auto& c : cases) {
    QTest::mouseClick(c.button, Qt::LeftButton);
    SCOPED_TRACE(c.button->text().toStdString());
    EXPECT_EQ(Viewer().SizeCode(), c.code);
    EXPECT_EQ(Viewer().size(), QSize(Expected(c.code).width, Expected(c.code).height));
    EXPECT_EQ(Viewer().y(), Expected(c.code).top);
    // The window, frame and buttons and all, is on the screen.
    EXPECT_TRUE(Available().contains(QRect(Viewer().pos(), Viewer().size() + Frame())))
        << Viewer().x() << "," << Viewer().y() << " " << Viewer().width() << "x" << Viewer().height();
    EXPECT_LE(Viewer().btnClose.geometry().bottom(), Viewer().height());
    // A pixmap of the label's exact size after each click shows that the picture was rendered
    // again and not left at the former size.
    EXPECT_EQ(Shown().size(), Viewer().iPicture.size());
    // Buttons right to left from Close, 7 apart, under the picture.
    EXPECT_EQ(Viewer().btnClose.x(), Viewer().width() - 16 - 75 + 7);
    // QRect::right() is x + width - 1, so adding 8 leaves 7 free pixels. A button at x = 100 and
    // 75 wide has right() = 174; the next one starts at 182, and 175 to 181 stay free.
    EXPECT_EQ(Viewer().btnQuarter.geometry().right() + 8, Viewer().btnClose.x());
    EXPECT_EQ(Viewer().btnPrint.geometry().right() + 8, Viewer().btnExport.x());
  }
  QTest::mouseClick(&Viewer().btnClose, Qt::LeftButton);
  EXPECT_FALSE(Viewer().isVisible());
}

TEST_F(PictureViewerTest, ADoubleClickOnThePictureAndTheMiscButtonsOpenItToo) {
  QTest::mouseDClick(Form().PictureElement(), Qt::LeftButton);
  EXPECT_TRUE(Viewer().isVisible());
  for (QPushButton* button : {&Panel().btnPrint, &Panel().btnExport}) {
    // Closing first makes the visibility check below prove that this button opened the viewer, not
    // the double click or the button before it.
    Viewer().close();
    Click(*button);
    EXPECT_TRUE(Viewer().isVisible()) << button->text().toStdString();
    EXPECT_EQ(Viewer().SizeCode(), 15);
  }
  // Neither printed nor exported anything by itself.
  EXPECT_TRUE(messages->DialogsShown().empty());
}

TEST_F(PictureViewerTest, APictureWhoseFileIsGoneIsReportedAndNotShown) {
  // The record still lists its picture; only the file behind it is gone.
  std::filesystem::remove(Images() + "/1_1.jpg");
  View();
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Error Loading Picture"});
  EXPECT_FALSE(Viewer().isVisible());
  // The wait message has to be closed on the failing path as well, or it would stay on the screen
  // with no viewer to follow it.
  EXPECT_FALSE(windows->frmMyMessage().isVisible());
}

TEST_F(PictureViewerTest, ExportStartsInTheExportFolderAndCopiesThePicture) {
  View();
  const std::string target = root / "elsewhere.jpg";
  messages->QueueFile(QString::fromStdString(target));
  QTest::mouseClick(&Viewer().btnExport, Qt::LeftButton);
  ASSERT_EQ(messages->DialogsShown().size(), 1u);
  const platform::FileDialogRequest& dialog = messages->DialogsShown()[0];
  EXPECT_EQ(dialog.startFolder.toStdString(), root / "home/Export");
  EXPECT_TRUE(std::filesystem::is_directory(root / "home/Export")) << "made when missing";
  EXPECT_EQ(dialog.fileName, "1_1.jpg");
  EXPECT_EQ(dialog.filter, "JPEG Image File (*.jpg)");
  // The bytes are compared, so the export must copy the stored file and not save the picture
  // rendered for the screen.
  EXPECT_EQ(ReadFile(target), ReadFile(Images() + "/1_1.jpg"));
  EXPECT_TRUE(messages->MessagesShown().empty());
  EXPECT_EQ(Viewer().focusWidget(), &Viewer().btnClose);
}

// The match is by case: ".jpg" gets a filter while ".JPG" gets an empty one, as do unknown
// extensions and none at all.
TEST_F(PictureViewerTest, ExportFiltersAreChosenByTheExactExtension) {
  const struct {
    const char* extension;
    const char* filter;
  } cases[] = {
      {".jpg", "JPEG Image File (*.jpg)"},
      {".gif", "Gif Image File (*.gif)"},
      {".bmp", "Bitmap (*.bmp)"},
      {".ico", "Icon (*.ico)"},
      {".wmf", "Windows Meta File (*.wmf)"},
      {".emf", "Windows Enhanced Meta File (*.emf)"},
      {".JPG", ""},
      {".Gif", ""},
      {".png", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureExport::FilterFor(c.extension), c.filter) << c.extension;
}

TEST_F(PictureViewerTest, AnUpperCaseJpgIsExportedWithoutAFilter) {
  ClickCancel();
  // The fixture left the record in View mode; it is opened again in Edit mode to add a second
  // picture.
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  AddThroughPanel(Photo("SHOUT.JPG"));
  View();
  messages->QueueFile(QString::fromStdString(root / "shout.jpg"));
  QTest::mouseClick(&Viewer().btnExport, Qt::LeftButton);
  // The first dialog is the panel's, choosing SHOUT.JPG, and the second is the export. The stored
  // name 1_2.JPG keeps the extension's upper case, which is why no filter is found.
  ASSERT_EQ(messages->DialogsShown().size(), 2u);
  EXPECT_EQ(messages->DialogsShown()[1].fileName, "1_2.JPG");
  EXPECT_EQ(messages->DialogsShown()[1].filter, "");
  EXPECT_EQ(ReadFile(root / "shout.jpg"), ReadFile(Images() + "/1_2.JPG"));
}

// Three exports in a row take three different ways out: a blank name is reported, a good name with
// no source file is reported, and a dialog with no queued answer counts as cancelled and stays
// silent. Two messages from three clicks prove the last one.
TEST_F(PictureViewerTest, ExportWithNoNameOrNoPictureFileCopiesNothing) {
  View();
  messages->QueueFile(QStringLiteral("   "));
  QTest::mouseClick(&Viewer().btnExport, Qt::LeftButton);
  std::filesystem::remove(Images() + "/1_1.jpg");
  messages->QueueFile(QString::fromStdString(root / "out.jpg"));
  QTest::mouseClick(&Viewer().btnExport, Qt::LeftButton);
  // A cancelled dialog says nothing.
  QTest::mouseClick(&Viewer().btnExport, Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"File Name and location not selected, Picture not exported.",
                                  QString::fromStdString("File - " + Images() + "/1_1.jpg - Does Not exist!")}));
  EXPECT_FALSE(std::filesystem::exists(root / "out.jpg"));
}

TEST_F(PictureViewerTest, PrintPrintsThePictureWholeAndCentredOnThePage) {
  View();
  const QString pdf = QString::fromStdString(root / "lamp.pdf");
  messages->QueuePrinter(pdf, 600);
  QTest::mouseClick(&Viewer().btnPrint, Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Printing Completed!"});
  const QImage page = reports::testing::RenderPdfPage(pdf, 1, 50, QString::fromStdString(root / "lamp-page"));
  ASSERT_FALSE(page.isNull());
  // The page is blank but for the picture, so the box around its dark pixels is the printed
  // picture's place and size.
  const QRect picture = reports::testing::DarkBox(page, page.rect(), 200);
  ASSERT_FALSE(picture.isEmpty());
  EXPECT_NEAR(picture.center().x(), page.width() / 2, 3);
  EXPECT_NEAR(picture.center().y(), page.height() / 2, 3);
  // The photo is 400 x 300, so width times 3 equals height times 4. A width one pixel off changes
  // the difference by 3 and a height one pixel off by 4, so 12 allows for a few pixels of
  // rounding.
  EXPECT_NEAR(picture.width() * 3, picture.height() * 4, 12) << "the picture's own shape";
  EXPECT_TRUE(Near(page.pixel(picture.center()), kRed, 40));
}

TEST_F(PictureViewerTest, PrintingAPictureWhoseFileIsGoneFails) {
  View();
  // The file goes after the viewer has rendered it. The picture is still on the screen, but
  // printing reads the file again and so fails.
  std::filesystem::remove(Images() + "/1_1.jpg");
  messages->QueuePrinter(QString::fromStdString(root / "none.pdf"), 600);
  QTest::mouseClick(&Viewer().btnPrint, Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"Error in Loading Image File", "User abort or other error!"}));
}

}  // namespace
}  // namespace records::testing
