/*
 * Checks how the header row of a record file is matched to the elements of an inventory.
 * Definition rows become RecordColumns, and a ColumnBinding built from header cells then answers,
 * for each cell position, with a record column's index or a special value. A header that cannot be
 * matched throws ImportRefused from the constructor.
 */
#include <gtest/gtest.h>

#include "inventory/ElementKind.h"
#include "transfer/ColumnBinding.h"
#include "transfer/ImportRefused.h"

namespace transfer {
namespace {

inventory::DefinitionRows Rows() {
  using inventory::DefinitionRow;
  // Label, picture and button rows give no record column, so the indexes are Serial No 0, Price 1
  // and Pictures 2.
  return {
      DefinitionRow{inventory::ekLabel, "Serial No", 0, 0, 0, 0, 0, 1},
      DefinitionRow{inventory::ekText, "Serial No", 20, 0, 0, 0, 0, 1},
      DefinitionRow{inventory::ekMoney, "Price", 9, 0, 0, 0, 0, 3},
      DefinitionRow{inventory::ekPicture, "Photo", 0, 0, 0, 0, 0, 5},
      DefinitionRow{inventory::ekPictureMenu, "Photo", 0, 0, 0, 0, 0, 5},
      // An element may be named like the file's own Pictures column.
      DefinitionRow{inventory::ekText, "Pictures", 10, 0, 0, 0, 0, 7},
      DefinitionRow{inventory::ekButton, "Save", 0, 0, 0, 0, 0, 8},
  };
}

TEST(ColumnBinding, MatchesHeadersWithoutRegardToLetterCaseOrBlanks) {
  const RecordColumns columns(Rows());
  const ColumnBinding binding({" serial  NO ", "id", "PRICE", ""}, 1, columns);
  EXPECT_EQ(binding.TargetOf(0), 0);
  EXPECT_EQ(binding.TargetOf(1), ColumnBinding::kIgnored);
  // The third cell goes to column 1: TargetOf takes a position in the file and returns an index
  // among the record columns.
  EXPECT_EQ(binding.TargetOf(2), 1);
  EXPECT_EQ(binding.TargetOf(3), ColumnBinding::kUnnamed);
  EXPECT_FALSE(binding.PicturesCell());
}

TEST(ColumnBinding, TheElementNamedPicturesComesFirstThenTheFilesPicturesColumn) {
  const RecordColumns columns(Rows());
  const ColumnBinding binding({"Pictures", "Serial No", "pictures"}, 1, columns);
  EXPECT_EQ(binding.TargetOf(0), 2);
  EXPECT_EQ(binding.TargetOf(2), ColumnBinding::kPictures);
  // This is the cell's position in the header, not a column index.
  EXPECT_EQ(binding.PicturesCell(), 2u);
}

TEST(ColumnBinding, RefusesUnknownAndRepeatedColumnsNamingTheLineAndTheCell) {
  const RecordColumns columns(Rows());
  struct Case {
    std::vector<std::string> header;
    // ID is passed over only once, so a second one counts as an unknown name. "Pictures" can be
    // taken twice, by the element and by the file's own column, and the third is refused.
    std::string message;
  } cases[] = {
      {{"Serial No", "Colour"}, "Line 3, column 2: \"Colour\" is not the name of an element of the inventory."},
      {{"Serial No", "SerialNo"},
       "Line 3, column 2: \"SerialNo\" names an element that an earlier column already fills."},
      {{"ID", "id"}, "Line 3, column 2: \"id\" is not the name of an element of the inventory."},
      {{"Pictures", "Pictures", "Pictures"},
       "Line 3, column 3: \"Pictures\" names an element that an earlier column already fills."},
      {{"Pri\xC4\x8D"
        "e"},
       "Line 3, column 1: \"Pri\xC4\x8D"
       "e\" holds the character U+010D, which the tables cannot store."},
  };
  for (const Case& c : cases) {
    try {
      // The 3 is the header's line number, which the messages repeat.
      ColumnBinding binding(c.header, 3, columns);
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const ImportRefused& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace transfer
