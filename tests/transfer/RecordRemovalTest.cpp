// Deleting records of a real inventory: the record, its pictures and its words go together, and
// no search answers with another record than the one holding its words, whichever record went.
#include <gtest/gtest.h>

#include "engine/client/TffQuery.h"
#include "inventory/RecordRemoval.h"
#include "tests/transfer/InventoryFixture.h"
#include "wordindex/EScrivel.h"

namespace transfer::testing {
namespace {

using Ids = std::vector<int>;

// Five records, one word each ("wone" in record 1 ... "wfive" in record 5), and "every" in all;
// records 1, 2 and 4 have pictures.
const char* kRecords =
    "Serial No,Notes,Pictures\n"
    "A,wone every,a.png;b.png\n"
    "B,wtwo every,b.png\n"
    "C,wthree every,\n"
    "D,wfour every,a.png\n"
    "E,wfive every,\n";
const std::vector<std::string> kWords = {"wone", "wtwo", "wthree", "wfour", "wfive"};

class RecordRemovalTest : public InventoryFixture {
 protected:
  std::string Filled(const std::string& name = "Shop") {
    const std::string folder = MakeInventory(name);
    root.Write("pictures/a.png", "picture a");
    root.Write("pictures/b.png", "picture b");
    ImportOptions options;
    options.picturesFrom = root.Path() + "/pictures";
    EXPECT_EQ(Import(folder, kRecords, options).records, 5);
    return folder;
  }

  // Runs work over the program's objects connected to the folder.
  template <typename Work>
  auto Connected(const std::string& folder, Work&& work) {
    EXPECT_TRUE(data.ConnectInventoryFolder(folder));
    struct Release {
      inventory::InventoryDatabase& data;
      ~Release() { data.ReleaseDatabase(); }
    } release{data};
    data.rbfftCurInventory.SetIndexName("ID");
    data.rbfftCurInventory.Open();
    inventory::RecordTables tables{data.ffdbInventory, data.rbfftCurInventory, data.wordIndex, data.fftImages,
                                   folder + "/Images"};
    inventory::RecordRemoval removal(tables, messages);
    return work(removal);
  }

  inventory::Removal Delete(const std::string& folder, int32_t id) {
    return Connected(folder, [&](inventory::RecordRemoval& removal) { return removal.Delete(id); });
  }

  // Each word's search, in record order; a word whose record went finds nothing.
  std::vector<Ids> EveryWord(const std::string& folder) {
    std::vector<Ids> found;
    for (const std::string& word : kWords) found.push_back(Search(folder, word));
    return found;
  }

  std::vector<std::string> PictureFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [name, content] : Snapshot(folder + "/Images")) names.push_back(name);
    return names;
  }
};

TEST_F(RecordRemovalTest, WhicheverRecordGoesItsPicturesGoAndEveryWordFindsItsOwnRecord) {
  const struct {
    int32_t id;
    std::vector<Ids> found;
    std::vector<std::string> files;
  } cases[] = {
      // The lowest: the index's bit numbers start from it, so it is made again.
      {1, {{}, {2}, {3}, {4}, {5}}, {"2_1.png", "4_1.png"}},
      {2, {{1}, {}, {3}, {4}, {5}}, {"1_1.png", "1_2.png", "4_1.png"}},
      {5, {{1}, {2}, {3}, {4}, {}}, {"1_1.png", "1_2.png", "2_1.png", "4_1.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string folder = Filled("Shop" + std::to_string(c.id));
    EXPECT_EQ(Delete(folder, c.id), inventory::Removal::kDeleted);
    EXPECT_EQ(EveryWord(folder), c.found);
    EXPECT_EQ(PictureFiles(folder), c.files);
    const std::string row = std::to_string(c.id) + ",";
    EXPECT_EQ(Export(folder).find("\n" + row), std::string::npos) << "no row of the record is left";
    EXPECT_TRUE(messages.shown.empty());
  }
}

TEST_F(RecordRemovalTest, TheLowestRecordsGoingOneAfterAnotherNeverShiftTheAnswers) {
  const std::string folder = Filled();
  for (int32_t id = 1; id <= 4; ++id) ASSERT_EQ(Delete(folder, id), inventory::Removal::kDeleted);
  EXPECT_EQ(Search(folder, "every"), (Ids{5}));
  EXPECT_EQ(Search(folder, "wfive"), (Ids{5}));
  EXPECT_EQ(Delete(folder, 4), inventory::Removal::kNoRecord);
}

TEST_F(RecordRemovalTest, AnIndexLeftMarkedRefusesSearchesUntilTheNextImportMakesItAgain) {
  const std::string folder = Filled();
  // As a delete leaves it when the make afterwards fails, or the process dies before it.
  Connected(folder, [&](inventory::RecordRemoval&) {
    data.ffdbInventory.StartTransaction();
    data.wordIndex.MarkInvalidated();
    data.ffdbInventory.Commit();
    return 0;
  });
  try {
    Search(folder, "wtwo");
    ADD_FAILURE() << "a marked index answered a search";
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), rb::msg::kDictionaryInvalidated);
  }
  EXPECT_TRUE(Import(folder, "Notes\nwsix\n").indexMade);
  EXPECT_EQ(Search(folder, "wtwo"), (Ids{2}));
  EXPECT_EQ(Search(folder, "wsix"), (Ids{6}));
}

TEST_F(RecordRemovalTest, AStatementThatDeletesRecordsTakesTheirPicturesAndKeepsSearchesRight) {
  const std::string folder = Filled();
  Connected(folder, [&](inventory::RecordRemoval& removal) {
    ff::TffQuery query;
    query.SetDatabaseName(data.ffdbInventory.DatabaseName());
    query.SetSessionName(data.ffsInventory.SessionName());
    query.SetSQLText("DELETE FROM Inventory WHERE ID < 3");
    removal.AroundBulkChange([&] { query.ExecSQL(); });
    return 0;
  });
  EXPECT_EQ(EveryWord(folder), (std::vector<Ids>{{}, {}, {3}, {4}, {5}}));
  EXPECT_EQ(PictureFiles(folder), std::vector<std::string>{"4_1.png"});
}

TEST_F(RecordRemovalTest, AnImportNeverGivesANewRecordThePicturesLeftUnderItsId) {
  const std::string folder = Filled();
  // Record 5 goes behind the pictures' back, as a delete that kept them once did: its ID is
  // the one the next import hands out again.
  ASSERT_EQ(Delete(folder, 5), inventory::Removal::kDeleted);
  Connected(folder, [&](inventory::RecordRemoval&) {
    ff::TffTable& images = data.fftImages;
    images.Open();
    EXPECT_TRUE(images.Locate("ID", {"4"}));
    images.Edit();
    images.FieldByName("ID").SetAsInteger(5);
    images.Post();
    images.Close();
    return 0;
  });
  ASSERT_TRUE(std::filesystem::exists(folder + "/Images/4_1.png"));
  std::filesystem::rename(folder + "/Images/4_1.png", folder + "/Images/5_1.png");
  EXPECT_EQ(Import(folder, "Serial No,Notes\nF,wnew\n").firstId, 5);
  const std::string exported = Export(folder);
  EXPECT_NE(exported.find("\r\n5,F,,,,,wnew,,,\r\n"), std::string::npos) << exported;
  EXPECT_EQ(PictureFiles(folder), (std::vector<std::string>{"1_1.png", "1_2.png", "2_1.png"}));
}

}  // namespace
}  // namespace transfer::testing
