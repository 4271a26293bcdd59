// The list editor's decisions without a window: entry modes, what "OK" puts where, the sort.
#include <gtest/gtest.h>

#include "records/ListEditing.h"

namespace records {
namespace {

// Drives the list editor's state object directly, with no window. Each test loads its own object,
// with room for 30 characters unless it passes a smaller limit, then starts an entry mode with a
// Begin call and hands the typed text to Accept. Accept answers with an outcome: a refusal text,
// the row to select and where the focus goes. The tests check that outcome against the items and
// the mode, because a blank or refused entry must leave both as they were.
ListEditing Loaded(const QStringList& items, int maxLength = 30) {
  ListEditing editing;
  editing.Load(items, maxLength);
  return editing;
}

TEST(ListEditing, ALoadedListShowsNoEntryAndNothingToSave) {
  const ListEditing editing = Loaded({"a", "b"});
  EXPECT_EQ(editing.Mode(), lemNone);
  EXPECT_FALSE(editing.EntryShown());
  EXPECT_FALSE(editing.SaveShown());
  EXPECT_TRUE(editing.ChangeButtonsEnabled());
}

// Each entry mode started on row 1 of Jan, Feb, Mar and accepted with "  Apr ".
TEST(ListEditing, OkPutsTheTrimmedEntryWhereItsModeSays) {
  struct Case {
    const char* mode;
    QStringList items;
    ListFocus focus;
    int selected;
    QString startText;
  };
  const Case cases[] = {
      {"add", {"Jan", "Feb", "Mar", "Apr"}, ListFocus::kAdd, 3, ""},
      {"insert", {"Jan", "Apr", "Feb", "Mar"}, ListFocus::kAdd, 1, ""},
      {"edit", {"Jan", "Apr", "Mar"}, ListFocus::kList, 1, "Feb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ListEditing editing = Loaded({"Jan", "Feb", "Mar"});
    const QString mode = c.mode;
    // Each Begin call returns the text the entry opens with: blank for add and insert, the row's
    // own text for edit. Insert and edit give a result that can be empty, so dereferencing it is
    // only valid because row 1 exists in the three-item list.
    const QString start = mode == "add"      ? editing.BeginAdd()
                          : mode == "insert" ? *editing.BeginInsert(1)
                                             : *editing.BeginEdit(1);
    EXPECT_EQ(start, c.startText);
    EXPECT_TRUE(editing.EntryShown());
    EXPECT_TRUE(editing.SaveShown());
    EXPECT_FALSE(editing.ChangeButtonsEnabled());
    const ListOkOutcome outcome = editing.Accept("  Apr ");
    EXPECT_TRUE(outcome.refusal.isEmpty());
    EXPECT_EQ(editing.Items(), c.items);
    EXPECT_EQ(outcome.focus, c.focus);
    EXPECT_EQ(outcome.selectRow, c.selected);
    EXPECT_EQ(editing.Mode(), lemNone);
    EXPECT_TRUE(editing.ChangeButtonsEnabled());
  }
}

TEST(ListEditing, ABlankEntryAddsNothingKeepsTheEntryOpenAndSendsTheFocusToSave) {
  ListEditing editing = Loaded({"Jan"});
  editing.BeginAdd();
  // The three blanks trim to nothing. Row -1 means there is no row to select, and the add stays
  // open, so a later Accept still belongs to it.
  const ListOkOutcome outcome = editing.Accept("   ");
  EXPECT_EQ(outcome.focus, ListFocus::kSave);
  EXPECT_EQ(outcome.selectRow, -1);
  EXPECT_EQ(editing.Items(), QStringList{"Jan"});
  EXPECT_EQ(editing.Mode(), lemAdd);
}

TEST(ListEditing, InsertEditAndDeleteNeedASelectedRow) {
  ListEditing editing = Loaded({"Jan"});
  EXPECT_FALSE(editing.BeginInsert(-1));
  EXPECT_FALSE(editing.BeginEdit(-1));
  EXPECT_FALSE(editing.Remove(-1));
  // Row 1 is one past the end of a one-item list and is turned down just as -1 is.
  EXPECT_FALSE(editing.BeginEdit(1));
  EXPECT_EQ(editing.Mode(), lemNone);
  // A refused call doesn't count as a change, so Save first appears after the successful Remove(0)
  // below.
  EXPECT_FALSE(editing.SaveShown());
  EXPECT_EQ(editing.Items(), QStringList{"Jan"});
  EXPECT_EQ(ListEditing::SelectionNeeded("Colour"), "An Item in the Colour List must be selected.");
  EXPECT_TRUE(editing.Remove(0));
  EXPECT_TRUE(editing.Items().isEmpty());
  EXPECT_TRUE(editing.SaveShown());
}

TEST(ListEditing, AnEntryTheTableCannotKeepIsRefusedNamingTheCharacter) {
  ListEditing editing = Loaded({"Jan"}, 10);
  editing.BeginAdd();
  const ListOkOutcome bad = editing.Accept(QStringLiteral("Pr\u0101ga"));
  EXPECT_EQ(bad.focus, ListFocus::kEntry);
  EXPECT_NE(bad.refusal.indexOf(QStringLiteral("\"\u0101\" (U+0101)")), -1) << bad.refusal.toStdString();
  // "eleven long" is 11 characters against a limit of 10. No new BeginAdd is needed, since the
  // refusal before it left the add open.
  const ListOkOutcome tooLong = editing.Accept("eleven long");
  EXPECT_NE(tooLong.refusal.indexOf("at most 10"), -1) << tooLong.refusal.toStdString();
  EXPECT_EQ(editing.Items(), QStringList{"Jan"});
  EXPECT_EQ(editing.Mode(), lemAdd);
  // Characters of Western European text are kept.
  EXPECT_TRUE(editing.Accept(QStringLiteral("Cr\u00e8me \u20ac")).refusal.isEmpty());
  EXPECT_EQ(editing.Items().back(), QStringLiteral("Cr\u00e8me \u20ac"));
}

TEST(ListEditing, SortIsPlainTextOrderIgnoringCase) {
  struct Case {
    QStringList items;
    QStringList sorted;
  };
  // Text order compares character by character, so "10" comes before "2". Years work out in number
  // order because they all have four digits. The empty list shows that a sort offers Save even
  // when there was nothing to move.
  const Case cases[] = {
      {{"1", "2", "10"}, {"1", "10", "2"}},
      {{"2003", "2002", "1985", "1984"}, {"1984", "1985", "2002", "2003"}},
      {{"pear", "Apple", "apple", "Banana"}, {"Apple", "apple", "Banana", "pear"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    ListEditing editing = Loaded(c.items);
    editing.Sort();
    EXPECT_EQ(editing.Items(), c.sorted);
    EXPECT_TRUE(editing.SaveShown());
  }
}

// A sort while an edit is open keeps the edit on the item it was started for.
TEST(ListEditing, AnEditStaysWithItsItemThroughASort) {
  ListEditing editing = Loaded({"c", "a", "b"});
  ASSERT_EQ(editing.BeginEdit(0), "c");
  editing.Sort();
  // The sort moves "c" from row 0 to row 2, and "z" must replace it there. An edit that held on to
  // row 0 would overwrite "a" and give z, b, c.
  const ListOkOutcome outcome = editing.Accept("z");
  EXPECT_EQ(editing.Items(), (QStringList{"a", "b", "z"}));
  EXPECT_EQ(outcome.selectRow, 2);
}

}  // namespace
}  // namespace records
