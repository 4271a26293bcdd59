// The Find dialog driven through the main window with clicks and keys, over an inventory built
// by the definition code.
#include "tests/find/FindFixture.h"

namespace find {
namespace {

TEST_F(FindDialog, TheMainWindowsButtonsOpenItWithTheModesCaptionAndFields) {
  ClickMain("btnEdit");
  ASSERT_TRUE(Dialog().isVisible());
  EXPECT_EQ(Dialog().windowTitle(), "Find Records for Edit");
  EXPECT_EQ(Dialog().size(), QSize(kFindWidth, kFindHeight));
  EXPECT_TRUE(Button("btnFirstRecord").isEnabled());
  EXPECT_FALSE(Button("btnNextRecord").isEnabled());
  EXPECT_TRUE(Button("btnAll").isHidden());
  auto& list = Control<QComboBox>("cbFieldList");
  QStringList fields;
  // The list is read in full to show that the money field Price and the memo Notes are left out,
  // as a field search takes text and drop-down fields only.
  for (int i = 0; i < list.count(); ++i) fields << list.itemText(i);
  EXPECT_EQ(fields, QStringList({"Description", "Color", "Kind"}));
  Click("btnCancel");
  EXPECT_FALSE(Dialog().isVisible());

  // Report mode turns off stepping and brings in the "all" button, the reverse of what edit mode
  // showed above.
  ClickMain("btnReports");
  EXPECT_EQ(Dialog().windowTitle(), "Find Records for Reports");
  EXPECT_FALSE(Button("btnFirstRecord").isEnabled());
  EXPECT_FALSE(Button("btnAll").isHidden());
}

TEST_F(FindDialog, AFieldSearchIgnoresCaseAndFindsTheValueAnywhere) {
  ClickMain("btnView");
  // "red" is found at the end of "Dark Red" and at the start of "REDWOOD", so the match depends
  // neither on letter case nor on position.
  FieldSearch("Color", "red");
  Click("btnOK");
  EXPECT_EQ(presented, (std::vector<int>{1, 2}));
  EXPECT_EQ(presentedMode, mdView);
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(FindDialog, OneMatchOpensTheRecordFormInEveryMode) {
  for (int mode : {mdEdit, mdView, mdDelete}) {
    // Each mode is entered by its own button on the main window, and the form must later report
    // that same mode.
    const char* button = mode == mdEdit ? "btnEdit" : mode == mdView ? "btnView" : "btnDelete";
    ClickMain(button);
    FieldSearch("Description", "SEA");
    Click("btnOK");
    // A single match skips the found-set presenter and goes straight to the record.
    EXPECT_TRUE(presented.empty());
    ASSERT_TRUE(Form().isVisible()) << mode;
    EXPECT_EQ(Records().CurrentRecordID(), 3) << mode;
    EXPECT_EQ(Form().FormMode(), mode);
    // Both windows are closed so that the next round starts from the main window again.
    ClickCancel();
    Click("btnCancel");
  }
}

TEST_F(FindDialog, AWordSearchLandsOnTheRecordOrListsSeveral) {
  ClickMain("btnEdit");
  WordSearch("garden");
  Click("btnOK");
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_EQ(Description().text(), "garden bowl");
  ClickCancel();

  ClickMain("btnView");
  // Dark Red and REDWOOD, one from each record's Color.
  WordSearch("red*");
  Click("btnOK");
  EXPECT_EQ(presented, (std::vector<int>{1, 2}));
}

TEST_F(FindDialog, ByKeyboardTheWordsGoInAtOnceAndEnterSearches) {
  // Enter in the word box.
  ClickMain("btnEdit");
  // Focus can be checked only in the active window, so the dialog is activated first.
  ActivateDialog();
  auto& words = Control<QLineEdit>("sfSearchPhrase");
  ASSERT_TRUE(words.hasFocus());
  QTest::keyClicks(&words, "garden");
  QTest::keyClick(&words, Qt::Key_Return);
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  ClickCancel();
  Click("btnCancel");

  // Opened a second time the words still go in at once; tabbing on to OK through "Where" keeps
  // them, and Enter on OK searches.
  ClickMain("btnEdit");
  // The word box must regain the focus on a later opening, wherever it was when the dialog closed.
  ActivateDialog();
  ASSERT_TRUE(words.hasFocus());
  QTest::keyClicks(&words, "sea");
  // Each Tab goes to the widget that has the focus at that moment. The limit of 12 stops the loop
  // if OK cannot be reached, and the next check then fails.
  for (int tab = 0; tab < 12 && QApplication::focusWidget() != &Button("btnOK"); ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &Button("btnOK"));
  // Tabbing through the field list keeps the words, unlike entering it with the mouse, which
  // clears them.
  EXPECT_EQ(words.text(), "sea");
  QTest::keyClick(&Button("btnOK"), Qt::Key_Return);
  EXPECT_EQ(Records().CurrentRecordID(), 3);
}

// Opens the table just for the count and closes it again, so that it is not left open for the next
// search.
int64_t MatchRows(inventory::InventoryDatabase& data) {
  data.fftMatch.Open();
  const int64_t rows = data.fftMatch.RecordCount();
  data.fftMatch.Close();
  return rows;
}

TEST_F(FindDialog, TheMatchTableHoldsOnlyTheLastSeveralWordMatches) {
  ClickMain("btnView");
  WordSearch("red*");
  Click("btnOK");
  EXPECT_EQ(MatchRows(Data()), 2);
  // One match, no match and a field search each leave it empty.
  for (const char* words : {"garden", "nothingsuch", ""}) {
    // The word box is emptied first so that the new words do not mix with those of the round
    // before.
    Control<QLineEdit>("sfSearchPhrase").clear();
    // Refills the table before each check, so that a count of 0 afterwards proves it was emptied.
    // The pattern fits words with "a" as second letter: Dark, garden and vase, from records 1, 2
    // and 3.
    WordSearch("?a*");
    Click("btnOK");
    EXPECT_EQ(MatchRows(Data()), 3);
    Control<QLineEdit>("sfSearchPhrase").clear();
    // Two rounds search by words; the last runs a field search, where Blue fits record 3 alone.
    if (*words)
      WordSearch(words);
    else
      FieldSearch("Color", "Blue");
    Click("btnOK");
    EXPECT_EQ(MatchRows(Data()), 0) << words;
    // A single match has opened the record form, which is closed before the main window is used
    // again.
    if (Form().isVisible()) ClickCancel();
    ClickMain("btnView");
  }
}

TEST_F(FindDialog, TheSearchTextWinsOverAFilledFieldSearch) {
  ClickMain("btnView");
  // The field search comes first because entering the field list would clear the words. Blue would
  // lead to record 3 and "garden" to record 2, so the ID shows which search ran.
  FieldSearch("Color", "Blue");
  WordSearch("garden");
  Click("btnOK");
  EXPECT_EQ(Records().CurrentRecordID(), 2);
}

TEST_F(FindDialog, EnteringTheFieldListClearsTheSearchText) {
  ClickMain("btnView");
  WordSearch("garden");
  // The clearing hangs on the list receiving focus, which needs an active window.
  ActivateDialog();
  Control<QComboBox>("cbFieldList").setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(Control<QLineEdit>("sfSearchPhrase").text().isEmpty());
}

TEST_F(FindDialog, AValueWithQuotesAndPatternCharactersIsSearchedAsText) {
  ClickMain("btnEdit");
  // The apostrophe would end the SQL literal early if it were not doubled. The value leaves out
  // the record's last word, so it must match as a part of the description.
  FieldSearch("Description", "o'brien 50%_off;");
  Click("btnOK");
  EXPECT_EQ(Records().CurrentRecordID(), 4);
  ClickCancel();
  Click("btnCancel");
  // An injection attempt matches nothing and leaves every record in place.
  ClickMain("btnEdit");
  FieldSearch("Description", "x'; DELETE FROM Inventory; --");
  Click("btnOK");
  EXPECT_EQ(messages->MessagesShown().back(), "No Matches found.");
  EXPECT_EQ(RecordCount(), 4);
}

TEST_F(FindDialog, MissingFieldOrValueAndNoMatchAreReported) {
  ClickMain("btnEdit");
  // With neither field nor value chosen the search is refused with its own message, distinct from
  // that of a search which ran and found nothing.
  Click("btnOK");
  EXPECT_EQ(messages->MessagesShown().back(), "Both \"Where\" and \"Equals\" must have a value.");
  FieldSearch("Color", "purple");
  Click("btnOK");
  EXPECT_EQ(messages->MessagesShown().back(), "No Matches found.");
  // The word search must report an empty result in the same words as the field search. The dialog
  // stays open after each message, so the person can correct the entry.
  WordSearch("nothingsuch");
  Click("btnOK");
  EXPECT_EQ(messages->MessagesShown().back(), "No Matches found.");
  EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(FindDialog, ADropDownFieldOffersItsListInPlaceOfTheValueBox) {
  ClickMain("btnEdit");
  FieldSearch("Kind", "Jug");
  // The three entries are the choices given to Kind in the design. The plain value box is hidden
  // meanwhile, so one input for the value shows at a time.
  ASSERT_NE(Dialog().ValueBox(), nullptr);
  EXPECT_TRUE(Control<QLineEdit>("pfFind").isHidden());
  EXPECT_EQ(Dialog().ValueBox()->count(), 3);
  auto& list = Control<QComboBox>("cbFieldList");
  // Going back to a text field removes the list, after which ValueBox returns null; a pointer kept
  // from before must not be used.
  list.setCurrentIndex(list.findText("Color"));
  EXPECT_EQ(Dialog().ValueBox(), nullptr);
  EXPECT_FALSE(Control<QLineEdit>("pfFind").isHidden());
}

TEST_F(FindDialog, NavigationStepsThroughTheRecordsInIDOrder) {
  ClickMain("btnView");
  // Of the four records the path visits 1, 2, 4 and 3. Previous is disabled at the first and next
  // at the last, and each comes back once there is a record on that side.
  Click("btnFirstRecord");
  EXPECT_EQ(Records().CurrentRecordID(), 1);
  EXPECT_FALSE(Button("btnPrevRecord").isEnabled());
  EXPECT_TRUE(Button("btnNextRecord").isEnabled());
  Click("btnNextRecord");
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_TRUE(Button("btnPrevRecord").isEnabled());
  Click("btnLastRecord");
  EXPECT_EQ(Records().CurrentRecordID(), 4);
  EXPECT_FALSE(Button("btnNextRecord").isEnabled());
  Click("btnPrevRecord");
  EXPECT_EQ(Records().CurrentRecordID(), 3);
  EXPECT_TRUE(Button("btnNextRecord").isEnabled());
}

TEST_F(GridReport, SeveralMatchesAreListedAndPickedByOKOrDoubleClick) {
  ClickMain("btnReports");
  FieldSearch("Color", "RED");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  EXPECT_EQ(Grid().windowTitle(), "Grid Report");
  QAbstractItemModel& model = *Grid().Grid()->model();
  ASSERT_EQ(model.rowCount(), 2);
  QStringList headers;
  // The grid starts with the ID and keeps the design's order, so Price comes before Kind. The memo
  // Notes gets no column.
  for (int c = 0; c < model.columnCount(); ++c) headers << model.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"ID", "Description", "Color", "Price", "Kind"}));
  EXPECT_EQ(model.data(Cell(1, 2)).toString(), "REDWOOD");
  EXPECT_EQ(model.data(Cell(1, 3)).toString(), "2.00") << "money as the form shows it";
  // The role holds a combination of flags, so one flag is tested by masking, not by equality:
  // money goes to the right and text to the left.
  EXPECT_TRUE(model.data(Cell(1, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_TRUE(model.data(Cell(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);

  // Filling the grid selects no row, so OK at this point has nothing to open and says so.
  QTest::mouseClick(&GridButton("btnOK"), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown().back(), "No record has been selected.");

  Grid().Grid()->setCurrentIndex(Cell(1, 1));
  QTest::mouseClick(&GridButton("btnOK"), Qt::LeftButton);
  EXPECT_EQ(Records().CurrentRecordID(), 2);
  EXPECT_EQ(Form().FormMode(), mdReport);

  // The grid stays open after a pick, so a second record can be opened from the same list.
  DoubleClickRow(0);
  EXPECT_EQ(Records().CurrentRecordID(), 1);

  QTest::mouseClick(&GridButton("btnCancel"), Qt::LeftButton);
  EXPECT_FALSE(Grid().isVisible());
  // Cancel must also close the query behind the grid, not just hide the window.
  EXPECT_FALSE(Data().ffqInventory.Active());
}

TEST_F(GridReport, AWordSearchListsTheMatchTableAndThePicturelessInventoryGetsTheGrid) {
  // View mode would ask which list to use if the inventory had pictures; without them the grid
  // opens directly. The rows come in ID order, so row 2 is record 3.
  ClickMain("btnView");
  // Dark, garden and vase.
  WordSearch("?a*");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  QAbstractItemModel& model = *Grid().Grid()->model();
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(Cell(2, 1)).toString(), "sea vase");
  DoubleClickRow(2);
  EXPECT_EQ(Records().CurrentRecordID(), 3);
  EXPECT_EQ(Form().FormMode(), mdView);
}

// The size is 0 for a missing file as well as for an empty one, so this is true only when
// something was written.
bool Printed(const std::string& pdf) { return QFileInfo(QString::fromStdString(pdf)).size() > 0; }

TEST_F(GridReport, PrintPrintsTheFoundSetAndAllPrintsEveryRecordAfterAsking) {
  ClickMain("btnReports");
  FieldSearch("Color", "red");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  const std::string found = root.Path() + "/found.pdf";
  // The printer choice is queued before the click, because printing asks for it while the click is
  // being handled.
  messages->QueuePrinter(QString::fromStdString(found));
  QTest::mouseClick(&GridButton("btnPrint"), Qt::LeftButton);
  EXPECT_TRUE(Printed(found));
  // The grid still reads its rows after the report moved through them.
  EXPECT_EQ(Grid().Grid()->model()->data(Cell(1, 2)).toString(), "REDWOOD");

  const std::string all = root.Path() + "/all.pdf";
  // Refusing the question must leave no file. The second click gets a yes and then a printer, and
  // both answers have to be waiting before it.
  messages->QueueAnswer(false);
  Click("btnAll");
  EXPECT_FALSE(Printed(all));
  messages->QueueAnswer(true);
  messages->QueuePrinter(QString::fromStdString(all));
  Click("btnAll");
  EXPECT_TRUE(Printed(all));
}

TEST(GridLayout, ButtonsHugTheBottomRightAndTheGridFillsTheRest) {
  // Buttons keep 5 pixels from the right and bottom edges: 600 - 75 - 5 = 520 and 300 - 25 - 5 =
  // 270. Gaps of 10 give 435 and 350 for the other two. The grid ends at 1 + 264 = 265, which is 5
  // above the buttons.
  const GridLayout layout = GridLayoutFor(QSize(600, 300), QSize(75, 25));
  EXPECT_EQ(layout.ok, QRect(520, 270, 75, 25));
  EXPECT_EQ(layout.cancel, QRect(435, 270, 75, 25));
  EXPECT_EQ(layout.print, QRect(350, 270, 75, 25));
  EXPECT_EQ(layout.grid, QRect(1, 1, 590, 264));
}

TEST_F(GridReport, TheGridStaysFilledAfterAViewedRecordIsCancelled) {
  ClickMain("btnView");
  FieldSearch("Color", "red");
  Click("btnOK");
  ASSERT_TRUE(Grid().isVisible());
  DoubleClickRow(0);
  ASSERT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 1);
  // Opening and cancelling a record must not close or empty the found set the grid reads from. The
  // rows are checked again and a second one opened to show that picking still works.
  ClickCancel();
  QAbstractItemModel& model = *Grid().Grid()->model();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(Cell(1, 2)).toString(), "REDWOOD");
  DoubleClickRow(1);
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Records().CurrentRecordID(), 2);
}

}  // namespace
}  // namespace find
