/*
 * Checks how the definition rows of a design become tables: the definition table itself, the
 * record table, the images table and the drop-down lists. Write stores rows the way a save does,
 * and BuildInventoryTable then derives the other tables from what was stored. The tests open the
 * results and read their dictionaries to compare fields and indexes. The fixture's tables and
 * query are shared with the definition object, so a test that opens one of them changes what that
 * object works on. Failures come back as empty optionals or false, with their texts in the message
 * recorder.
 */
#include <gtest/gtest.h>

#include "engine/client/TffQuery.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryDefinition.h"
#include "inventory/InventoryTableLayouts.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/RecordedMessages.h"

namespace inventory {
namespace {

// A folder with the definition table, the label query and the list table over it.
struct DefinitionFixture : ::testing::Test {
  DefinitionFixture() {
    // Tables and the query are different types, so they are reached through their common base. All
    // of them must belong to the test database before the definition object uses them.
    for (ff::TffDataSet* dataset : std::initializer_list<ff::TffDataSet*>{&defTable, &listTable, &query})
      db.Attach(*dataset);
    defTable.SetTableName(kDefinitionTable);
  }

  // Writes rows as a save does: a fresh table, then one row each in the given order.
  void Write(const DefinitionRows& rows, const std::vector<std::vector<std::string>>& lists = {}) {
    // The order counts: the table has to exist before it is opened, and be open before it is
    // emptied and filled. Closing it at the end leaves it free to be selected and opened again by
    // the tests.
    definition.CreateDefinitionTable();
    definition.OpenDefinitionTable();
    definition.EmptyDefinitionTable();
    // lists may be shorter than rows. A row without a partner gets no items, so tests without
    // drop-downs can leave the argument out.
    for (size_t i = 0; i < rows.size(); ++i)
      definition.WriteDefinitionRow(rows[i], i < lists.size() ? lists[i] : std::vector<std::string>{});
    definition.CloseDefinitionTable();
  }

  // The reference leads into the open table's dictionary, so use it only while that table stays
  // open on the same name.
  const ff::TffDataDictionary& OpenDictionary(ff::TffTable& table, const std::string& name) {
    table.Close();
    table.SetTableName(name);
    // An index chosen for the table opened before, such as TabOrder, need not exist in this one,
    // and opening with an unknown index name fails.
    table.SetIndexName("");
    table.Open();
    return *table.Dictionary();
  }

  std::vector<std::string> ListRows(const std::string& name) {
    // Uses a table of its own, so that reading a list does not disturb listTable, which the
    // definition object works with. With no index set, rows come in stored order.
    ff::TffTable table;
    db.Attach(table);
    OpenDictionary(table, name);
    std::vector<std::string> items;
    for (table.First(); !table.Eof(); table.Next()) items.push_back(table.FieldByName("Item").AsString());
    return items;
  }

  testsupport::LocalDatabase db{"Def"};
  ff::TffTable defTable;
  ff::TffTable listTable;
  ff::TffQuery query;
  testsupport::RecordedMessages messages;
  // Declared last because it is built from the members above. It is also destroyed first, while
  // they still exist.
  InventoryDefinition definition{db.database, defTable, query, listTable, messages};
};

// Width and height are fixed at 100 and 24, since the tests turn on type, name, length and tab
// order.
DefinitionRow Row(int type, const std::string& name, int length, int tabOrder, int x = 8, int y = 8) {
  return {type, name, length, x, y, 100, 24, tabOrder};
}

TEST_F(DefinitionFixture, DefinitionTableHasItsFixedLayout) {
  // No rows are needed: the layout is there as soon as the table is created.
  Write({});
  const ff::TffDataDictionary& dict = OpenDictionary(defTable, kDefinitionTable);
  struct Expected {
    const char* name;
    const char* description;
    ff::TffFieldType type;
  } expected[] = {
      {"Type", "Field Type", ff::fftInt32},
      {"Name", "Field Name,Label Caption", ff::fftNullAnsiStr},
      {"Length", "Field Length", ff::fftInt32},
      {"XLoc", "X coord upper left of field", ff::fftInt32},
      {"YLoc", "Y coord upper left of field", ff::fftInt32},
      {"Width", "Width of Field in pixels", ff::fftInt32},
      {"Height", "Height of Field in pixels", ff::fftInt32},
      {"TabOrder", "TabOrder of Field", ff::fftInt32},
  };
  ASSERT_EQ(dict.FieldCount(), 8);
  EXPECT_EQ(dict.BlockSize(), 8192);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(dict.Field(i).name, expected[i].name);
    EXPECT_EQ(dict.Field(i).description, expected[i].description);
    EXPECT_EQ(dict.Field(i).type, expected[i].type);
    EXPECT_TRUE(dict.Field(i).required);
  }
  EXPECT_EQ(dict.Field(1).units, 30);
  const int index = dict.GetIndexFromName("TabOrder");
  ASSERT_GE(index, 0);
  EXPECT_EQ(dict.Index(index).description, "Tab Order");
  // Fields count from 0, so 7 is TabOrder, the last of the eight.
  EXPECT_EQ(dict.Index(index).fields, std::vector<int32_t>{7});
  // Duplicates must be allowed because a label shares the tab order of its element. A unique index
  // would refuse the second of the two rows.
  EXPECT_TRUE(dict.Index(index).allowDuplicates);
  EXPECT_TRUE(dict.Index(index).ascending);
  EXPECT_TRUE(dict.Index(index).caseInsensitive);
}

TEST_F(DefinitionFixture, RowsComeBackInTabOrderAndLabelsByTheirElementsTabOrder) {
  // Written out of order on purpose: the tab orders 4, 1, 1, -1, 3, 3, 5 must come back as -1, 1,
  // 1, 3, 3, 4, 5.
  const DefinitionRows written = {
      Row(ekButton, "Save", 0, 4),       Row(ekLabel, "Serial No", 0, 1), Row(ekText, "Serial No", 20, 1),
      Row(ekLabel, "Loose note", 0, -1), Row(ekLabel, "Price", 0, 3),     Row(ekMoney, "Price", 9, 3),
      Row(ekButton, "Cancel", 0, 5),
  };
  Write(written);
  definition.SelectDefinitionFile("InventoryDef.FF2");
  const std::optional<DefinitionRows> rows = definition.ReadDefinition();
  ASSERT_TRUE(rows);
  std::vector<int> orders;
  for (const DefinitionRow& row : *rows) orders.push_back(row.tabOrder);
  // Only the tab orders are compared, because a label and its element have the same key and
  // nothing fixes which comes first. Size and one whole row are checked separately.
  EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
  EXPECT_EQ(rows->size(), written.size());
  EXPECT_NE(std::find(rows->begin(), rows->end(), written[2]), rows->end());

  // Two rows have tab order 3, the Price label and the Price money element. Only the label may
  // come back.
  const std::optional<DefinitionRows> labels = definition.FindLabels(3);
  ASSERT_TRUE(labels);
  ASSERT_EQ(labels->size(), 1u);
  EXPECT_EQ(labels->front(), written[4]);
  // -1 is the tab order of a label that goes with no element, here the loose note.
  const std::optional<DefinitionRows> free = definition.FindLabels(-1);
  ASSERT_TRUE(free);
  ASSERT_EQ(free->size(), 1u);
  EXPECT_EQ(free->front().name, "Loose note");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DefinitionFixture, AMissingDefinitionGivesBothMessagesAndTheLabelQueryItsOwn) {
  definition.SelectDefinitionFile("InventoryDef.FF2");
  // Nothing was written, so the table does not exist. The result is an empty optional, which
  // callers can tell from a definition without rows.
  EXPECT_FALSE(definition.FindLabels(-1));
  EXPECT_FALSE(definition.ReadDefinition());
  // The first text comes from FindLabels, the other two from the single ReadDefinition call, in
  // this order.
  EXPECT_EQ(messages.shown,
            (std::vector<std::string>{"Query Error Finding Labels.", "Error, Cannot open Inventory Definition table.",
                                      "Error Opening Inventory definition table."}));
}

TEST_F(DefinitionFixture, RecordTableFollowsTheRowsInTabOrder) {
  // Nine rows give eight columns: the label and the button add none, and ID is put in front. Notes
  // is written first, but its tab order of 6 places it after BoughtOn.
  Write({
      Row(ekMemo, "Notes", 0, 6),
      Row(ekMoney, "Price", 9, 3),
      Row(ekText, "Serial No", 20, 1),
      Row(ekLabel, "Serial No", 0, 1),
      Row(ekQuantity, "Count", 6, 4),
      Row(ekDate, "Bought On", 0, 5),
      Row(ekDropDown, "Colour", 12, 7),
      Row(ekTime, "At", 0, 8),
      Row(ekButton, "Save", 0, 9),
  });
  ASSERT_TRUE(definition.BuildInventoryTable());
  ff::TffTable inventory;
  db.Attach(inventory);
  const ff::TffDataDictionary& dict = OpenDictionary(inventory, kInventoryTable);
  struct Expected {
    const char* name;
    ff::TffFieldType type;
    int units;
    int decimals;
  } expected[] = {
      {"ID", ff::fftInt32, 0, 0},
      {"SerialNo", ff::fftNullAnsiStr, 20, 0},
      {"Price", ff::fftCurrency, 9, 2},
      {"Count", ff::fftInt32, 6, 0},
      {"BoughtOn", ff::fftDateTime, 0, 0},
      {"Notes", ff::fftBLOBMemo, 0, 0},
      {"Colour", ff::fftNullAnsiStr, 12, 0},
      {"At", ff::fftDateTime, 0, 0},
  };
  ASSERT_EQ(dict.FieldCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < dict.FieldCount(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(dict.Field(i).name, expected[i].name);
    EXPECT_EQ(dict.Field(i).type, expected[i].type);
    EXPECT_EQ(dict.Field(i).units, expected[i].units);
    EXPECT_EQ(dict.Field(i).decimals, expected[i].decimals);
    // Only ID must be filled, so a record can be stored with its other fields left empty.
    EXPECT_EQ(dict.Field(i).required, i == 0);
  }
  EXPECT_EQ(dict.Field(0).description, "Record ID");
  const int index = dict.GetIndexFromName("ID");
  ASSERT_GE(index, 0);
  EXPECT_EQ(dict.Index(index).description, "Record ID");
  // None of the rows is a picture, so no images table may appear.
  EXPECT_FALSE(db.database.TableExists(kImagesTable));
}

TEST_F(DefinitionFixture, APictureGivesTheImagesTableAndNoColumn) {
  Write({Row(ekPicture, "Photo", 0, 2), Row(ekPictureMenu, "Photo", 0, 2), Row(ekText, "Name", 30, 3)});
  ASSERT_TRUE(definition.BuildInventoryTable());
  ff::TffTable inventory;
  db.Attach(inventory);
  // ID and Name: the picture and its menu share a name and a tab order, and neither becomes a
  // column.
  EXPECT_EQ(OpenDictionary(inventory, kInventoryTable).FieldCount(), 2);
  ff::TffTable images;
  db.Attach(images);
  const ff::TffDataDictionary& dict = OpenDictionary(images, kImagesTable);
  ASSERT_EQ(dict.FieldCount(), 4);
  EXPECT_EQ(dict.Field(2).name, "GraphicType");
  EXPECT_EQ(dict.Field(2).units, 4);
  EXPECT_EQ(dict.Field(3).type, ff::fftBLOBGraphic);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(dict.Field(i).required);
  const int byRecord = dict.GetIndexFromName("ImageID");
  ASSERT_GE(byRecord, 0);
  // This index spans the first two fields together, so an entry is found by the pair. The InvID
  // index checked next is a separate one.
  EXPECT_EQ(dict.Index(byRecord).fields, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(dict.Index(dict.GetIndexFromName("InvID")).description, "Inventory Record ID");
}

TEST_F(DefinitionFixture, DropDownRowsWriteTheirListTablesWithTheItemsInOrder) {
  const std::vector<std::string> months = {"Jan",  "Feb", "Mar",  "April", "May", "June",
                                           "July", "Aug", "Sept", "Oct",   "Nov", "Dec"};
  // The table name is the row's name without its blanks, so "Months List 3" becomes MonthsList3. A
  // list without items still gets its table.
  Write({Row(ekDropDown, "Months List 3", 30, 2), Row(ekDropDown, "Empty One", 30, 3)}, {months, {}});
  // Calendar order is not alphabetical: sorted by the Item index, April would come first. Equality
  // therefore shows that the items were stored in the order given.
  EXPECT_EQ(ListRows("MonthsList3"), months);
  EXPECT_TRUE(ListRows("EmptyOne").empty());
  ff::TffTable list;
  db.Attach(list);
  const ff::TffDataDictionary& dict = OpenDictionary(list, "MonthsList3");
  // The width of an item is the length given in the drop-down's row, 30.
  EXPECT_EQ(dict.Field(0).units, 30);
  EXPECT_TRUE(dict.Field(0).required);
  EXPECT_EQ(dict.Index(dict.GetIndexFromName("Item")).description, "Item Name");
}

TEST_F(DefinitionFixture, ListItemsAreReadAndAppendedInStoredOrder) {
  ASSERT_TRUE(definition.Lists().CreateListTable("Colour", 10, {"red", "Blue"}));
  ASSERT_TRUE(definition.Lists().AppendItem("Colour", "amber"));
  // Sorting with or without regard to case would move "red" off the first place, so this order can
  // only be the stored one. The appended item comes last.
  EXPECT_EQ(definition.Lists().ReadItems("Colour"), (std::vector<std::string>{"red", "Blue", "amber"}));
  // A list that is missing gives an empty optional and one message, unlike a list that exists and
  // has no items.
  EXPECT_FALSE(definition.Lists().ReadItems("Missing"));
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Error, Cannot open List table."});
}

TEST_F(DefinitionFixture, AnItemTheListTableRefusesIsReportedAndTheListKeepsWhatItHad) {
  // A list table with a second required field, which an appended entry leaves empty: the table
  // refuses every entry.
  ff::TffDataDictionary layout = InventoryTableLayouts::List(10);
  layout.AddField("Rank", "", ff::fftInt32, 0, 0, true);
  // CreateTable returns a code. Check throws on a failure, so the test stops here instead of going
  // on without its table.
  ff::Ffdbbase::Check(db.database.CreateTable(true, "Colour", layout));
  EXPECT_FALSE(definition.Lists().AppendItem("Colour", "amber"));
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Error, \"amber\" was not added to the Colour list."});
  // An empty list, not an empty optional: the table can still be read after the refusal and has
  // gained no half-filled row.
  EXPECT_EQ(definition.Lists().ReadItems("Colour"), std::vector<std::string>{});
  EXPECT_FALSE(listTable.Active()) << "the list table is closed again";
}

}  // namespace
}  // namespace inventory
