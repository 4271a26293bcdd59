/*
 * Drives whole imports from text file to tables, word index, drop-down lists and picture files,
 * and checks what they leave behind. Most tests make an inventory, import into it with the fixture
 * and compare the export, searches or list items. Refusals and killed imports are judged by folder
 * snapshots taken before and after, as either must leave the records as they were. For the kills
 * the import runs in a forked child that ends itself at a chosen progress report.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "imaging/JpegCodec.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/transfer/InventoryFixture.h"
#include "transfer/ImportRefused.h"
#include "transfer/InventoryImport.h"

namespace transfer::testing {
namespace {

// The header an export gives for the EveryKind design, so these imports also show that exported
// columns are accepted.
const std::string kHeader = "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n";

class InventoryImportTest : public InventoryFixture {
 protected:
  // Runs an import in a child process that is killed at the moment chosen; true when it was. The
  // child works through its copy of our database objects: client objects are found by name, and
  // a second set of the same names would find the first.
  bool ImportKilled(const std::string& folder, const std::string& file, ImportOptions options, TransferStep killAt,
                    int64_t killAtRow) {
    // The parent's database is released at this point; the child connects for itself, and the two
    // share only the files on disk.
    const pid_t child = ::fork();
    if (child == 0) {
      // The import reports its progress from within its work, which lets the kill fall at a known
      // step and row.
      struct Killer : TransferProgress {
        TransferStep step;
        int64_t row;
        void Rows(TransferStep at, int64_t done, int64_t) override {
          // SIGKILL cannot be caught, so no destructor or rollback runs in the child. The row must
          // be one that is really reported: if the equality never holds, the import runs to its
          // end.
          if (at == step && done == row) ::raise(SIGKILL);
        }
      } killer;
      killer.step = killAt;
      killer.row = killAtRow;
      // A child that gets through leaves by _exit, which skips destructors and exit handlers. A
      // normal return would go on running tests in the child, and its fixture would delete the
      // parent's folder.
      if (data.ConnectInventoryFolder(folder)) InventoryImport(data, folder, messages).Run(file, options, &killer);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended in another way gives false, so a missed moment fails the test instead of
    // passing unnoticed.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
};

TEST_F(InventoryImportTest, AddsRowsWithTheNextIdsThatSearchesFindAtOnce) {
  const std::string folder = MakeInventory("Coins");
  // Both rows carry the ID 99, which would clash if it were used; they get 1 and 2.
  ImportSummary first = Import(folder, kHeader +
                                           "99,A-1,12.50,3,2024-02-29,13:05:09,brass button,A1,Jan,\r\n"
                                           "99,B-2,,,,,silver spoon,,,\r\n");
  EXPECT_EQ(first.records, 2);
  EXPECT_EQ(first.firstId, 1) << "the file's IDs are ignored";
  EXPECT_EQ(first.lastId, 2);
  EXPECT_TRUE(first.indexMade) << "a never indexed inventory gets its index first";
  // The second import must continue the numbering and add to the index made by the first.
  ImportSummary second = Import(folder, "Notes\nbrass bell\n");
  EXPECT_EQ(second.firstId, 3);
  EXPECT_FALSE(second.indexMade);
  // Finds a record of each import, 1 and 3, so the second has not replaced the first one's words.
  EXPECT_EQ(Search(folder, "brass"), (std::vector<int>{1, 3}));
  EXPECT_EQ(Search(folder, "spoon"), (std::vector<int>{2}));
  EXPECT_EQ(Search(folder, "A1"), (std::vector<int>{1})) << "drop-down values are indexed";
  EXPECT_EQ(Export(folder),
            "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n"
            "1,A-1,12.50,3,2024-02-29,13:05:09,brass button,A1,Jan,\r\n"
            "2,B-2,,,,,silver spoon,,,\r\n"
            "3,,,,,,brass bell,,,\r\n");
}

TEST_F(InventoryImportTest, ASpreadsheetsHeadersMatchInAnyLetterCaseWithOrWithoutBlanks) {
  const std::string folder = MakeInventory("Coins");
  // Columns in another order, some missing, blanks and case changed, an unused column at the end,
  // a byte order mark, and an empty last row as spreadsheets write them.
  Import(folder,
         "\xEF\xBB\xBF"
         "  NOTES ,serialno,PRICE,bought  on,shelfrow,\r\n"
         "first,S-1,7,2001-09-11,B,\r\n"
         ",,,,,\r\n");
  // The price "7" comes back as 7.00, and the row of empty cells gives no record 2.
  EXPECT_EQ(Export(folder),
            "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n"
            "1,S-1,7.00,,2001-09-11,,first,B,,\r\n");
}

TEST_F(InventoryImportTest, QuotedCommasQuotesAndLineBreaksComeThroughAsTheyWere) {
  const std::string folder = MakeInventory("Coins");
  // The note holds both CR LF and a lone LF, and each must come back as it was. Inside quotes a
  // doubled quote stands for one, so the first cell of the second record is "q" with its quotes.
  Import(folder,
         "Serial No,Notes\n"
         "\"a, b\",\"He said \"\"no\"\".\r\nThen left,\nfor good.\"\n"
         "\"\"\"q\"\"\",\"\"\n");
  EXPECT_EQ(Export(folder),
            "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n"
            "1,\"a, b\",,,,,\"He said \"\"no\"\".\r\nThen left,\nfor good.\",,,\r\n"
            "2,\"\"\"q\"\"\",,,,,,,,\r\n");
  EXPECT_EQ(Search(folder, "left"), (std::vector<int>{1}));
}

TEST_F(InventoryImportTest, CellsASpreadsheetWouldRunAsFormulasGoOutAsTextAndComeBackExactly) {
  const std::string folder = MakeInventory("Coins");
  // The export puts an apostrophe before text that starts with =, +, -, @, a tab or a return, and
  // the import takes it off again. To keep that exact, a stored '=x goes out as ''=x, while 'plain
  // needs no second apostrophe because no such character follows its own.
  Import(folder,
         "Notes\n"
         "=SUM(A1)\n+1\n-2\n@x\n''=x\n'plain\na=b\n"
         "\"\tafter a tab\"\n\"\rafter a return\"\n");
  const std::string exported = Export(folder);
  // value stored (the file's "''=x" is the value "'=x") -> the cell as written
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"},        {"-2", "'-2"}, {"@x", "'@x"},
      {"'=x", "''=x"},           {"'plain", "'plain"}, {"a=b", "a=b"}};
  // Notes is the seventh column, hence the six commas after the ID; the three behind it lead to
  // Shelf Row, Month and Pictures. Rows are numbered from 1, the cells from 0.
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_NE(exported.find("\r\n" + std::to_string(i + 1) + ",,,,,," + cells[i].second + ",,,\r\n"), std::string::npos)
        << cells[i].first << " in\n"
        << exported;
  // A tab needs no quotes in a comma-separated file, but a return does, as the next check shows.
  EXPECT_NE(exported.find(",'\tafter a tab,"), std::string::npos) << exported;
  EXPECT_NE(exported.find("\"'\rafter a return\""), std::string::npos) << exported;

  // Had an apostrophe been left on or taken off wrongly, the second export would differ from the
  // first.
  const std::string copy = MakeInventory("Copy");
  Import(copy, exported);
  EXPECT_EQ(Export(copy), exported);
}

TEST_F(InventoryImportTest, PicturesNamedWithoutAFolderToTakeThemFromAreCountedAsSkipped) {
  const std::string folder = MakeInventory("Coins");
  // Two names in the first row and one in the third make the 3 skipped pictures. The records are
  // added all the same.
  const ImportSummary summary = Import(folder, "Notes,Pictures\na,one.jpg;two.jpg\nb,\nc,three.jpg\n");
  EXPECT_EQ(summary.records, 3);
  EXPECT_EQ(summary.pictures, 0);
  EXPECT_EQ(summary.picturesSkipped, 3);
}

TEST_F(InventoryImportTest, TheWordIndexUpdateSwitchIsLeftAsTheCallerHadIt) {
  const std::string folder = MakeInventory("Coins");
  // Gives the inventory its index first, so that both rounds below import into an indexed one.
  Import(folder, "Notes\nfirst\n");
  // Both settings are tried, since an import that always left the switch on, or always off, would
  // pass one of them.
  for (const bool updating : {false, true}) {
    ASSERT_TRUE(data.ConnectInventoryFolder(folder));
    data.rbfftCurInventory.SetUpdatesEnabled(updating);
    // Run is called directly because the fixture's Import releases the database, and the switch
    // must be read while it is still connected.
    InventoryImport(data, folder, messages).Run(WriteFile("Notes\nsecond\n"), {});
    EXPECT_EQ(data.rbfftCurInventory.UpdatesEnabled(), updating);
    data.ReleaseDatabase();
  }
}

TEST_F(InventoryImportTest, AFolderGivenForTheFileIsNamed) {
  const std::string folder = MakeInventory("Coins");
  ASSERT_TRUE(data.ConnectInventoryFolder(folder));
  try {
    // The fixture's Import writes a file of its own, so a folder can only be passed to Run
    // directly.
    InventoryImport(data, folder, messages).Run(root.Path(), {});
    ADD_FAILURE() << "imported a folder";
  } catch (const ImportRefused& e) {
    EXPECT_EQ(std::string(e.what()), root.Path() + " is a folder, not a file of records.");
  }
  // Stands after the catch, so it is reached whether or not the import was refused.
  data.ReleaseDatabase();
}

TEST_F(InventoryImportTest, ADropDownValueNotInItsListIsAddedOnceAtTheEnd) {
  const std::string folder = MakeInventory("Coins");
  const ImportSummary summary = Import(folder,
                                       "Month,Shelf Row\n"
                                       "Jan,A1\n"
                                       " jan ,a1\n"  // already there, as the element compares
                                       "Smarch,B2\n"
                                       "SMARCH,\n");
  // The three new items are A1, Smarch and B2. Items compare without regard to letter case or
  // outer blanks, so " jan ", a1 and SMARCH add nothing, and neither does the empty cell.
  EXPECT_EQ(summary.listItems, 3);
  const std::vector<std::string> months = ListItems(folder, "Month");
  // The twelve months of the starting list and Smarch, in the spelling that came first.
  ASSERT_EQ(months.size(), 13u);
  EXPECT_EQ(months.front(), "Jan");
  EXPECT_EQ(months.back(), "Smarch");
  EXPECT_EQ(ListItems(folder, "Shelf Row"), (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(InventoryImportTest, EveryRefusalNamesItsPlaceAndLeavesTheInventoryAsItWas) {
  const std::string folder = MakeInventory("Coins");
  Import(folder, "Serial No\nkept\n");  // an indexed inventory with a record
  const std::string pictures = root.Path() + "/pictures";
  root.Write("pictures/one.jpg", fixtures::MakeJpeg(fixtures::Blocks(8, 8, 2, 2, 4).ToRgb()));
  // Taken after the first import, so the record and the word index are part of what must not
  // change.
  const auto before = Snapshot(folder);
  struct Case {
    std::string file;
    std::string message;
    // Set where the message depends on a folder to take pictures from; the other cases run without
    // one.
    bool withPictures = false;
  } cases[] = {
      {"", "The file " + root.Path() + "/files/records.csv is empty: it has no header row."},
      {"Serial No,Colour\nx,red\n", "Line 1, column 2: \"Colour\" is not the name of an element of the inventory."},
      {"Serial No,SERIAL NO\nx,y\n",
       "Line 1, column 2: \"SERIAL NO\" names an element that an earlier column already fills."},
      {"Serial No,Price\nok,1.00\nok,2\n\"too, far\",12,50\n", "Line 4 has 3 cells where the header has 2."},
      {"Serial No,Price\nok,1.00\nok,2\nlast,\"12,50\"\n",
       "Line 4, column \"Price\": \"12,50\" is not an amount of money from 0.00 to 999999.99."},
      {"Serial No\n123456789012345678901\n",
       "Line 2, column \"Serial No\": \"123456789012345678901\" is longer than the 20 characters the element holds."},
      {"Count\n3.5\n", "Line 2, column \"Count\": \"3.5\" is not a quantity from 0 to 999999."},
      {"Bought On\n2023-02-29\n", "Line 2, column \"Bought On\": \"2023-02-29\" is not a date (YYYY-MM-DD)."},
      {"At\n25:00\n", "Line 2, column \"At\": \"25:00\" is not a time of day (HH:MM:SS)."},
      {"Notes\n\"fine\nfine\"\n\xC5\x81\xC3\xB3\x64\xC5\xBA\n",
       "Line 4, column \"Notes\": \"\xC5\x81\xC3\xB3\x64\xC5\xBA\" holds the character U+0141, which the tables cannot "
       "store."},
      {"Notes\ncaf\xE9\n", "Line 2, column \"Notes\": \"caf\\xE9\" is not UTF-8 text (save the file as UTF-8)."},
      {"Month\n\"two\nlines\"\n",
       "Line 2, column \"Month\": \"two\\nlines\" holds a line break, which a one-line element cannot show."},
      {"Serial No\nok\n\"never closed\n", "Line 3: a quoted cell is never closed."},
      {"Serial No,\nok,stray\n", "Line 2, column \"\": \"stray\" stands in a column without a header."},
      {"Serial No,Pictures\nok,one.jpg\nok,missing.jpg\n",
       "Line 3, column \"Pictures\": \"missing.jpg\" is not a file in " + pictures + ".", true},
      {"Serial No,Pictures\nok,../one.jpg\n",
       "Line 2, column \"Pictures\": \"../one.jpg\" is not a file name (the Pictures column names files of the "
       "--pictures-from folder).",
       true},
      {"Serial No\nok\n", "The file has no Pictures column to take pictures from " + pictures + " for.", true},
  };
  // A missing folder is refused although the file itself names a picture properly.
  ImportOptions nowhere;
  nowhere.picturesFrom = pictures + "/missing";
  EXPECT_EQ(Refusal(folder, "Serial No,Pictures\nok,one.jpg\n", nowhere),
            "There is no folder " + pictures + "/missing to take pictures from.");
  // All cases run on the same inventory, one after another, so each refusal must also leave it fit
  // for the next import.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ImportOptions options;
    if (c.withPictures) options.picturesFrom = pictures;
    EXPECT_EQ(Refusal(folder, c.file, options), c.message);
  }
  // One comparison after all the cases is enough, since a change left by an earlier one would
  // still show here.
  EXPECT_EQ(Changes(before, Snapshot(folder)), std::vector<std::string>{});
  EXPECT_EQ(Export(folder),
            "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n1,kept,,,,,,,,\r\n");
}

TEST_F(InventoryImportTest, PicturesNeedAnInventoryWithAPictureElement) {
  const std::string folder = MakeInventory("Plain", {{inventory::ekText, "Name", 10}});
  ImportOptions options;
  options.picturesFrom = root.Path();
  // Asking for pictures is refused by the design alone: this file does not even have a Pictures
  // column.
  EXPECT_EQ(Refusal(folder, "Name\nx\n", options),
            "The inventory has no picture element to take pictures from " + root.Path() + " for.");
  // Without --pictures-from the column is ours and is passed over.
  EXPECT_EQ(Import(folder, "ID,Name,Pictures\n4,x,4_1.jpg\n").records, 1);
}

TEST_F(InventoryImportTest, PicturesAreBroughtAlongWithThumbnailsCopiesAndRowsInTheirOrder) {
  const std::string folder = MakeInventory("Coins");
  // The two pictures differ in shape, one wide and one tall, to show below that thumbnails have
  // one size for both.
  const std::string jpeg = fixtures::MakeJpeg(fixtures::Blocks(64, 32, 4, 2, 6).ToRgb());
  const std::string gif = fixtures::MakeGif(fixtures::Blocks(10, 40, 1, 4, 4));
  root.Write("pictures/Front.jpeg", jpeg);
  root.Write("pictures/back.GIF", gif);
  // These bytes are no picture at all: the import copies such a file unchanged and does not need
  // to read it.
  root.Write("pictures/scan.png", "not decoded here");
  // Stored as the record form stores it: the type cut to ".TIF", the copy named after it.
  root.Write("pictures/Page.TIFF", "a tiff page");
  ImportOptions options;
  options.picturesFrom = root.Path() + "/pictures";
  // The file says front.jpeg where the folder has Front.jpeg, and a blank follows the semicolon;
  // both must still find their files.
  const ImportSummary summary =
      Import(folder, "Serial No,Pictures\nA,front.jpeg; back.GIF\nB,\nC,scan.png;Page.TIFF\n", options);
  EXPECT_EQ(summary.pictures, 4);
  EXPECT_EQ(messages.shown.size(), 0u) << "a kind that is not decoded gets a plain thumbnail without a fuss";
  const auto files = Snapshot(folder + "/Images");
  // A stored name is the record's ID, the picture's number within the record and the file type.
  // Numbering starts again at 1 for each record, so C has 3_1 and 3_2, and B has no file. The type
  // keeps its letter case, as in .GIF, but .jpeg becomes .jpg.
  EXPECT_EQ(files,
            (std::map<std::string, std::string>{
                {"1_1.jpg", jpeg}, {"1_2.GIF", gif}, {"3_1.png", "not decoded here"}, {"3_2.TIF", "a tiff page"}}));
  EXPECT_EQ(Export(folder),
            "ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Month,Pictures\r\n"
            "1,A,,,,,,,,1_1.jpg;1_2.GIF\r\n"
            "2,B,,,,,,,,\r\n"
            "3,C,,,,,,,,3_1.png;3_2.TIF\r\n");

  ASSERT_TRUE(data.ConnectInventoryFolder(folder));
  // Reads the Images table directly, because the export shows the file names but not the
  // thumbnails.
  ff::TffTable images;
  // The table finds the fixture's open database and session by their names, which must be set
  // before Open.
  images.SetDatabaseName(data.ffdbInventory.DatabaseName());
  images.SetSessionName(data.ffsInventory.SessionName());
  images.SetTableName("Images");
  images.SetIndexName("ImageID");
  images.Open();
  int rows = 0;
  for (images.First(); !images.Eof(); images.Next(), ++rows) {
    // The thumbnail is JPEG data carried in a string, so its size must come from the string and
    // not from a terminating NUL.
    const std::string thumbnail = images.FieldByName("Thumbnail").AsString();
    imaging::DecodedPicture decoded;
    std::string error;
    ASSERT_TRUE(
        imaging::DecodeJpeg(reinterpret_cast<const uint8_t*>(thumbnail.data()), thumbnail.size(), decoded, error))
        << error;
    // Pictures of 64 by 32 and 10 by 40, and the two that are not decoded, all get a thumbnail of
    // 174 by 116.
    EXPECT_EQ(decoded.size.width, 174);
    EXPECT_EQ(decoded.size.height, 116);
  }
  // Without this count an empty table would pass, as the loop would check nothing.
  EXPECT_EQ(rows, 4);
  // The table uses the fixture's database, so it is closed before that is released.
  images.Close();
  data.ReleaseDatabase();
}

// Builds a file that touches records, words and lists at once. Row 8, for example, has i = 7 and
// reads "N7,lost 7,New0," when the word is "lost" and no picture is given: the shelf values repeat
// after New6. The same picture cell goes into each row.
std::string ManyRows(int count, const std::string& word, const std::string& pictures = "") {
  std::string text = "Serial No,Notes,Shelf Row,Pictures\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text.append("N").append(n).append(",").append(word).append(" ").append(n);
    text.append(",New").append(std::to_string(i % 7)).append(",").append(pictures).append("\n");
  }
  return text;
}

TEST_F(InventoryImportTest, AProcessKilledInTheMiddleOfAnImportLeavesNothingOfIt) {
  struct Case {
    const char* name;
    TransferStep step;
    int64_t row;
  };
  // The first kill falls halfway through the 3000 records, the second when the indexing step
  // reports the last of them, so both unfinished tables and a finished but uncommitted import are
  // covered.
  const Case cases[] = {
      {"while the records are written", TransferStep::kWriting, 1500},
      {"once their words are written", TransferStep::kIndexing, 3000},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an inventory of its own, Coins1 and Coins2, so the second does not build on
    // what the first left.
    const std::string folder = MakeInventory("Coins" + std::to_string(++made));
    // Makes the index beforehand; the killed import then has existing words and a record that it
    // could damage.
    Import(folder, "Serial No,Notes\nkept,old words\n");
    const auto before = Snapshot(folder);
    const std::string file = WriteFile(ManyRows(3000, "lost"));
    ASSERT_TRUE(ImportKilled(folder, file, {}, c.step, c.row));
    // Compared before anything connects to the folder again, so the files must be unchanged
    // already and not only after some repair on opening.
    EXPECT_EQ(Changes(before, Snapshot(folder)), std::vector<std::string>{});
    EXPECT_TRUE(Search(folder, "lost").empty());
    // The import would have added New0 to New6 to this list, which was empty before.
    EXPECT_EQ(ListItems(folder, "Shelf Row"), std::vector<std::string>{});
    // The inventory goes on as if the import had never started.
    EXPECT_EQ(Import(folder, "Notes\nfound words\n").firstId, 2);
    // Finds the record from before the kill and the one added after it, so the index still works
    // for both.
    EXPECT_EQ(Search(folder, "words"), (std::vector<int>{1, 2}));
  }
}

TEST_F(InventoryImportTest, AProcessKilledAfterStagingPicturesLeavesNothingAndTheNextImportClearsThem) {
  const std::string folder = MakeInventory("Coins");
  Import(folder, "Serial No\nkept\n");
  root.Write("pictures/p.jpg", fixtures::MakeJpeg(fixtures::Blocks(8, 8, 2, 2, 4).ToRgb()));
  ImportOptions options;
  options.picturesFrom = root.Path() + "/pictures";
  // Record 1 is already stored, so the 20 rows of the killed import would get the IDs 2 to 21.
  const auto before = Snapshot(folder);
  const std::string file = WriteFile(ManyRows(20, "lost", "p.jpg"));
  // By this step the pictures have been copied under temporary names, but no record of the import
  // is committed yet.
  ASSERT_TRUE(ImportKilled(folder, file, options, TransferStep::kCommitting, 20));
  std::vector<std::string> staged;
  for (int id = 2; id <= 21; ++id) staged.push_back("added Images/.import-" + std::to_string(id) + "_1.jpg");
  // The names were made in number order, but the changes are compared in text order, where
  // .import-10 comes before .import-2.
  std::sort(staged.begin(), staged.end());
  EXPECT_EQ(Changes(before, Snapshot(folder)), staged) << "only copies that no row names were left";
  // This import brings no pictures itself, so clearing the old copies cannot depend on there being
  // new ones.
  Import(folder, "Serial No\nnext\n");
  // Compared with an empty snapshot, each file present would count as added; an empty result
  // therefore means that Images holds no files.
  EXPECT_EQ(Changes({}, Snapshot(folder + "/Images")), std::vector<std::string>{});
}

TEST_F(InventoryImportTest, AnInventoryWithNothingToIndexTakesRecordsAndMakesNoIndex) {
  // Amounts, counts and dates are never indexed: there is no word to find them by.
  const std::string folder = MakeInventory(
      "Figures", {{inventory::ekMoney, "Price"}, {inventory::ekQuantity, "Count"}, {inventory::ekDate, "Bought On"}});
  // The second round imports into an inventory that has records but still no index, and must not
  // make one either.
  for (int round = 0; round < 2; ++round) {
    const ImportSummary summary = Import(folder, "Price,Count,Bought On\r\n12.50,3,2024-02-29\r\n7.25,,\r\n");
    EXPECT_EQ(summary.records, 2) << round;
    // Two records per round, so the first IDs are 1 and then 3.
    EXPECT_EQ(summary.firstId, 1 + 2 * round);
    EXPECT_FALSE(summary.indexMade) << round;
  }
  EXPECT_EQ(Export(folder),
            "ID,Price,Count,Bought On\r\n"
            "1,12.50,3,2024-02-29\r\n"
            "2,7.25,,\r\n"
            "3,12.50,3,2024-02-29\r\n"
            "4,7.25,,\r\n");
  // The summary only reports whether an index was made; this checks that its file is really
  // absent.
  EXPECT_FALSE(std::filesystem::exists(folder + "/Words.FF2"));
}

}  // namespace
}  // namespace transfer::testing
