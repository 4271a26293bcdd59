/*
 * Checks the Find dialog's decisions as plain functions, with no window or database: its caption
 * and buttons, its place on the screen, the SQL of a field search and which list shows several
 * matches. Most tests run a table of cases through one function and name the failing case in the
 * message. The SQL tests share one list of columns, each marked as searchable or not. They compare
 * whole statements or literals, so a change in the wording of the SQL shows up here.
 */
#include <gtest/gtest.h>

#include "find/FindRules.h"
#include "inventory/FormMode.h"

namespace find {
namespace {

TEST(FindRules, CaptionAndButtonsFollowTheMode) {
  struct Case {
    int mode;
    const char* caption;
    bool stepping;
  };
  // Report mode is the odd one: no stepping through records, but the "all" button is shown.
  // Previous and next start disabled in all five modes.
  for (const Case& c :
       {Case{inventory::mdEdit, "Find Records for Edit", true}, Case{inventory::mdView, "Find Records for VIEW", true},
        Case{inventory::mdDelete, "Find Records for Delete", true},
        Case{inventory::mdReport, "Find Records for Reports", false}, Case{inventory::mdAdd, "Find Records", true}}) {
    EXPECT_EQ(FindCaption(c.mode), c.caption);
    const FindButtonStates states = FindButtonsFor(c.mode);
    EXPECT_EQ(states.first, c.stepping) << c.mode;
    EXPECT_EQ(states.last, c.stepping) << c.mode;
    EXPECT_FALSE(states.prev);
    EXPECT_FALSE(states.next);
    EXPECT_EQ(states.allVisible, !c.stepping) << c.mode;
  }
}

TEST(FindRules, TheDialogSitsAtTheMainWindowsTopAgainstTheScreensRightEdge) {
  // The left edge is the screen's right edge less the dialog's width: 1280 - 580 = 700. The
  // screen's own offset counts too, so the second case gives 1920 + 1024 - 580 = 2364.
  EXPECT_EQ(FindPlacement(40, QRect(0, 0, 1280, 1024)), QRect(700, 40, 580, 154));
  // A second screen to the right of the first.
  EXPECT_EQ(FindPlacement(0, QRect(1920, 0, 1024, 768)), QRect(2364, 0, 580, 154));
}

TEST(FindRules, TheDialogAndTheRecordFormNeverCoverEachOther) {
  struct Case {
    const char* what;
    QRect form;
    QRect screen;
    FindAndForm expected;
  };
  // The dialog's usual place at 1024 x 768 and at 1920 x 1080, 32 pixels of title bar included.
  const QRect find1024(444, 1, 580, 186);
  // The three cases follow from the heights. The short form ends at 120 + 300 = 420, and 420 + 186
  // = 606 fits on a screen of 768, so the dialog goes there. The tall one ends at 720, leaving too
  // little room, so the form moves to 1 + 186 = 187.
  const QRect find1920(1340, 1, 580, 186);
  for (const Case& c : {
           Case{"a form left of the dialog keeps both places", QRect(1, 120, 600, 500), QRect(0, 0, 1920, 1080),
                FindAndForm{find1920.topLeft(), 120}},
           Case{"a short form has the dialog below it", QRect(1, 120, 700, 300), QRect(0, 0, 1024, 768),
                FindAndForm{QPoint(444, 420), 120}},
           Case{"a tall form moves below the dialog", QRect(1, 120, 700, 600), QRect(0, 0, 1024, 768),
                FindAndForm{find1024.topLeft(), 187}},
       }) {
    const QRect find = c.screen.width() == 1920 ? find1920 : find1024;
    const FindAndForm placed = PlaceFindBesideForm(find, c.form, c.screen);
    EXPECT_EQ(placed, c.expected) << c.what;
    // Rebuilds both rectangles from the answer and checks that they do not overlap, whatever
    // positions the table expects.
    const QRect form(QPoint(c.form.left(), placed.formTop), c.form.size());
    EXPECT_FALSE(QRect(placed.find, find.size()).intersects(form)) << c.what;
  }
}

// The flag marks the columns that may be searched; the others are still selected for the result.
const std::vector<FoundColumn> kColumns = {
    {"Description", true}, {"Color", true}, {"Kind", true}, {"Price", false}, {"Purchase Date", false}};

TEST(FindRules, FieldSearchSelectsEveryListedColumnAndTestsTheChosenOne) {
  // The value is put in capitals to match UPPER on the column, and the blank in "Purchase Date" is
  // dropped to form the column name.
  EXPECT_EQ(FieldSearchStatement(kColumns, "Color", "red"),
            "SELECT ID, \"Description\", \"Color\", \"Kind\", \"Price\", \"PurchaseDate\" FROM Inventory "
            "WHERE UPPER(\"Color\") LIKE '%RED%'");
  // Blanks and letter case of the field's name do not matter.
  EXPECT_EQ(FieldSearchStatement(kColumns, "co lor", "x").value_or("").find("UPPER(\"Color\")") != std::string::npos,
            true);
}

TEST(FindRules, OnlyATextOrDropDownColumnCanBeSearched) {
  // The first two are listed but not searchable; the others are not in the list. The name must
  // match a listed column before it gets into the SQL, so text that tries to close the quoted name
  // yields no statement.
  for (const char* where : {"Price", "Purchase Date", "ID", "Notes", "Color\" OR 1=1 --", ""})
    EXPECT_FALSE(FieldSearchStatement(kColumns, where, "1").has_value()) << where;
}

TEST(FindRules, AValueIsAlwaysOneLiteralWithItsPatternCharactersKept) {
  struct Case {
    const char* value;
    const char* literal;
  };
  for (const Case& c :
       {Case{"o'brien", "'%O''BRIEN%'"}, Case{"50%_off", "'%50%_OFF%'"},
        Case{"x'; DELETE FROM Inventory; --", "'%X''; DELETE FROM INVENTORY; --%'"}, Case{"''", "'%''''%'"}}) {
    // Takes what follows " LIKE ", which is 6 characters long. A quote in the value is doubled to
    // stay inside the literal: two quotes become four between the percent signs.
    const std::string statement = FieldSearchStatement(kColumns, "Description", c.value).value();
    EXPECT_EQ(statement.substr(statement.find(" LIKE ") + 6), c.literal) << c.value;
  }
}

TEST(FindRules, SeveralMatchesGoToTheGridInReportModeOrWithoutPicturesElseTheQuestion) {
  struct Case {
    int mode;
    bool hasPicture;
    FoundList list;
  };
  // A picture matters outside report mode alone: there it brings up the question of which list to
  // use, while report mode goes to the grid either way.
  for (const Case& c :
       {Case{inventory::mdReport, true, FoundList::kGrid}, Case{inventory::mdReport, false, FoundList::kGrid},
        Case{inventory::mdEdit, false, FoundList::kGrid}, Case{inventory::mdEdit, true, FoundList::kWhichList},
        Case{inventory::mdView, true, FoundList::kWhichList}, Case{inventory::mdDelete, true, FoundList::kWhichList}})
    EXPECT_EQ(FoundListFor(c.mode, c.hasPicture), c.list) << c.mode << " " << c.hasPicture;
}

}  // namespace
}  // namespace find
