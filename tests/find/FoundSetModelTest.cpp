#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "find/FoundSetModel.h"
#include "inventory/ElementKind.h"
#include "tests/support/LocalDatabase.h"

namespace find {
namespace {

// An Inventory table of `kRows` records, ID i named "Item i" priced i + 0.5, in ID order.
class FoundSetModelTest : public ::testing::Test, protected testsupport::LocalDatabase {
 protected:
  static constexpr int kRows = 250;

  FoundSetModelTest() : LocalDatabase("Found") {
    ff::TffDataDictionary inventory(8192);
    inventory.AddField("ID", "Record ID", ff::fftInt32, 0, 0, true);
    inventory.AddField("Name", "", ff::fftNullAnsiStr, 20, 0, false);
    inventory.AddField("Price", "", ff::fftCurrency, 10, 2, false);
    inventory.AddIndex("ID", "Record ID", 0, 1, {0}, {}, true, true, true);
    ff::Ffdbbase::Check(database.CreateTable(true, "Inventory", inventory));
    table.SetDatabaseName("dbFound");
    table.SetSessionName("sFound");
    table.SetTableName("Inventory");
    table.SetIndexName("ID");
    table.Open();
    for (int id = 1; id <= kRows; ++id) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(id);
      table.FieldByName("Name").SetAsString("Item " + std::to_string(id));
      table.FieldByName("Price").SetAsCurrency(id + 0.5);
      table.Post();
    }
  }

  static QString Expected(int row, int column) {
    const int id = row + 1;
    switch (column) {
      case 0:
        return QString::number(id);
      case 1:
        return QStringLiteral("Item %1").arg(id);
      default:
        return QString::number(id + 0.5, 'f', 2);
    }
  }

  ff::TffTable table;
};

TEST_F(FoundSetModelTest, EveryRowIsAnnouncedSoTheLastRowIsTheFoundSetsOwn) {
  FoundSetModel model(table, {{"Price", inventory::ekMoney}});
  EXPECT_EQ(model.TotalRows(), kRows);
  EXPECT_EQ(model.rowCount(), kRows);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(model.headerData(4, Qt::Vertical, Qt::DisplayRole).toInt(), 5);
  EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);  // a table has no child rows
}

TEST_F(FoundSetModelTest, EveryCellReadsItsOwnRowWhateverOrderTheViewAsksIn) {
  FoundSetModel model(table, {{"Price", inventory::ekMoney}});
  // Forward steps, a far jump back, a jump to the end and back to the start, the same row twice.
  for (int row : {0, 1, 2, 150, 3, 249, 248, 0, 120, 120, 60, 199}) {
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(model.data(model.index(row, column), Qt::DisplayRole).toString(), Expected(row, column))
          << "row " << row << " column " << column;
    EXPECT_EQ(model.RecordID(row), row + 1);
  }
  // Someone else moving the cursor is not taken for the model's own position.
  table.First();
  table.MoveBy(40);
  model.CursorMoved();
  EXPECT_EQ(model.data(model.index(10, 1), Qt::DisplayRole).toString(), Expected(10, 1));
}

TEST_F(FoundSetModelTest, TheLastPageIsReadBackFromTheEndNotStepsFromTheFirstRow) {
  FoundSetModel model(table);
  EXPECT_EQ(model.RecordID(0), 1);
  int moves = 0;
  table.AfterScroll = [&moves](ff::TDataSet&) { ++moves; };
  // A page as a view paints it after a jump to the end: its first row, then down to the last.
  for (int row = kRows - 10; row < kRows; ++row) EXPECT_EQ(model.RecordID(row), row + 1) << row;
  EXPECT_LE(moves, 20) << "the cursor walked from the first row";
  moves = 0;
  for (int row = kRows - 1; row >= kRows - 10; --row) EXPECT_EQ(model.RecordID(row), row + 1) << row;
  EXPECT_LE(moves, 10);
  table.AfterScroll = nullptr;
}

TEST_F(FoundSetModelTest, AmountsLineUpOnTheRightAndTextOnTheLeft) {
  FoundSetModel model(table, {{"Price", inventory::ekMoney}});
  const auto alignment = [&](int column) {
    return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(alignment(2), Qt::AlignRight);
  EXPECT_EQ(alignment(1), Qt::AlignLeft);
}

TEST_F(FoundSetModelTest, RowsOutsideTheSetReadAsNothing) {
  FoundSetModel model(table);
  EXPECT_FALSE(model.data(model.index(kRows, 0), Qt::DisplayRole).isValid());
  EXPECT_EQ(model.RecordID(-1), 0);
  EXPECT_EQ(model.RecordID(kRows), 0);
  // Before any far jump, the last row still reads right.
  EXPECT_EQ(model.RecordID(kRows - 1), kRows);
}

TEST_F(FoundSetModelTest, AnEmptyFoundSetHasNoRowsToFetch) {
  table.Close();
  table.EmptyTable();
  FoundSetModel model(table);
  EXPECT_EQ(model.TotalRows(), 0);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.RecordID(0), 0);
}

}  // namespace
}  // namespace find
