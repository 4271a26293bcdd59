/*
 * Checks the exact text an export writes, and that it can be imported again without loss. The
 * fixture makes an inventory, Import fills it from text and Export returns the result as a string.
 * Comma-separated lines end in CR LF, tab-separated ones in LF alone.
 */
#include <gtest/gtest.h>

#include "tests/imaging/ImageFixtures.h"
#include "tests/transfer/InventoryFixture.h"
#include "transfer/InventoryExport.h"

namespace transfer::testing {
namespace {

class InventoryExportTest : public InventoryFixture {};

TEST_F(InventoryExportTest, AnEmptyInventoryGivesItsHeaderAndAPictureLessOneNoPicturesColumn) {
  EXPECT_EQ(Export(MakeInventory("Coins")), "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n");
  EXPECT_EQ(Export(MakeInventory("Plain", {{inventory::ekMemo, "Long Notes"}, {inventory::ekText, "Name", 5}})),
            "ID,Long Notes,Name\r\n");
}

TEST_F(InventoryExportTest, TabSeparatedValuesQuoteOnlyWhatHoldsATabAQuoteOrALineBreak) {
  const std::string folder = MakeInventory("Plain", {{inventory::ekMemo, "Notes"}, {inventory::ekText, "Name", 9}});
  Import(folder, "Notes,Name\n\"a\tb\",\"c,d\"\n\"e\nf\",\xC3\xA9t\xC3\xA9\n");
  // "c,d" needed quotes in the comma-separated input but loses them here, where a comma separates
  // nothing.
  EXPECT_EQ(Export(folder, '\t'), "ID\tNotes\tName\n1\t\"a\tb\"\tc,d\n2\t\"e\nf\"\t\xC3\xA9t\xC3\xA9\n");
}

TEST_F(InventoryExportTest, AnExportImportedIntoANewInventoryOfTheSameDesignGivesTheSameRecordsListsAndAnswers) {
  const std::string original = MakeInventory("Coins");
  root.Write("pictures/a.jpg", fixtures::MakeJpeg(fixtures::Blocks(40, 30, 4, 3, 5).ToRgb()));
  root.Write("pictures/b.gif", fixtures::MakeGif(fixtures::Blocks(12, 12, 2, 2, 4)));
  ImportOptions withPictures;
  withPictures.picturesFrom = root.Path() + "/pictures";
  Import(original,
         "Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\n"
         "A-1,12.50,3,2024-02-29,13:05:09,\"brass, \"\"old\"\"\nbutton\",A1,Jan,a.jpg;b.gif\n"
         "\xC3\xA9tain,0.05,0,1925-01-01,00:00:00,,B2,Smarch,\n"
         ",999999.99,999999,9999-12-31,23:59:59,\"tin\r\ncan\",A1,,b.gif\n",
         withPictures);
  // A second import brings record 4, so the index of the original grew in two steps while the
  // copy's is made in one.
  Import(original, "Notes\nlater brass\n");
  const std::string exported = Export(original);

  const std::string copy = MakeInventory("Coins Again");
  ImportOptions fromOriginal;
  // The exported Pictures column names the files as stored, so they must be taken from the
  // original's Images folder.
  fromOriginal.picturesFrom = original + "/Images";
  Import(copy, exported, fromOriginal);

  EXPECT_EQ(Export(copy), exported);
  // The copy starts empty and gives the same IDs, and picture files are named after IDs, so names
  // and contents must agree.
  EXPECT_EQ(Changes(Snapshot(original + "/Images"), Snapshot(copy + "/Images")), std::vector<std::string>{});
  for (const char* list : {"Shelf Row", "Month"}) EXPECT_EQ(ListItems(copy, list), ListItems(original, list)) << list;
  for (const char* words : {"brass", "old", "tin", "\xE9tain", "A1", "smarch", "brass or can", "b*"})
    EXPECT_EQ(Search(copy, words), Search(original, words)) << words;
  // Pins a real result, as two searches that both found nothing would also be equal.
  EXPECT_EQ(Search(copy, "brass"), (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace transfer::testing
