// Random inserts, edits and deletes against a brute-force scan of the records: after every step
// the Words table must hold exactly the records of every word, and a fresh make must agree.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "UpdateFixture.h"

namespace {

// One way of running the same random changes. The name doubles as the test's suffix, so it has to
// be a valid identifier part.
struct ModelConfig {
  const char* name;
  bool delayedWrites;
  int memoryLimitKb;  // 1 makes the cache compress and purge during updates
  int segmentSize;    // 0: not segmented
  // When false, the cache is detached after the make, so only the updates run without it.
  bool withCache;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const ModelConfig& config, std::ostream* out) { *out << config.name; }

class UpdateModelTest : public rbtest::UpdateFixture, public ::testing::WithParamInterface<ModelConfig> {
 protected:
  std::string RandomText() {
    // Twelve words in mixed case, matching the 0 to 11 drawn below. "the" is on the omit list, so
    // some texts hold words that must stay out of the index.
    static const char* const kVocabulary[] = {"alpha", "Beta",  "GAMMA", "delta", "echo", "fox",
                                              "golf",  "hotel", "india", "the",   "kilo", "lima"};
    std::string text;
    const int count = Pick(0, 4);
    for (int i = 0; i < count; ++i) text += std::string(kVocabulary[Pick(0, 11)]) + " ";
    return text;
  }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  rbtest::Text RandomField() {
    if (Pick(0, 5) == 0) return std::nullopt;
    return RandomText();
  }
  // Needs at least one row, or the range passed to Pick would be empty. The step loop ensures this
  // by inserting while fewer than three records exist.
  int RandomRecord() {
    const auto& rows = inventory.Rows();
    return std::stoi(*rows[static_cast<size_t>(Pick(0, static_cast<int>(rows.size()) - 1))].at("ID"));
  }
  int HighestId() {
    int high = 0;
    for (const auto& row : inventory.Rows()) high = std::max(high, std::stoi(*row.at("ID")));
    return high;
  }

  // A fixed seed makes failures repeatable and starts each configuration from the same sequence.
  std::mt19937 random_{20240611};
};

TEST_P(UpdateModelTest, EveryStepKeepsTheIndexEqualToAScan) {
  const ModelConfig& config = GetParam();
  // The scan compares upper-case words, so the omitted word is given in upper case here although
  // the make gets it in lower case.
  const std::set<std::string> omit = {"THE"};
  make.SetOmitList({"the"});
  make.SetSegmentSize(config.segmentSize);
  cache.SetMemoryLimit(config.memoryLimitKb);
  for (int id = 1; id <= 10; ++id) Add(id, RandomText(), RandomField());
  MakeIndex();
  if (!config.withCache) update.SetCache(nullptr);
  update.SetDelayedWrites(config.delayedWrites);

  for (int step = 0; step < 200; ++step) {
    const int action = Pick(0, 9);
    std::string what;
    if (action < 3 || inventory.RecordCount() < 3) {
      // One insert in five skips ahead by 2 to 60 keys. With segments of 16 records, such a jump
      // can pass over whole segments.
      const int id = HighestId() + (Pick(0, 4) == 0 ? Pick(2, 60) : 1);
      what = "insert " + std::to_string(id);
      Insert(id, RandomText(), RandomField());
    } else if (action < 7) {
      const int id = RandomRecord();
      what = "edit " + std::to_string(id);
      Edit(id, RandomText(), RandomField());
    } else if (action == 7) {
      const int id = RandomRecord();
      what = "cancelled edit " + std::to_string(id);
      Goto(id);
      // No post follows, as when a user cancels. The words noted here must not leak into the next
      // step's change.
      update.BeforeEdit();
    } else {
      int id = RandomRecord();
      if (id == minId) continue;  // that one invalidates the index by design
      what = "delete " + std::to_string(id);
      if (action == 8) {
        Delete(id);
      } else {
        what += " from an edit";
        Goto(id);
        update.BeforeEdit();
        // The index still holds the words of the saved text, so the delete has to clear those and
        // not the words typed here.
        inventory.SetCurrentField("Name", RandomText());  // typed, never saved
        update.BeforeDelete();
        inventory.DeleteCurrent();
        update.AfterDelete();
      }
    }
    // With delayed writes, changes may still sit in the cache. They are written out first because
    // the comparison reads the Words table.
    if (config.delayedWrites) update.WriteCache();
    ASSERT_EQ(IndexContents(), ScanRecords(omit)) << "step " << step << ": " << what;
  }

  // The remake starts from the records alone, so a difference here means the updates built up
  // something a make would not produce.
  const rbtest::IndexMap updated = IndexContents();
  MakeIndex();
  EXPECT_EQ(IndexContents(), updated);
}

// A limit of 1 forces the cache to purge while changes are pending, both with immediate and with
// delayed writes. The last entry takes the cache out altogether.
INSTANTIATE_TEST_SUITE_P(Configs, UpdateModelTest,
                         ::testing::Values(ModelConfig{"immediate", false, 1000, 0, true},
                                           ModelConfig{"tightCache", false, 1, 0, true},
                                           ModelConfig{"delayedTightCache", true, 1, 0, true},
                                           ModelConfig{"segmented", false, 1000, 16, true},
                                           ModelConfig{"segmentedDelayed", true, 1000, 16, true},
                                           ModelConfig{"noCache", false, 1000, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
