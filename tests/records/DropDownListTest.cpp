// Drop-down elements and their list tables through the record form: the list each offers, the
// "Add To List?" question for a typed entry, and a list emptied in the editor.
#include <filesystem>

#include "platform/PathResolver.h"
#include "tests/records/ListFixture.h"

namespace records::testing {
namespace {

using DropDownList = ListFixture;

TEST_F(DropDownList, EachElementOffersItsListTableNamedWithoutBlanks) {
  EXPECT_TRUE(std::filesystem::exists(platform::JoinPath(Form().InventoryFolder(), "ShelfRow.FF2")));
  EXPECT_EQ(Element("Shelf Row").Items(), (QStringList{"Top", "Middle", "Bottom"}));
  EXPECT_EQ(Element("Days").Items(), kDays);
  EXPECT_EQ(Element("Years").Items(), YearsFrom2003());
}

// Typed into Days in Add mode, then the focus moves on to the text field.
TEST_F(DropDownList, ATypedEntryNotInTheListIsAddedOnlyWhenThePersonAgrees) {
  struct Case {
    const char* typed;
    bool asks;
    bool answer;
    QStringList rows;
  };
  const Case cases[] = {
      {"monday ", false, false, kDays},
      {"Mon", true, false, kDays},
      {"Mon", true, true, kDays + QStringList{"Mon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.answer ? " yes" : " no"));
    messages->Clear();
    StartAdding();
    if (c.asks) messages->QueueAnswer(c.answer);
    TInventoryComboBox& days = Element("Days");
    days.setFocus(Qt::TabFocusReason);
    days.setEditText(c.typed);
    Find<TInventoryTextField>("Note").setFocus(Qt::TabFocusReason);
    ASSERT_EQ(messages->QuestionsAsked().size(), c.asks ? 1u : 0u);
    if (c.asks) {
      EXPECT_EQ(messages->QuestionsAsked()[0].title, "Add To List?");
      EXPECT_EQ(messages->QuestionsAsked()[0].text,
                QString("\"") + c.typed + "\" is not currently in this list.\n\nDo Wish to add it?");
    }
    // Yes appends after the existing rows; the element offers it at once. No keeps the text.
    EXPECT_EQ(Rows("Days"), c.rows);
    EXPECT_EQ(days.Items(), c.rows);
    EXPECT_EQ(days.currentText(), c.typed);
    ClickCancel();
  }
}

TEST_F(DropDownList, AnEmptiedListSavedLeavesNoRowsAndNoChoicesAfterReopening) {
  OpenEditor("Days.FF2");
  for (int i = 0; i < kDays.size(); ++i) {
    ClickRow(Editor().lbList(), 0);
    ClickEditor("btnDelete");
  }
  EXPECT_EQ(Editor().lbList().count(), 0);
  ClickEditor("btnSave");
  EXPECT_EQ(Rows("Days"), QStringList{});
  QTest::mouseClick(&Picker().CancelButton(), Qt::LeftButton);

  ASSERT_TRUE(Form().OpenInventory(kLists, mdEdit));
  EXPECT_TRUE(Element("Days").Items().isEmpty());
  EXPECT_EQ(Element("Years").Items(), YearsFrom2003());
}

}  // namespace
}  // namespace records::testing
