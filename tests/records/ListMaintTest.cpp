// The list picker and the list editor driven from the main window's "Edit Dropdown List" with
// clicks and keys; what they write is read back from the list tables.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <fstream>

#include "tests/records/ListFixture.h"

namespace records::testing {
namespace {

using ListMaint = ListFixture;

// Works the list picker and the list editor as a person would, through the main window, the picker
// and the editor in turn. The editor changes a copy of the list; the table and the drop-down on
// the record form change only on Save. The tests therefore look in three places: the rows on
// screen, the rows read back from the table, and the items the form's element offers. Messages are
// recorded instead of shown, so a test can also check that nothing was said.
TEST_F(ListMaint, ThePickerOffersOnlyTheListFilesJustBelowTheMainWindow) {
  OpenPicker();
  EXPECT_EQ(Picker().windowTitle(), "Load DropDown List");
  EXPECT_EQ(Shown(Picker().flbLists()), (QStringList{"Days.FF2", "ShelfRow.FF2", "Years.FF2"}));
  const QRect main = Main().frameGeometry();
  // y plus height is the first pixel row below the main window's frame; QRect::bottom() would give
  // one less.
  EXPECT_EQ(Picker().pos(), QPoint(main.x(), main.y() + main.height()));
}

TEST_F(ListMaint, OkWithNothingChosenKeepsThePickerOpenAndCancelClosesIt) {
  OpenPicker();
  QTest::mouseClick(&Picker().OkButton(), Qt::LeftButton);
  EXPECT_TRUE(Picker().isVisible());
  EXPECT_FALSE(Editor().isVisible());
  // Pressing OK with no file chosen is ignored silently, with no message.
  EXPECT_TRUE(messages->MessagesShown().empty());
  QTest::mouseClick(&Picker().CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(Picker().isVisible());
}

TEST_F(ListMaint, OkOpensTheEditorOnTheListWhileThePickerStaysOpen) {
  OpenEditor("Years.FF2");
  EXPECT_TRUE(Picker().isVisible());
  EXPECT_EQ(Editor().windowTitle(), "Years");
  EXPECT_EQ(Shown(Editor().lbList()), YearsFrom2003());
  EXPECT_FALSE(Editor().sfEntry().isVisible());
  EXPECT_FALSE(Editor().Button("btnOK")->isVisible());
  EXPECT_FALSE(Editor().Button("btnSave")->isVisible());
  for (const char* name : {"btnAdd", "btnInsert", "btnEdit", "btnDelete", "btnSort", "btnCancel"})
    EXPECT_TRUE(Editor().Button(name)->isVisible() && Editor().Button(name)->isEnabled()) << name;
  // The focus starts on Add, so keyboard use begins there and not in the list.
  EXPECT_TRUE(Editor().Button("btnAdd")->hasFocus());
  // Entries of 30 characters: the list and the entry 240 wide, the window 10 beyond the entry.
  EXPECT_EQ(Editor().lbList().width(), 240);
  // From left to right: margin, list, gap, entry, margin, 510 in all. The 240 is 30 characters at
  // eight pixels each.
  EXPECT_EQ(Editor().width(), 10 + 240 + 10 + 240 + 10);
  const QRect main = Main().frameGeometry();
  // The editor sits below the main window like the picker, but at a fixed x of 1 instead of the
  // main window's x.
  EXPECT_EQ(Editor().pos(), QPoint(1, main.y() + main.height()));
}

TEST_F(ListMaint, EveryButtonCarriesItsHint) {
  OpenEditor("Days.FF2");
  const std::pair<const char*, const char*> hints[] = {
      {"btnAdd", "Add item to list."},
      {"btnInsert", "Insert item into list above selected item."},
      {"btnEdit", "Change selected item."},
      {"btnDelete", "Delete selected item."},
      {"btnCancel", "Cancel all changes."},
      {"btnSave", "Save list."},
      {"btnSort", "Sort List alphabetically, caution does not work with numbers."},
  };
  for (const auto& [name, hint] : hints) EXPECT_EQ(Editor().Button(name)->toolTip(), hint) << name;
}

TEST_F(ListMaint, InsertEditAndDeleteWithoutASelectedItemOnlySayWhatIsNeeded) {
  OpenEditor("Days.FF2");
  for (const char* name : {"btnInsert", "btnEdit", "btnDelete"}) {
    SCOPED_TRACE(name);
    // Clearing first lets each button be checked for exactly one message of its own.
    messages->Clear();
    ClickEditor(name);
    EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"An Item in the Days List must be selected."});
    EXPECT_FALSE(Editor().sfEntry().isVisible());
    EXPECT_FALSE(Editor().Button("btnSave")->isVisible());
    EXPECT_EQ(Shown(Editor().lbList()), kDays);
  }
}

TEST_F(ListMaint, AddInsertEditAndDeleteChangeTheCopyAndSaveWritesItInItsOrder) {
  OpenEditor("ShelfRow.FF2");
  ClickEditor("btnAdd");
  EXPECT_TRUE(Editor().sfEntry().hasFocus());
  EXPECT_TRUE(Editor().Button("btnOK")->isVisible());
  EXPECT_TRUE(Editor().Button("btnSave")->isVisible());
  for (const char* name : {"btnAdd", "btnInsert", "btnEdit", "btnDelete"})
    EXPECT_FALSE(Editor().Button(name)->isEnabled()) << name;
  QTest::keyClicks(&Editor().sfEntry(), "  Floor ");
  ClickEditor("btnOK");
  EXPECT_EQ(Shown(Editor().lbList()), (QStringList{"Top", "Middle", "Bottom", "Floor"}));
  EXPECT_FALSE(Editor().sfEntry().isVisible());
  EXPECT_TRUE(Editor().Button("btnAdd")->hasFocus());

  // The selected row decides the place: "Upper" goes in above "Middle" and pushes it down.
  ClickRow(Editor().lbList(), "Middle");
  ClickEditor("btnInsert");
  EXPECT_TRUE(Editor().sfEntry().text().isEmpty());
  QTest::keyClicks(&Editor().sfEntry(), "Upper");
  ClickEditor("btnOK");
  EXPECT_EQ(Shown(Editor().lbList()), (QStringList{"Top", "Upper", "Middle", "Bottom", "Floor"}));
  // Add and insert send the focus back to Add, ready for another entry, while the edit below
  // returns it to the list.
  EXPECT_TRUE(Editor().Button("btnAdd")->hasFocus());

  ClickRow(Editor().lbList(), "Bottom");
  ClickEditor("btnEdit");
  EXPECT_EQ(Editor().sfEntry().text(), "Bottom");
  // The entry opens holding "Bottom", so it is selected whole for the typing to replace it;
  // otherwise the new text would join the old.
  Editor().sfEntry().selectAll();
  QTest::keyClicks(&Editor().sfEntry(), "Lower");
  ClickEditor("btnOK");
  EXPECT_EQ(Shown(Editor().lbList()), (QStringList{"Top", "Upper", "Middle", "Lower", "Floor"}));
  EXPECT_TRUE(Editor().lbList().hasFocus());

  ClickRow(Editor().lbList(), "Top");
  ClickEditor("btnDelete");
  EXPECT_EQ(Shown(Editor().lbList()), (QStringList{"Upper", "Middle", "Lower", "Floor"}));
  EXPECT_TRUE(Editor().lbList().hasFocus());
  // Nothing reaches the table before Save.
  EXPECT_EQ(Rows("ShelfRow"), (QStringList{"Top", "Middle", "Bottom"}));

  ClickEditor("btnSave");
  EXPECT_FALSE(Editor().isVisible());
  // Rows opens the table afresh, so this reads what was stored and not the editor's copy.
  EXPECT_EQ(Rows("ShelfRow"), (QStringList{"Upper", "Middle", "Lower", "Floor"}));
  // The drop-down offers the saved list at once.
  EXPECT_EQ(Element("Shelf Row").Items(), (QStringList{"Upper", "Middle", "Lower", "Floor"}));
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(ListMaint, OkWithABlankEntryAddsNothingAndFocusesSave) {
  OpenEditor("Days.FF2");
  ClickEditor("btnAdd");
  QTest::keyClicks(&Editor().sfEntry(), "   ");
  ClickEditor("btnOK");
  EXPECT_EQ(Shown(Editor().lbList()), kDays);
  // The focus lands on Save, as if a blank entry meant the person had finished adding.
  EXPECT_TRUE(Editor().Button("btnSave")->hasFocus());
}

TEST_F(ListMaint, SortPutsTheOldestYearFirstAndSaveKeepsThatOrder) {
  OpenEditor("Years.FF2");
  ClickEditor("btnSort");
  QStringList oldestFirst = YearsFrom2003();
  // The list runs from 2003 down to 1984, and four-digit years sort as text just as they do as
  // numbers, so the sorted list is the exact reverse.
  std::reverse(oldestFirst.begin(), oldestFirst.end());
  EXPECT_EQ(Shown(Editor().lbList()), oldestFirst);
  // Sorting alone must bring up Save, or the new order could not be kept.
  ASSERT_TRUE(Editor().Button("btnSave")->isVisible());
  ClickEditor("btnSave");
  EXPECT_EQ(Rows("Years"), oldestFirst);
}

TEST_F(ListMaint, CancelLeavesTheTableAsItWas) {
  OpenEditor("Days.FF2");
  ClickRow(Editor().lbList(), "Monday");
  ClickEditor("btnDelete");
  ClickEditor("btnCancel");
  EXPECT_FALSE(Editor().isVisible());
  // "Monday" was deleted only from the editor's copy, so the table still has all seven days.
  EXPECT_EQ(Rows("Days"), kDays);
}

TEST_F(ListMaint, EnterMovesToTheNextControlWithoutActing) {
  OpenEditor("Days.FF2");
  ClickEditor("btnAdd");
  QTest::keyClicks(&Editor().sfEntry(), "Someday");
  // Return acts like Tab here, so finishing the text with it adds nothing until OK is clicked.
  QTest::keyClick(&Editor().sfEntry(), Qt::Key_Return);
  EXPECT_TRUE(Editor().Button("btnOK")->hasFocus());
  EXPECT_EQ(Shown(Editor().lbList()), kDays);
  // On the OK button too: the focus moves on (past the disabled buttons) and nothing is added.
  QTest::keyClick(Editor().Button("btnOK"), Qt::Key_Return);
  // While an entry is open, Add, Insert, Edit and Delete are disabled, which makes Sort the next
  // control able to take the focus.
  EXPECT_TRUE(Editor().Button("btnSort")->hasFocus());
  EXPECT_EQ(Shown(Editor().lbList()), kDays);
  EXPECT_TRUE(Editor().sfEntry().isVisible());
}

// Shelf Row keeps 15 characters, fewer than the picker's 30: the entry takes no more, and the
// list is as narrow as for 20.
TEST_F(ListMaint, TheEntryTakesNoMoreThanTheListTableKeeps) {
  OpenEditor("ShelfRow.FF2");
  EXPECT_EQ(Editor().lbList().width(), 177);
  ClickEditor("btnAdd");
  QTest::keyClicks(&Editor().sfEntry(), "Twenty characters!!!");
  // Typing stops silently at the 15th character.
  EXPECT_EQ(Editor().sfEntry().text(), "Twenty characte");

  Editor().sfEntry().clear();
  QTest::keyClicks(&Editor().sfEntry(), "Shelf ");
  QGuiApplication::clipboard()->setText("far too long to fit");
  QTest::keySequence(&Editor().sfEntry(), QKeySequence::Paste);
  // "Shelf " is 6 characters and the pasted text 19, 25 together. Unlike typing, a paste that is
  // too long is turned down whole and not cut to fit, and a message says so.
  EXPECT_EQ(Editor().sfEntry().text(), "Shelf ");
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0],
            "The entry can keep at most 15 characters; with the pasted text it would hold 25. Nothing was pasted.");
}

TEST_F(ListMaint, ACharacterTheTableCannotStoreIsRefusedByName) {
  OpenEditor("Days.FF2");
  ClickEditor("btnAdd");
  TypeText(Editor().sfEntry(), QStringLiteral("Dzie\u0144"));
  ClickEditor("btnOK");
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_TRUE(messages->MessagesShown()[0].contains(QStringLiteral("\"\u0144\" (U+0144)")))
      << messages->MessagesShown()[0].toStdString();
  EXPECT_EQ(Shown(Editor().lbList()), kDays);
  // After the refusal the entry stays open with the focus in it, so the next text can be typed and
  // accepted without pressing Add again.
  EXPECT_TRUE(Editor().sfEntry().hasFocus());
  // Western European letters are kept as typed.
  Editor().sfEntry().clear();
  TypeText(Editor().sfEntry(), QStringLiteral("Sonnt\u00e4g"));
  ClickEditor("btnOK");
  ClickEditor("btnSave");
  EXPECT_EQ(Element("Days").Items().back(), QStringLiteral("Sonnt\u00e4g"));
}

TEST_F(ListMaint, AFileThatIsNoListTableIsReportedAndTheEditorStaysHidden) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the picker lists the folder.
  std::ofstream(Form().InventoryFolder() + "/notes.txt") << "not a table";
  OpenPicker();
  // The picker goes by name and not by content, so this text file is offered and the failure only
  // shows when it is opened.
  ClickRow(Picker().flbLists(), "notes.txt");
  QTest::mouseClick(&Picker().OkButton(), Qt::LeftButton);
  EXPECT_FALSE(Editor().isVisible());
  // Two messages come in order, first for the table that would not open, then for the list that
  // could not be loaded, named after the file without its extension.
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"Error, Cannot open List table.", "Data Error, Cannot load notes list"}));
  EXPECT_TRUE(Picker().isVisible());
}

}  // namespace
}  // namespace records::testing
