// The which-list dialog and the found-pictures window driven with clicks over an inventory with
// pictures.
#include <QTableView>
#include <cstdlib>

#include "tests/find/FoundPicturesFixture.h"

namespace find {

using namespace designer;
using namespace inventory;
namespace {

// Each channel may differ by at most 23: against a red of 255, 232 passes and 231 does not.
bool CloseTo(const QColor& a, imaging::Rgb b) {
  return std::abs(a.red() - b.r) < 24 && std::abs(a.green() - b.g) < 24 && std::abs(a.blue() - b.b) < 24;
}

TEST_F(FoundPictures, SeveralMatchesAskWhichListPresetToTextAndTextListOpensTheGrid) {
  AddTileRecords(3);
  SearchWords("btnView", "tile");
  // ASSERT stops the test here if the dialog never opened, since the clicks below need it on
  // screen.
  ASSERT_TRUE(Which().isVisible());
  EXPECT_FALSE(Grid().isVisible());
  EXPECT_EQ(Which().windowTitle(), "Which Report");
  EXPECT_EQ(Which().rgSelectType.title(), "Select Type List");
  EXPECT_TRUE(Which().rbTextList.isChecked());
  // For a top-level window x() and y() include the frame, so they are compared with the Find
  // window's frameGeometry(). bottom() is the last row inside that frame, so a greater y means no
  // overlap.
  EXPECT_EQ(Which().x(), FindWindow().frameGeometry().left());
  EXPECT_GT(Which().y(), FindWindow().frameGeometry().bottom());
  QTest::mouseClick(&Which().btnOK, Qt::LeftButton);
  EXPECT_FALSE(Which().isVisible());
  ASSERT_TRUE(Grid().isVisible());
  EXPECT_EQ(Grid().Grid()->model()->rowCount(), 3);
  EXPECT_FALSE(Tiles().isVisible());
}

// Two searches over the same records take different routes: btnReports goes straight to the grid,
// while btnEdit asks first.
TEST_F(FoundPictures, ReportModeGoesToTheGridEvenWithPicturesAndCancelShowsNoList) {
  AddTileRecords(3);
  SearchWords("btnReports", "tile");
  EXPECT_FALSE(Which().isVisible());
  EXPECT_TRUE(Grid().isVisible());
  // The grid of the first search has to be gone before the second one, because the last checks
  // expect it hidden after Cancel in the dialog.
  QTest::mouseClick(Grid().findChild<QPushButton*>("btnCancel"), Qt::LeftButton);

  SearchWords("btnEdit", "tile");
  ASSERT_TRUE(Which().isVisible());
  QTest::mouseClick(&Which().btnCancel, Qt::LeftButton);
  EXPECT_FALSE(Which().isVisible());
  EXPECT_FALSE(Grid().isVisible());
  EXPECT_FALSE(Tiles().isVisible());
}

TEST_F(FoundPictures, TwentyMatchesFillOnePageAndNextIsOff) {
  AddTileRecords(20);
  ShowPictureList("btnEdit");
  EXPECT_EQ(Tiles().windowTitle(), "Picture List for Edit");
  EXPECT_TRUE(Tiles().btnDeleteAll.isHidden());
  // The tiles come in record ID order, and the page holds exactly the 20 found records, so there
  // is nowhere to page to in either direction.
  EXPECT_EQ(TileIDs(), Range(1, 20));
  EXPECT_FALSE(Tiles().btnNext.isEnabled());
  EXPECT_FALSE(Tiles().btnPrevious.isEnabled());
  // Three rows of tiles, the buttons under them.
  const TileClass& tiles = Tiles().Tiles();
  // Index 19 is the last of 20 tiles. At nine to a row, 19 = 2 * 9 + 1 puts it in the third row,
  // second column.
  EXPECT_EQ(Tiles().Images().back()->geometry(), TileRect(tiles, 19));
  // Each row takes the tile height plus 4 pixels, and the buttons start 4 pixels below the third
  // row. QRect::bottom() and right() name the last pixel inside, hence the + 1 in the next two
  // checks: the window ends right under the button and leaves 8 pixels to its right.
  EXPECT_EQ(Tiles().btnClose.y(), 3 * (tiles.height + 4) + 4);
  EXPECT_EQ(Tiles().height(), Tiles().btnClose.geometry().bottom() + 1);
  EXPECT_EQ(Tiles().btnClose.geometry().right() + 1, Tiles().width() - 8);
}

TEST_F(FoundPictures, SixtyMatchesPageBy54AndNextPastTheEndShowsTheLastFullPage) {
  AddTileRecords(60);
  ShowPictureList("btnView");
  // A full page is six rows of nine tiles. The size is asserted first because the ID checks that
  // follow rely on it.
  ASSERT_EQ(Tiles().Images().size(), 54u);
  EXPECT_EQ(TileIDs(), Range(1, 54));
  EXPECT_TRUE(Tiles().btnNext.isEnabled());
  EXPECT_FALSE(Tiles().btnPrevious.isEnabled());

  // The second page starts after record 54 and has six records left. Next stays enabled on this
  // short page, which is what makes the following click possible.
  QTest::mouseClick(&Tiles().btnNext, Qt::LeftButton);
  EXPECT_EQ(TileIDs(), Range(55, 60, 54));
  EXPECT_TRUE(Tiles().btnNext.isEnabled());
  EXPECT_TRUE(Tiles().btnPrevious.isEnabled());

  // With nothing left to read, Next backs up so that the page is full again: 60 - 54 = 6 records
  // are skipped and 7 to 60 are shown. This is where Next goes off.
  QTest::mouseClick(&Tiles().btnNext, Qt::LeftButton);
  EXPECT_EQ(TileIDs(), Range(7, 60));
  EXPECT_FALSE(Tiles().btnNext.isEnabled());
  EXPECT_TRUE(Tiles().btnPrevious.isEnabled());

  // Two clicks are needed: the first one from the extra page already lands on the first records
  // but leaves Previous enabled, and the second turns it off.
  QTest::mouseClick(&Tiles().btnPrevious, Qt::LeftButton);
  QTest::mouseClick(&Tiles().btnPrevious, Qt::LeftButton);
  EXPECT_EQ(TileIDs(), Range(1, 54));
  EXPECT_FALSE(Tiles().btnPrevious.isEnabled());
}

TEST_F(FoundPictures, TilesShowTheStoredThumbnailsEvenWithThePictureFilesGone) {
  AddTileRecords(3);
  // Only the Images table is read: the copies in the Images folder may be missing.
  for (const auto& entry : std::filesystem::directory_iterator(Form().ImagesFolder()))
    std::filesystem::remove(entry.path());
  ShowPictureList("btnEdit");
  // Records 1 and 2 carry a red and a blue picture. Record 3 has none, so its tile stays white,
  // and no message is raised for that or for the missing files.
  EXPECT_TRUE(CloseTo(TileCentre(0), kRed));
  EXPECT_TRUE(CloseTo(TileCentre(1), kBlue));
  EXPECT_TRUE(CloseTo(TileCentre(2), imaging::kWhite));
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(FoundPictures, DoubleClickShowsTheRecordInEditAndDeleteMode) {
  AddTileRecords(3);
  // Both modes run through the same steps, so the windows opened in one pass must be closed again
  // before the next.
  for (const auto& [button, mode] : {std::pair{"btnEdit", mdEdit}, std::pair{"btnDelete", mdDelete}}) {
    ShowPictureList(button);
    // Images() counts from 0, so index 1 is the tile of record 2.
    QTest::mouseDClick(Tiles().Images().at(1).get(), Qt::LeftButton);
    ASSERT_TRUE(Form().isVisible()) << mode;
    EXPECT_EQ(Form().FormMode(), mode);
    EXPECT_EQ(Records().CurrentRecordID(), 2);
    EXPECT_EQ(Description().text(), "tile 2");
    EXPECT_FALSE(windows->frmPicture().isVisible());
    // The record form is cancelled first, then the picture list and last the Find window, so that
    // the btnDelete pass starts its own search from the beginning.
    ClickCancel();
    QTest::mouseClick(&Tiles().btnClose, Qt::LeftButton);
    QTest::mouseClick(FindWindow().findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  }
}

TEST_F(FoundPictures, DoubleClickInViewModeOpensTheViewerAtQuarterSizeOnTheFirstPicture) {
  AddTileRecords(3);
  ShowPictureList("btnView");
  EXPECT_EQ(Tiles().windowTitle(), "Picture List for View");
  QTest::mouseDClick(Tiles().Images().at(1).get(), Qt::LeftButton);
  records::TfrmPicture& viewer = windows->frmPicture();
  ASSERT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.SizeCode(), 15);
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  // Opening from a tile starts at the record's first picture.
  EXPECT_EQ(Pictures().CurrentPictureSecID(), 1);
  const imaging::RgbImage& shown = viewer.Shown().Picture();
  EXPECT_GT(shown.Pixel(shown.Width() / 2, shown.Height() / 2).b, 150);
  EXPECT_TRUE(messages->MessagesShown().empty());
  // A record without pictures is loaded, but the viewer has no picture to show and says so.
  viewer.hide();
  // The viewer was hidden just before, so finding it hidden afterwards shows that this
  // double-click did not open it.
  QTest::mouseDClick(Tiles().Images().at(2).get(), Qt::LeftButton);
  EXPECT_EQ(Records().CurrentRecordID(), 3);
  EXPECT_FALSE(viewer.isVisible());
  // back() on an empty list is undefined behaviour, so the list is asserted to hold a message
  // first.
  ASSERT_FALSE(messages->MessagesShown().empty());
  EXPECT_EQ(messages->MessagesShown().back(), "Error Loading Picture");
}

TEST_F(FoundPictures, DeleteAllAsksAndDeletesNothing) {
  AddTileRecords(3);
  ShowPictureList("btnDelete");
  EXPECT_EQ(Tiles().windowTitle(), "Picture List for Delete");
  ASSERT_FALSE(Tiles().btnDeleteAll.isHidden());
  // The answer must be queued before the click, because the question is asked and answered while
  // the click is being handled.
  messages->QueueAnswer(false);
  QTest::mouseClick(&Tiles().btnDeleteAll, Qt::LeftButton);
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Are You Sure?");
  EXPECT_EQ(messages->QuestionsAsked()[0].text, "You have requested to delete 3 Photos.\n Are you Sure?");
  EXPECT_TRUE(Tiles().isVisible());
  // After a No the window stays open and the focus sits on Close, not on the button that asked.
  EXPECT_EQ(Tiles().focusWidget(), &Tiles().btnClose);
  messages->QueueAnswer(true);
  QTest::mouseClick(&Tiles().btnDeleteAll, Qt::LeftButton);
  EXPECT_FALSE(Tiles().isVisible());
  EXPECT_EQ(Records().RecordCount(), 3);
  EXPECT_EQ(ImagesRows().size(), 2u);
}

TEST_F(FoundPictures, CloseClosesTheFoundSetAndRemovesTheTiles) {
  AddTileRecords(3);
  ShowPictureList("btnEdit");
  QTest::mouseClick(&Tiles().btnClose, Qt::LeftButton);
  EXPECT_FALSE(Tiles().isVisible());
  // Closing drops the tiles and closes both tables behind the list, so the next search starts
  // without leftovers of this one.
  EXPECT_TRUE(Tiles().Images().empty());
  EXPECT_FALSE(Data().fftMatch.Active());
  EXPECT_FALSE(Data().fftImages.Active());
  // The window is reused for the next found set.
  QTest::mouseClick(FindWindow().findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  ShowPictureList("btnEdit");
  EXPECT_EQ(TileIDs(), Range(1, 3));
}

}  // namespace
}  // namespace find
