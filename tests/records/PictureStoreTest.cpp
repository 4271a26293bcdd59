// The picture panel of the record form driven as a person drives it: pictures added in Add and
// Edit mode, stepped through, deleted, and cleaned up with their record.
#include <QBuffer>
#include <QImage>

#include "imaging/PictureMessages.h"
#include "records/FormPictures.h"
#include "records/Picture.h"
#include "tests/records/PictureFixture.h"

namespace records::testing {
namespace {

// Pictures are known by record ID and a number within the record: {1, 2} in ImagesKeys is the
// second picture of record 1, and its copy is 1_2 plus the stored extension. The tests act mostly
// through the panel, then compare the Images rows, the copied files and the messages shown.
class PictureStoreTest : public PictureFixture {
 protected:
  // Record 1, saved through the form, with the form back in the open state.
  void AddPlainRecord(const QString& description = "Crock") {
    // Saving in Add mode leaves the form ready for another new record, so Cancel is what ends Add
    // mode here.
    AddRecord(description);
    ClickCancel();
  }
  // Record id in Edit mode with pictures of these files added through the panel.
  void EditWithPictures(int id, const std::vector<std::string>& files) {
    // A failed assertion leaves only this helper, not the calling test, but it does keep the files
    // from being added to whatever record the form holds.
    ASSERT_TRUE(Records().ShowRecord(id, mdEdit));
    for (const std::string& file : files) AddThroughPanel(file);
  }
  QString StoredNotes(int id) {
    ff::TffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    // After SetKey the assignment fills the search key for the index chosen above instead of
    // changing a row, and GotoKey then looks for an exact match.
    table.SetKey();
    table.FieldByName("ID").SetAsInteger(id);
    const QString notes = table.GotoKey() ? QString::fromStdString(table.FieldByName("Notes").AsString()) : "<none>";
    table.Close();
    return notes;
  }
};

// The record has no row yet, but its pictures are stored at once under the ID it will get. Saving
// it later must therefore leave the Images rows just as they are.
TEST_F(PictureStoreTest, PicturesAddedInAddModeBelongToTheReservedRecordAndTheFirstNamesItselfInTheMemo) {
  StartAdding();
  ASSERT_TRUE(Panel().isVisible());
  Type(Description(), "Salt glazed crock");
  const std::string beach = Photo("beach.jpg", 400, 300, kRed);
  AddThroughPanel(beach);
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(ImagesRows()[0].graphicType, ".jpg");
  EXPECT_EQ(ImageFiles(), std::vector<std::string>{"1_1.jpg"});
  // The stored file is a byte for byte copy; the photo is not encoded again.
  EXPECT_EQ(ReadFile(Images() + "/1_1.jpg"), ReadFile(beach));
  EXPECT_EQ(Notes().toPlainText(), "beach.jpg\n");
  EXPECT_TRUE(Panel().btnAddImage.isEnabled());
  EXPECT_FALSE(Panel().btnDeleteImage.isEnabled());
  // Off "Add", so the next space typed does not open the file dialog again.
  EXPECT_TRUE(Description().hasFocus());

  AddThroughPanel(Photo("dunes.jpg", 300, 400, kBlue));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(Notes().toPlainText(), "beach.jpg\n") << "only the first picture writes its name";
  EXPECT_TRUE(Panel().isTabEnabled(1)) << "two pictures can be stepped through";
  EXPECT_FALSE(Panel().btnDeleteImage.isEnabled());

  ClickAction();
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  // The memo's line end "\n" is stored as "\r\n".
  EXPECT_EQ(StoredNotes(1), "beach.jpg\r\n");
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_TRUE(messages->MessagesShown().empty());
  // The form is ready for the next record: only "Add" is of use.
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_FALSE(Panel().isTabEnabled(1));
  EXPECT_FALSE(Panel().btnViewImage.isEnabled());
}

TEST_F(PictureStoreTest, TheThumbnailIsThePictureFittedIntoTheDisplayLetterBoxedInWhite) {
  StartAdding();
  AddThroughPanel(Photo("wide.jpg", 400, 300, kRed));
  const imaging::RgbImage thumb = DecodeJpeg(ImagesRows().at(0).thumbnail);
  ASSERT_EQ(thumb.Width(), 174);
  ASSERT_EQ(thumb.Height(), 116);
  // Aspect 133 against the display's 150: full height, 154 wide, 10 in from the left.
  const int middle = 58;
  // The picture covers columns 10 to 163. Columns 4 and 169 are in the white borders and 14 and
  // 159 in the photo, each four or more pixels from an edge, where JPEG can blend the colours.
  EXPECT_TRUE(Near(thumb.Pixel(4, middle), imaging::kWhite));
  EXPECT_TRUE(Near(thumb.Pixel(14, middle), kRed));
  EXPECT_TRUE(Near(thumb.Pixel(159, middle), kRed));
  EXPECT_TRUE(Near(thumb.Pixel(169, middle), imaging::kWhite));
  // The display shows the same.
  const QImage shown = Display();
  EXPECT_TRUE(Near(shown.pixel(shown.width() / 2, shown.height() / 2), kRed));
  EXPECT_TRUE(Near(shown.pixel(3, shown.height() / 2), imaging::kWhite));
}

// The extension is shortened but keeps its case: .JPEG becomes .JPG and .jpeg becomes .jpg.
// GraphicType and the file name must agree on it, or the copy could not be found from its row.
TEST_F(PictureStoreTest, LongExtensionsAreStoredInTheirShortFormSoThePictureCanBeFoundAgain) {
  AddPlainRecord();
  const struct {
    const char* name;
    const char* type;
    const char* file;
  } cases[] = {{"scan.JPEG", ".JPG", "1_1.JPG"}, {"photo.jpeg", ".jpg", "1_2.jpg"}, {"page.tiff", ".tif", "1_3.tif"}};
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  // Photo writes JPEG data whatever the name says, so page.tiff tests the naming and not the
  // decoding of TIFF.
  for (const auto& c : cases) {
    AddThroughPanel(Photo(c.name));
    EXPECT_EQ(ImagesRows().back().graphicType, c.type) << c.name;
    EXPECT_TRUE(std::filesystem::exists(Images() + "/" + c.file)) << c.name;
    EXPECT_TRUE(std::filesystem::exists(Pictures().CurrentPictureFile().toStdString())) << c.name;
  }
  // Deleting finds the file too.
  messages->QueueAnswer(true);
  Click(Panel().btnDeleteImage);
  EXPECT_FALSE(std::filesystem::exists(Images() + "/1_3.tif"));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
}

TEST_F(PictureStoreTest, APngIsStoredCopiedAndCountedWithAPlainWhiteThumbnail) {
  // Dark green is far from white, so a thumbnail with the picture drawn in it would fail the check
  // at its centre.
  QImage png(60, 40, QImage::Format_RGB32);
  png.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(png.save(&buffer, "PNG"));
  const std::string path = File("leaf.png", bytes.toStdString());
  AddPlainRecord();
  EditWithPictures(1, {Photo("one.jpg"), path});
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
  EXPECT_EQ(ImagesRows()[1].graphicType, ".png");
  EXPECT_EQ(ReadFile(Images() + "/1_2.png"), bytes.toStdString());
  const imaging::RgbImage thumb = DecodeJpeg(ImagesRows()[1].thumbnail);
  ASSERT_FALSE(thumb.Empty());
  for (auto [x, y] : {std::pair{0, 0}, {87, 58}, {173, 115}}) EXPECT_TRUE(Near(thumb.Pixel(x, y), imaging::kWhite));
  EXPECT_TRUE(Panel().isTabEnabled(1)) << "counted as the second picture";
  EXPECT_TRUE(messages->MessagesShown().empty());
}

// Record 1 with its picture is there to show that the cleanup takes only the unsaved record's rows
// and files.
TEST_F(PictureStoreTest, CancellingOrClosingAddRemovesThePicturesOfTheUnsavedRecord) {
  StartAdding();
  AddThroughPanel(Photo("kept.jpg"));
  Type(Description(), "Kept");
  ClickAction();
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "cancelled");
    // In the first pass the form is still in Add mode after saving record 1. Cancelling then hides
    // it, so the second pass has to start again.
    if (!Form().isVisible()) StartAdding();
    // The draft was never saved, so its ID 2 is reserved again in the second pass, and anything
    // left from the first would turn up among the new pictures.
    ASSERT_EQ(Records().CurrentRecordID(), 2);
    AddThroughPanel(Photo("a.jpg"));
    AddThroughPanel(Photo("b.jpg"));
    ASSERT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}}));
    ASSERT_EQ(ImageFiles(), (std::vector<std::string>{"1_1.jpg", "2_1.jpg", "2_2.jpg"}));
    if (close)
      Form().close();
    else
      ClickCancel();
    EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(ImageFiles(), std::vector<std::string>{"1_1.jpg"});
  }
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
}

TEST_F(PictureStoreTest, ADeadDraftsPicturesAreRemovedWhenTheInventoryIsOpenedAgain) {
  StartAdding();
  Type(Description(), "Kept");
  AddThroughPanel(Photo("kept.jpg"));
  ClickAction();
  // The next draft attaches a picture, then the program is killed: nothing runs when its form
  // goes, a copy may be written without its row yet, and a copy may be half written.
  ASSERT_EQ(Records().CurrentRecordID(), 2);
  AddThroughPanel(Photo("draft.jpg", 400, 300, kBlue));
  // Without the link to the pictures, closing the form cannot clean up after the draft, just as if
  // the program had been killed. The link is put back before the inventory is opened again.
  Records().SetPictures(nullptr);
  Form().close();
  Records().SetPictures(&Pictures());
  const std::string unused = File("unused.gif", "GIF89a");
  // A copy without a row: a cleanup that went only by the Images table would leave it behind.
  std::filesystem::copy_file(unused, Images() + "/2_2.gif");
  // A half-written copy under a temporary name: the leading dot and the ending after .jpg keep it
  // from looking like a finished 2_3.jpg.
  std::filesystem::copy_file(unused, Images() + "/.2_3.jpg.Xk31aQ");
  ASSERT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));

  // The next run opens the inventory.
  ASSERT_TRUE(Form().OpenInventory(kInventory, mdEdit));
  EXPECT_TRUE(messages->ErrorsShown().empty()) << messages->ErrorsShown().front().toStdString();
  EXPECT_TRUE(MainButtonEnabled("btnAdd"));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(ImageFiles(), std::vector<std::string>{"1_1.jpg"});

  // The next record takes the draft's ID, and only what it is given.
  StartAdding();
  // The ID is used again, which is why the leftovers matter: a surviving row {2, 1} would appear
  // as a picture of this record.
  ASSERT_EQ(Records().CurrentRecordID(), 2);
  Type(Description(), "No picture");
  ClickAction();
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(2, mdView));
  EXPECT_FALSE(Panel().btnViewImage.isEnabled()) << "record 2 shows no picture";
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(PictureStoreTest, ANewRecordPassesOverAnIdThatHasPictures) {
  AddPlainRecord("First");
  // Pictures stored for ID 2 by a draft the opening did not see (another program's, say).
  const std::string photo = Photo("other.jpg");
  const std::string bytes = ReadFile(photo);
  // Goes straight to the store and leaves the panel out, so the form knows nothing of this
  // picture. It takes ID 2, the next one after record 1.
  ASSERT_TRUE(Pictures().Store().StorePicture(photo, 2, 1, std::vector<uint8_t>(bytes.begin(), bytes.end())));
  StartAdding();
  // ID 2 is free in the inventory table but not in Images. Using it would give the new record the
  // other one's picture.
  EXPECT_EQ(Records().CurrentRecordID(), 3);
  AddThroughPanel(Photo("mine.jpg", 400, 300, kBlue));
  Type(Description(), "Second");
  ClickAction();
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 3}));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}}));
  EXPECT_EQ(Records().CurrentRecordID(), 4);
}

// The new number is one above the highest left. Deleting 3 of 1, 2, 3 leaves 2 as the highest, so
// 3 comes again; deleting 2 leaves 3, so the next is 4. Counting the two remaining pictures
// instead would give 3 again and collide with the one that has it.
TEST_F(PictureStoreTest, ANewPictureTakesANumberBackOnlyWhenTheHighestWasDeleted) {
  const struct {
    const char* name;
    int deleted;
    int next;
  } cases[] = {{"highest deleted", 3, 3}, {"middle deleted", 2, 4}};
  AddPlainRecord("First");
  AddPlainRecord("Second");
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    EditWithPictures(id, {Photo("1.jpg"), Photo("2.jpg"), Photo("3.jpg")});
    ASSERT_EQ(Pictures().CurrentPictureSecID(), 3);
    // Step to the picture to delete: "First", then "Next" as often as needed.
    Click(Panel().btnFirstImage);
    while (Pictures().CurrentPictureSecID() != c.deleted) Click(Panel().btnNextImage);
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    messages->QueueAnswer(true);
    Click(Panel().btnDeleteImage);
    ASSERT_EQ(messages->QuestionsAsked().back().title, "Delete Picture");
    EXPECT_EQ(messages->QuestionsAsked().back().text, "You are about to delete the Current Picture.\nAre You Sure?");
    EXPECT_FALSE(
        std::filesystem::exists(Images() + "/" + std::to_string(id) + "_" + std::to_string(c.deleted) + ".jpg"));
    // The first remaining picture is shown and current.
    EXPECT_EQ(Pictures().CurrentPictureSecID(), 1);
    AddThroughPanel(Photo("new.jpg"));
    EXPECT_EQ(Pictures().CurrentPictureSecID(), c.next);
    EXPECT_EQ(ImagesRows().back().secID, c.next);
  }
}

TEST_F(PictureStoreTest, AnsweringNoKeepsThePicture) {
  AddPlainRecord();
  EditWithPictures(1, {Photo("1.jpg")});
  messages->QueueAnswer(false);
  Click(Panel().btnDeleteImage);
  EXPECT_EQ(ImagesKeys().size(), 1u);
  EXPECT_EQ(ImageFiles(), std::vector<std::string>{"1_1.jpg"});
}

TEST_F(PictureStoreTest, DeletingAPictureWhoseFileIsGoneLeavesItInPlaceSilently) {
  AddPlainRecord();
  EditWithPictures(1, {Photo("1.jpg")});
  std::filesystem::remove(Images() + "/1_1.jpg");
  messages->QueueAnswer(true);
  Click(Panel().btnDeleteImage);
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_TRUE(messages->MessagesShown().empty());
}

// DeleteCurrentPicture is called directly because the panel's button is off in both modes tried
// here. In Add mode it refuses with a message; in View mode it returns false without asking.
TEST_F(PictureStoreTest, DeleteIsRefusedInAddModeAndDoesNothingInOtherModes) {
  StartAdding();
  AddThroughPanel(Photo("1.jpg"));
  EXPECT_FALSE(Pictures().DeleteCurrentPicture());
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Cannot Delete Image in Add record mode."});
  ClickAction();
  ClickCancel();
  messages->Clear();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_FALSE(Panel().btnDeleteImage.isEnabled());
  EXPECT_FALSE(Pictures().DeleteCurrentPicture());
  EXPECT_TRUE(messages->QuestionsAsked().empty());
  EXPECT_EQ(ImagesKeys().size(), 1u);
}

TEST_F(PictureStoreTest, DeletingARecordDeletesItsPicturesAndNoOther) {
  AddPlainRecord("First");
  AddPlainRecord("Second");
  // Both records have a picture number 1, so a delete that went by number alone would take record
  // 2's as well. The name with two dots checks that such a copy is found and removed too.
  EditWithPictures(1, {Photo("a.jpg"), Photo("b.gif.jpg")});
  ClickAction();
  EditWithPictures(2, {Photo("c.jpg")});
  ClickAction();
  DeleteRecord(1);
  EXPECT_EQ(RecordIDs(), std::vector<int>{2});
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(ImageFiles(), std::vector<std::string>{"2_1.jpg"});
  // A record without pictures is deleted as well.
  AddPlainRecord("Third");
  DeleteRecord(3);
  EXPECT_EQ(RecordIDs(), std::vector<int>{2});
}

TEST_F(PictureStoreTest, AFailedCopyPostsNoRow) {
  AddPlainRecord();
  // With no folder to copy into, storing fails at the file. A row posted all the same would point
  // to a picture that does not exist.
  std::filesystem::remove_all(Images());
  EditWithPictures(1, {Photo("1.jpg")});
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Error in saving Picture, Photo not saved."});
  EXPECT_TRUE(ImagesKeys().empty());
}

TEST_F(PictureStoreTest, PicturesThatCannotBeLoadedNeverCostTheRecord) {
  const std::string jpeg = ReadFile(Photo("whole.jpg"));
  // A picture whose thumbnail cannot be made is stored all the same, with a message; the file that
  // cannot be opened is left out.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;  // the first message shown, or "" for none
    bool stored;
  } cases[] = {
      {"truncated.jpg", jpeg.substr(0, jpeg.size() / 3), imaging::kMsgThumbNotDecoded, true},
      {"garbage.gif", std::string(300, '\x7f'), imaging::kMsgThumbNotDecoded, true},
      {"hostile.bmp", "BM\xff\xff\xff\xff\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\xff\x7f\xff\xff\xff\x7f\x01\0\x18\0",
       imaging::kMsgThumbNotDecoded, true},
      {"empty.ico", "", imaging::kMsgThumbNotDecoded, true},
      {"missing.jpg", "", "Cannot open file", false},
  };
  StartAdding();
  Type(Description(), "Odd pictures");
  // Rows add up over the cases because all pictures go to the same draft: four after the first
  // four cases, and still four after missing.jpg.
  size_t stored = 0;
  for (const auto& c : cases) {
    // Keeps front() below on this case's first message and not on one left from the case before.
    messages->Clear();
    const std::string path = std::string(c.name) == "missing.jpg" ? root / "photos/missing.jpg" : File(c.name, c.bytes);
    AddThroughPanel(path);
    if (c.stored) ++stored;
    EXPECT_EQ(ImagesKeys().size(), stored) << c.name;
    ASSERT_FALSE(messages->MessagesShown().empty()) << c.name;
    EXPECT_TRUE(messages->MessagesShown().front().startsWith(c.message))
        << c.name << ": " << messages->MessagesShown().front().toStdString();
  }
  messages->Clear();
  ClickAction();
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(PictureStoreTest, ARecordWithoutPicturesOffersOnlyWhatCanAct) {
  AddPlainRecord();
  const struct {
    int mode;
    bool add;
  } cases[] = {{mdEdit, true}, {mdView, false}, {mdDelete, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(Records().ShowRecord(1, c.mode));
    EXPECT_EQ(Panel().btnAddImage.isEnabled(), c.add);
    // No picture to delete or to view.
    EXPECT_FALSE(Panel().btnDeleteImage.isEnabled());
    EXPECT_FALSE(Panel().btnViewImage.isEnabled());
  }
}

TEST_F(PictureStoreTest, ARecordWithoutPicturesCanBeGivenItsFirstInEditMode) {
  AddPlainRecord();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  // Tab 0 holds Add, so with that page off a record without pictures could not be given one
  // through the panel.
  EXPECT_TRUE(Panel().isTabEnabled(0));
  EXPECT_TRUE(Panel().btnAddImage.isEnabled());
  AddThroughPanel(Photo("first.jpg"));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}}));
  // Edit mode writes no note.
  EXPECT_EQ(Notes().toPlainText(), "");
}

TEST_F(PictureStoreTest, ShowingARecordShowsItsFirstPictureAndSteppingMovesThroughTheRest) {
  AddPlainRecord();
  EditWithPictures(1, {Photo("red.jpg", 200, 150, kRed), Photo("blue.jpg", 200, 150, kBlue),
                       Photo("green.jpg", 200, 150, imaging::Rgb{30, 160, 40})});
  ClickAction();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(Pictures().CurrentPictureSecID(), 1);
  EXPECT_TRUE(Near(Display().pixel(87, 58), kRed));
  EXPECT_FALSE(Panel().btnAddImage.isEnabled());
  EXPECT_FALSE(Panel().btnDeleteImage.isEnabled());
  EXPECT_TRUE(Panel().btnViewImage.isEnabled());
  struct Step {
    QPushButton* button;
    int secID;
    bool first, last, prev, next;
  };
  // The steps build on one another, beginning at picture 1. A plain step leaves all four buttons
  // on even when it lands on 1 or 3, so the next click can go round: Next from 3 gives 1 and Prev
  // from 1 gives 3. Going round sets the buttons for the end reached, as First and Last do: at 3,
  // Last and Next are off.
  const Step steps[] = {
      {&Panel().btnNextImage, 2, true, true, true, true},   {&Panel().btnNextImage, 3, true, true, true, true},
      {&Panel().btnNextImage, 1, false, true, false, true}, {&Panel().btnLastImage, 3, true, false, true, false},
      {&Panel().btnPrevImage, 2, true, true, true, true},   {&Panel().btnPrevImage, 1, true, true, true, true},
      {&Panel().btnPrevImage, 3, true, false, true, false}, {&Panel().btnFirstImage, 1, false, true, false, true},
  };
  for (const Step& step : steps) {
    Click(*step.button);
    SCOPED_TRACE(step.button->text().toStdString() + " to " + std::to_string(step.secID));
    EXPECT_EQ(Pictures().CurrentPictureSecID(), step.secID);
    EXPECT_EQ(Pictures().CurrentPictureFile().toStdString(), Images() + "/1_" + std::to_string(step.secID) + ".jpg");
    EXPECT_EQ(Panel().btnFirstImage.isEnabled(), step.first);
    EXPECT_EQ(Panel().btnLastImage.isEnabled(), step.last);
    EXPECT_EQ(Panel().btnPrevImage.isEnabled(), step.prev);
    EXPECT_EQ(Panel().btnNextImage.isEnabled(), step.next);
  }
  EXPECT_TRUE(Near(Display().pixel(87, 58), kRed));
  Click(Panel().btnLastImage);
  EXPECT_TRUE(Near(Display().pixel(87, 58), imaging::Rgb{30, 160, 40}));
}

TEST_F(PictureStoreTest, ThePanelIsThereOnlyForAnInventoryWithAPictureElement) {
  StartAdding();
  EXPECT_TRUE(Panel().isVisible());
  ClickCancel();
  // A design with a single text element and none for pictures. Panel() still gives a panel for it,
  // so the test asks whether it is visible and not whether it exists.
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Name", 30, 16, 16, 255, 21);
  OpenInventory(builder.Finish(300, 100), "Plain");
  StartAdding();
  EXPECT_FALSE(Panel().isVisible());
  EXPECT_FALSE(MainButtonEnabled("btnBulkLoad"));
}

}  // namespace
}  // namespace records::testing
