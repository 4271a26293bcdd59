// The record form driven as a person drives it: the main window's buttons, keys typed into the
// elements, the form's Save and Cancel buttons.
#include <QApplication>
#include <QClipboard>
#include <filesystem>

#include "platform/Win1252.h"
#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

using RecordForm = RecordFormFixture;

// Add only reserves an ID: no row is written and the Words table does not exist until the first
// save. That save has to make the index before it appends the row, or the first record's words
// would be missing from it.
TEST_F(RecordForm, AnEmptyInventoryReservesOneAndItsFirstSaveMakesTheIndexBeforeAppendingRecordOne) {
  StartAdding();
  EXPECT_EQ(Form().FormMode(), mdAdd);
  EXPECT_EQ(Records().CurrentRecordID(), 1);
  EXPECT_FALSE(MainButtonEnabled("btnAdd"));
  EXPECT_TRUE(MainButtonEnabled("btnReports"));
  EXPECT_FALSE(Data().ffdbInventory.TableExists("Words"));
  EXPECT_EQ(Form().SaveButton()->text(), "Save");
  EXPECT_TRUE(Description().hasFocus());

  // The form is already open in Add mode, so AddRecord does not click "Add" again; it types into
  // the empty form and saves.
  AddRecord("Blue glazed jug", "Chip on the rim", "Blue");

  EXPECT_TRUE(Data().wordIndex.HasIndex());
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Search("glazed"), std::vector<int>{1});
  // The form stays open, empty, with the next ID reserved and the first element focused.
  EXPECT_TRUE(Form().isVisible());
  // The save of record 1 reserves the next ID at once, so several records can be added without
  // leaving the form.
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_TRUE(Description().text().isEmpty());
  EXPECT_TRUE(Notes().toPlainText().isEmpty());
  EXPECT_TRUE(Description().hasFocus());
  EXPECT_TRUE(messages->MessagesShown().empty());
  EXPECT_TRUE(messages->ErrorsShown().empty());
}

// The values are checked twice: first in the table itself, then in the controls after the record
// is loaded again. A fault in storing and a fault in showing therefore fail at different lines.
TEST_F(RecordForm, EveryKindOfValueIsStoredInItsColumnAndShownAgain) {
  StartAdding();
  TypeEveryValue();
  ClickAction();
  ASSERT_EQ(RecordIDs(), std::vector<int>{1});

  // The element named Purchase Date keeps its value in the column PurchaseDate.
  ff::TffTable& table = Data().rbfftCurInventory;
  table.SetIndexName("ID");
  table.Open();
  table.First();
  EXPECT_EQ(table.FieldByName("Description").AsString(), "Salt glazed crock");
  EXPECT_DOUBLE_EQ(table.FieldByName("Price").AsCurrency(), 149.5);
  EXPECT_EQ(table.FieldByName("Quantity").AsInteger(), 3);
  const ff::value::DateTimeParts date = ff::value::DecodeDateTime(table.FieldByName("PurchaseDate").AsDateTime());
  // The typed "07/04/24" is read as month, day and two-digit year, giving 4 July 2024.
  EXPECT_EQ(std::tie(date.year, date.month, date.day), std::make_tuple(2024, 7, 4));
  const ff::value::DateTimeParts time = ff::value::DecodeDateTime(table.FieldByName("TimeBought").AsDateTime());
  EXPECT_EQ(std::tie(time.hour, time.minute), std::make_tuple(14, 30));
  // The memo's line break is stored as CR LF, while the control gives back a single LF when the
  // record is shown, as the later check expects.
  EXPECT_EQ(table.FieldByName("Notes").AsString(), "Bought at the market.\r\nSmall chip.");
  EXPECT_EQ(table.FieldByName("Colour").AsString(), "Red");
  // This is the main window's own table object and not a copy, so it is closed again before the
  // form is driven further.
  table.Close();

  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(Form().windowTitle(), "Pottery       1 of 1");
  EXPECT_EQ(Description().text(), "Salt glazed crock");
  EXPECT_EQ(Price().AsFloat(), 149.5);
  EXPECT_EQ(Quantity().AsInteger(), 3);
  EXPECT_EQ(PurchaseDate().Date(), QDate(2024, 7, 4));
  EXPECT_EQ(TimeBought().Time(), QTime(14, 30));
  EXPECT_EQ(Notes().toPlainText(), "Bought at the market.\nSmall chip.");
  EXPECT_EQ(Colour().currentText(), "Red");
  // View mode has nothing to save, so the action button is disabled.
  EXPECT_FALSE(Form().SaveButton()->isEnabled());
}

// An untouched control must store null and not zero or an empty text; otherwise a price never
// entered could not be told from a price of 0.
TEST_F(RecordForm, EmptyControlsLeaveTheirColumnsEmpty) {
  AddRecord("Only a description");
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_TRUE(Price().text().isEmpty());
  EXPECT_TRUE(Quantity().text().isEmpty());
  EXPECT_FALSE(PurchaseDate().Date().isValid());
  EXPECT_FALSE(TimeBought().Time().isValid());
  ff::TffTable& table = Data().rbfftCurInventory;
  table.Open();
  table.First();
  for (const char* column : {"Price", "Quantity", "PurchaseDate", "TimeBought", "Notes", "Colour"})
    EXPECT_TRUE(table.FieldByName(column).IsNull()) << column;
  table.Close();
}

TEST_F(RecordForm, WordsOfTextMemoAndDropDownAreFoundAtOnceButNotThoseOfAMoneyField) {
  // The arguments are description, notes, colour and price, so 1234 goes into the money field here
  // and into the description in the next record. The search for "green" also shows that case does
  // not matter.
  AddRecord("amber vase", "crackle glaze", "Green", "1234");
  AddRecord("lot 1234");
  EXPECT_EQ(Search("amber"), std::vector<int>{1});
  EXPECT_EQ(Search("crackle"), std::vector<int>{1});
  EXPECT_EQ(Search("green"), std::vector<int>{1});
  // The money field held 1234 too; only the text of record 2 is indexed.
  EXPECT_EQ(Search("1234"), std::vector<int>{2});
}

TEST_F(RecordForm, AnEditThatRemovesAWordTakesItOutOfTheIndex) {
  AddRecord("amber vase", "crackle glaze");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  EXPECT_EQ(Description().text(), "amber vase");
  // With the old text selected, the first key typed replaces it all.
  Description().selectAll();
  QTest::keyClicks(&Description(), "plain vase");
  ClickAction();

  // Saving an edit closes the form, unlike a save in Add mode, which keeps it open for the next
  // record.
  EXPECT_FALSE(Form().isVisible());
  EXPECT_EQ(Search("amber"), std::vector<int>{});
  EXPECT_EQ(Search("plain"), std::vector<int>{1});
  // "vase" stands in both the old and the new text and "crackle" in the memo left alone, so the
  // update must take out only the words that are really gone.
  EXPECT_EQ(Search("vase"), std::vector<int>{1});
  EXPECT_EQ(Search("crackle"), std::vector<int>{1});
  // An ID of 0 means that no record is current.
  EXPECT_EQ(Records().CurrentRecordID(), 0);
}

TEST_F(RecordForm, DeleteAsksThenRemovesTheRecordAndItsWords) {
  AddRecord("amber vase");
  AddRecord("cobalt bowl");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(2, mdDelete));
  EXPECT_EQ(Form().SaveButton()->text(), "Delete");
  // The question is asked while the click is being handled, so the answer has to be queued
  // beforehand.
  messages->QueueAnswer(true);
  ClickAction();

  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Delete Record");
  EXPECT_EQ(messages->QuestionsAsked()[0].text, "You are about to delete the Current inventory record.\nAre You Sure?");
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Search("cobalt"), std::vector<int>{});
  EXPECT_EQ(Search("amber"), std::vector<int>{1});
  EXPECT_FALSE(Form().isVisible());
}

// Answering No closes the form just as Yes does; only the table and the index tell the two apart.
TEST_F(RecordForm, AnsweringNoInDeleteModeClosesWithoutDeleting) {
  AddRecord("amber vase");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdDelete));
  messages->QueueAnswer(false);
  ClickAction();
  EXPECT_FALSE(Form().isVisible());
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Search("amber"), std::vector<int>{1});
}

// Deleting the record with the lowest ID leaves the index's record numbers out of line with the
// records; the form makes the index again, so searches still name the right records, also after
// the inventory is opened afresh.
TEST_F(RecordForm, DeletingTheLowestRecordKeepsSearchesRight) {
  AddRecord("amber vase");
  AddRecord("cobalt bowl");
  AddRecord("dun jug");
  ClickCancel();
  DeleteRecord(1);
  EXPECT_TRUE(messages->ErrorsShown().empty());
  // The remaining records keep their IDs. Nothing is renumbered to fill the gap, so "dun" must
  // still lead to 3.
  EXPECT_EQ(RecordIDs(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Search("amber"), std::vector<int>{});
  EXPECT_EQ(Search("dun"), std::vector<int>{3});

  ASSERT_TRUE(Form().OpenInventory(kInventory, mdEdit));
  EXPECT_EQ(Search("dun"), std::vector<int>{3});
  EXPECT_EQ(Search("cobalt"), std::vector<int>{2});
}

// The next ID is one above the highest present, so a number is used again once its record was the
// last and is deleted: after 1, 2, 3 and the removal of 3, the next is 3 again.
TEST_F(RecordForm, AfterTheHighestRecordIsDeletedTheNextRecordTakesItsID) {
  AddRecord("one");
  AddRecord("two");
  AddRecord("three");
  ClickCancel();
  DeleteRecord(3);
  StartAdding();
  EXPECT_EQ(Records().CurrentRecordID(), 3);
  AddRecord("four");
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Search("four"), std::vector<int>{3});
  // The new record 3 must not inherit the words of the deleted one that had the same ID.
  EXPECT_EQ(Search("three"), std::vector<int>{});
}

// Records 2 and 5 only, written straight into the table and indexed.
class RecordsTwoAndFive : public RecordFormFixture {
 protected:
  // The gaps in the IDs make a place and an ID differ for both records: ID 2 is in place 1 and ID
  // 5 in place 2. A test that mixes them up cannot pass by chance.
  void SetUp() override {
    RecordFormFixture::SetUp();
    rb::TrbffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    // Updates are off while the rows are posted; RebuildWordIndex then makes the index over both
    // rows at once, after the table is closed.
    table.SetUpdatesEnabled(false);
    for (const auto& [id, text] : {std::pair{2, "second"}, std::pair{5, "fifth"}}) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(id);
      table.FieldByName("Description").SetAsString(text);
      table.Post();
    }
    table.SetUpdatesEnabled(true);
    table.Close();
    Records().RebuildWordIndex();
  }
  QString CaptionEnd() const {
    const QString caption = windows->frmInventory().windowTitle();
    // The name and the count are parted by seven spaces. In "Pottery       2 of 2" they begin at
    // 7, so the text from 14 on is "2 of 2".
    return caption.mid(caption.indexOf("       ") + 7);
  }
};

TEST_F(RecordsTwoAndFive, TheCaptionCountsPlacesNotIDs) {
  ASSERT_TRUE(Records().ShowFirstRecord(mdView));
  EXPECT_EQ(Form().windowTitle(), "Pottery       1 of 2");
  EXPECT_EQ(Description().text(), "second");
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  // Record 5 is the second of two: "5 of 2" would say nothing true.
  ASSERT_TRUE(Records().ShowLastRecord(mdView));
  EXPECT_EQ(CaptionEnd(), "2 of 2");
  EXPECT_EQ(Description().text(), "fifth");
  // Shown by its ID, as Find and the grid show a record, it is counted to its place.
  ASSERT_TRUE(Records().ShowRecord(5, mdView));
  EXPECT_EQ(CaptionEnd(), "2 of 2");
  ASSERT_TRUE(Records().ShowPriorRecord(mdView));
  EXPECT_EQ(CaptionEnd(), "1 of 2");
}

// The steps depend on their order, since each starts from the record the one before left current.
// Last shows 5, Next wraps to 2, Next gives 5, Prior gives 2 and Prior wraps back to 5.
TEST_F(RecordsTwoAndFive, NextAndPriorWrapAround) {
  struct Step {
    bool (RecordController::*show)(int);
    int id;
    const char* text;
    int place;
  } steps[] = {
      {&RecordController::ShowLastRecord, 5, "fifth", 2},  {&RecordController::ShowNextRecord, 2, "second", 1},
      {&RecordController::ShowNextRecord, 5, "fifth", 2},  {&RecordController::ShowPriorRecord, 2, "second", 1},
      {&RecordController::ShowPriorRecord, 5, "fifth", 2},
  };
  for (const Step& step : steps) {
    // The parentheses are needed because a call binds more tightly than the member pointer
    // operator.
    ASSERT_TRUE((Records().*step.show)(mdView));
    EXPECT_EQ(Records().CurrentRecordID(), step.id);
    EXPECT_EQ(Description().text(), step.text);
    EXPECT_EQ(CaptionEnd(), QString("%1 of 2").arg(step.place));
  }
}

TEST_F(RecordsTwoAndFive, AnIDThatIsNotThereShowsNoRecord) {
  // Record 5 is shown first so that the failed request for 4 has something to clear away.
  ASSERT_TRUE(Records().ShowRecord(5, mdDelete));
  EXPECT_FALSE(Records().ShowRecord(4, mdDelete));
  EXPECT_EQ(Records().CurrentRecordID(), 0);
  EXPECT_TRUE(Description().text().isEmpty());
  // Nothing of record 5 is left for Delete to act on.
  messages->QueueAnswer(true);
  // A Yes is waiting, so if the form still held record 5 this click would delete it.
  ClickAction();
  EXPECT_EQ(RecordIDs(), (std::vector<int>{2, 5}));
  // Next has no current record to start from, so it fails although the table holds two. Loading a
  // record by its ID still works.
  EXPECT_FALSE(Records().ShowNextRecord(mdView));
  EXPECT_TRUE(Records().LoadRecord(2));
  EXPECT_EQ(Description().text(), "second");
  EXPECT_TRUE(Records().RecordExists(5));
  EXPECT_FALSE(Records().RecordExists(3));
}

TEST_F(RecordForm, EnterMovesToTheNextElementButStartsANewLineInAMemo) {
  StartAdding();
  Type(Description(), "jug");
  QTest::keyClick(&Description(), Qt::Key_Return);
  EXPECT_TRUE(Price().hasFocus());
  // The key must move the focus without leaving any trace in the text.
  EXPECT_EQ(Description().text(), "jug");

  Type(Notes(), "first");
  QTest::keyClick(&Notes(), Qt::Key_Return);
  QTest::keyClicks(&Notes(), "second");
  EXPECT_TRUE(Notes().hasFocus());
  EXPECT_EQ(Notes().toPlainText(), "first\nsecond");

  // The drop-down takes Enter as a move too, never as adding its text to the list.
  Colour().setFocus();
  QTest::keyClick(&Colour(), Qt::Key_Return);
  EXPECT_FALSE(Colour().hasFocus());
  // The list is compared as a whole, so an empty or repeated entry added by Enter would show.
  EXPECT_EQ(Colour().Items(), (QStringList{"Blue", "Green", "Red"}));

  // On a button Enter presses it: the record is saved.
  Form().SaveButton()->setFocus();
  QTest::keyClick(Form().SaveButton(), Qt::Key_Return);
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
}

TEST_F(RecordForm, ACharacterTheTablesCannotStoreIsRefusedBeforeAnythingIsWritten) {
  StartAdding();
  Description().setFocus();
  // TypeText sends the characters as key events of its own, because QTest::keyClicks does not
  // cover the check mark.
  TypeText(Description(), QString::fromUtf8("Jug \u2713 glazed"));
  ClickAction();
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0],
            QString::fromUtf8("Description holds the character \"\u2713\" (U+2713), which an inventory cannot store. "
                              "Remove it and save again."));
  EXPECT_EQ(RecordCount(), 0);
  // A first save would make the Words table, so its absence shows that the check comes before even
  // the index is made.
  EXPECT_FALSE(Data().ffdbInventory.TableExists("Words"));
  EXPECT_EQ(Description().text(), QString::fromUtf8("Jug \u2713 glazed"));
  EXPECT_TRUE(Description().hasFocus());
  // The refused save keeps the reserved ID, so the corrected record is still stored as record 1.
  EXPECT_EQ(Records().CurrentRecordID(), 1);

  // Characters of the code page go in and come back exactly.
  Description().clear();
  // Both the accented e and the euro sign exist in Windows-1252, the check mark does not.
  TypeText(Description(), QString::fromUtf8("Caf\u00e9 \u20ac5"));
  ClickAction();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(Description().text(), QString::fromUtf8("Caf\u00e9 \u20ac5"));
}

TEST_F(RecordForm, APasteThatWouldBeCutShortIsRefused) {
  StartAdding();
  Type(Description(), "Jug");
  // The field takes 30 characters. The 3 already typed and 40 pasted make 43, so the whole paste
  // is refused rather than cut to the 27 that would fit. The later " of milk" brings it to 11 and
  // goes in.
  QApplication::clipboard()->setText(QString(40, QLatin1Char('x')));
  QTest::keyClick(&Description(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Description().text(), "Jug");
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0],
            "Description can keep at most 30 characters; with the pasted text it would hold 43. Nothing was pasted.");
  QApplication::clipboard()->setText(" of milk");
  QTest::keyClick(&Description(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Description().text(), "Jug of milk");
}

TEST_F(RecordForm, CancelAndCloseLeaveTheMainWindowInTheRightState) {
  StartAdding();
  ClickCancel();
  EXPECT_FALSE(Form().isVisible());
  EXPECT_TRUE(MainButtonEnabled("btnAdd"));
  EXPECT_TRUE(MainButtonEnabled("btnEditDropdown"));
  EXPECT_TRUE(MainButtonEnabled("btnBulkLoad"));

  AddRecord("jug");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  ClickCancel();
  EXPECT_TRUE(MainButtonEnabled("btnEdit"));
  // The two cancels from Add mode before this did not reset the Find dialog's navigation; only the
  // one from Edit mode did, so the count is 1.
  EXPECT_EQ(find.resets, 1);

  ASSERT_TRUE(Records().ShowRecord(1, mdReport));
  EXPECT_EQ(Form().SaveButton()->text(), "Print");
  ClickCancel();
  EXPECT_TRUE(MainButtonEnabled("btnEdit"));
  EXPECT_EQ(find.resets, 2);

  // View leaves record work altogether.
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  ClickCancel();
  EXPECT_FALSE(Form().isVisible());
  // Leaving View mode closes the inventory: the mode goes back to mdNone and the main window's
  // page for an open inventory is disabled. That is why the inventory has to be opened again for
  // the next part.
  EXPECT_EQ(Form().FormMode(), mdNone);
  EXPECT_FALSE(MainButtonEnabled("btnAdd"));
  EXPECT_FALSE(Main().nbMainMenu()->isTabEnabled(app::TfrmMain::kPageOpen));

  // Closing the window in any mode leaves the main window closed.
  ASSERT_TRUE(Form().OpenInventory(kInventory, mdEdit));
  StartAdding();
  // Closing the window is not the same as Cancel: in Add mode Cancel returns to the open state,
  // while this closes the inventory.
  Form().close();
  EXPECT_FALSE(Main().nbMainMenu()->isTabEnabled(app::TfrmMain::kPageOpen));
}

TEST_F(RecordForm, TheRecordButtonsOpenTheFindDialogInTheirModes) {
  struct Case {
    const char* button;
    int mode;
    bool finding;
  } cases[] = {{"btnEdit", mdEdit, true},
               {"btnView", mdView, true},
               {"btnDelete", mdDelete, true},
               {"btnReports", mdReport, false}};
  for (const Case& c : cases) {
    // The case before may have left the main window in its finding state, where the record buttons
    // are disabled and a click would do nothing.
    Main().ShowOpenState();
    find.opened.clear();
    ClickMain(c.button);
    EXPECT_EQ(find.opened, std::vector<int>{c.mode}) << c.button;
    // The finding state disables the record buttons; Reports leaves the state as it was.
    EXPECT_EQ(MainButtonEnabled("btnAdd"), !c.finding) << c.button;
  }
}

TEST_F(RecordForm, MakeRebuildsTheIndexOverTextMemoAndDropDownColumns) {
  rb::TrbffTable& table = Data().rbfftCurInventory;
  table.SetIndexName("ID");
  table.Open();
  // With updates off the row is stored without its words, so whatever the searches find below must
  // come from the Make button.
  table.SetUpdatesEnabled(false);
  table.Append();
  table.FieldByName("ID").SetAsInteger(1);
  table.FieldByName("Description").SetAsString("walnut box");
  table.FieldByName("Notes").SetAsString("inlaid lid");
  // "Brown" is not in the drop-down's list, yet it must be found, because the index is built from
  // the stored column and not from the list.
  table.FieldByName("Colour").SetAsString("Brown");
  table.FieldByName("Quantity").SetAsInteger(77);
  table.Post();
  table.SetUpdatesEnabled(true);
  table.Close();
  Main().ShowOpenState();
  QTest::mouseClick(Main().Button("btnMake"), Qt::LeftButton);
  for (const char* word : {"walnut", "inlaid", "brown"}) EXPECT_EQ(Search(word), std::vector<int>{1}) << word;
  EXPECT_EQ(Search("77"), std::vector<int>{});
  EXPECT_TRUE(messages->ErrorsShown().empty());
}

TEST_F(RecordForm, ModesOtherThanTheRecordModesDoNotStart) {
  // These modes are turned down by the return value alone.
  for (int mode : {0, 1, 2, 6, 7}) EXPECT_FALSE(Records().StartMode(mode)) << mode;
  for (int mode : {mdEdit, mdView, mdReport}) {
    EXPECT_TRUE(Records().StartMode(mode)) << mode;
    // The first show operation opens the window.
    EXPECT_FALSE(Form().isVisible()) << mode;
  }
}

TEST_F(RecordForm, DeleteOutsideDeleteModeIsRefused) {
  AddRecord("jug");
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdEdit));
  // The controller is called directly, because in Edit mode the form's action button saves. The
  // refusal must come before the question is asked.
  EXPECT_FALSE(Records().DeleteCurrentRecord());
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Cannot Delete Record, not in Edit Mode."});
  EXPECT_TRUE(messages->QuestionsAsked().empty());
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
}

TEST_F(RecordForm, AMissingInventoryTableIsReportedAndAddStillReservesOne) {
  // The engine may still hold the table's file open, so idle tables are closed before the file is
  // removed.
  Data().ffsInventory.CloseInactiveTables();
  for (const auto& entry : std::filesystem::directory_iterator(root / "Database/Pottery"))
    if (platform::AnsiUpper(entry.path().filename().string()) == "INVENTORY.FF2") std::filesystem::remove(entry.path());
  // The table must really be gone, or the messages expected below would prove nothing.
  ASSERT_FALSE(Data().ffdbInventory.TableExists("Inventory"));
  ClickMain("btnAdd");
  // One click gives two messages, the first from opening the table and the second from working out
  // the next ID, which then falls back to 1. Showing a record reports only the first.
  EXPECT_EQ(messages->MessagesShown(), (std::vector<QString>{"Error, Cannot open Inventory table.",
                                                             "Error Open Inventory table in GetNextRecordID."}));
  EXPECT_EQ(Records().CurrentRecordID(), 1);
  messages->Clear();
  EXPECT_FALSE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Error, Cannot open Inventory table."});
}

// An inventory without a text, memo or drop-down element has nothing to index and keeps records
// all the same.
TEST_F(RecordForm, AnInventoryWithNothingToIndexKeepsRecords) {
  testsupport::DesignBuilder builder;
  builder.Add(ekMoney, "Price", 9, 16, 16, 76, 21).Add(ekQuantity, "Count", 6, 120, 16, 51, 21);
  // This saves a second inventory beside "Pottery" and switches the windows to it, so the table
  // helpers below read the records of "Coins".
  OpenInventory(builder.Finish(300, 80), "Coins");
  // Without a drop-down element there is no list to edit, so its button stays disabled.
  EXPECT_FALSE(MainButtonEnabled("btnEditDropdown"));
  EXPECT_FALSE(MainButtonEnabled("btnBulkLoad"));
  StartAdding();
  Type(Find<TInventoryMoneyField>("Price"), "2.50");
  ClickAction();
  // The save must pass over the index quietly when no column can be indexed, and still store the
  // row and reserve the next ID.
  EXPECT_TRUE(messages->ErrorsShown().empty());
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Records().CurrentRecordID(), 2);
}

}  // namespace
}  // namespace records::testing
