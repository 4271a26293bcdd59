// Randomized insert, delete and modify against a simple model of the table, checking every index's
// order both ways and the whole file with the verifier after each batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/IndexTree.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"

namespace ff {
namespace {

using testing::SetInt32;
using testing::SetString;
using testing::TestTable;

struct Row {
  std::optional<int32_t> num;
  std::optional<std::string> word;
  int32_t code;
};

// Nulls first, then by value.
template <typename T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
  // Subtracting the flags gives 0 - 1 = -1 when only a is null, 1 when only b is, and 0 when both
  // are.
  if (!a || !b) return a.has_value() - b.has_value();
  return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// Drives a table and an in-memory model with the same changes. Batch applies them to both inside
// one transaction, Expected sorts the model as an index should be ordered, and CheckAgainstModel
// compares the two. The reference returned by AddRecord ties a model row to its record.
class RandomTree : public ::testing::Test {
 protected:
  TestTable t;
  std::map<uint64_t, Row> model;
  // Codes held by live rows, kept in step with model so that RandomRow never offers ByCode a
  // duplicate.
  std::set<int32_t> codes;
  std::mt19937 random{12345};
  bool ascending = false;
  int32_t nextInOrder = 0;

  void SetUp() override {
    TffDataDictionary d(4096);
    d.AddField("Num", "", fftInt32, 0, 0, false);
    d.AddField("Word", "", fftNullAnsiStr, 150, 0, false);  // large keys: small pages, deep trees
    d.AddField("Code", "", fftInt32, 0, 0, true);
    // The last two flags are ascending and case-insensitive, so ByWord alone runs backwards. The
    // words hold no capitals, which lets the model compare them as plain strings.
    d.AddIndex("ByNum", "", 0, 1, {0}, {}, true, true, false);
    d.AddIndex("ByWord", "", 0, 1, {1}, {}, true, false, true);
    d.AddIndex("ByCode", "", 0, 1, {2}, {}, false, true, false);
    d.AddIndex("ByNumWord", "", 0, 2, {0, 1}, {}, true, true, false);
    t.Create(d);
  }

  Row RandomRow() {
    if (ascending) {
      // Every index but the descending one sees these after all earlier keys.
      ++nextInOrder;
      // Dividing by 3 gives runs of equal numbers (3, 4 and 5 all give 1), and adding 1000000
      // keeps the digits at one width so that words sort as numbers do. Codes start above the
      // random ones, which end at 49999.
      return Row{nextInOrder / 3, "w" + std::to_string(1000000 + nextInOrder), 100000 + nextInOrder};
    }
    Row row;
    if (random() % 10) row.num = int32_t(random() % 40);
    if (random() % 8) {
      std::string word;
      for (size_t n = 1 + random() % 3; n > 0; --n) word += char('a' + random() % 4);
      row.word = word;
    }
    do row.code = int32_t(random() % 100000) - 50000;
    while (codes.count(row.code));
    return row;
  }

  std::vector<uint8_t> Record(const Row& row) {
    const auto& d = t.table->Dictionary();
    auto record = t.NewRecord();
    if (row.num) SetInt32(d, 0, record.data(), *row.num);
    if (row.word) SetString(d, 1, record.data(), *row.word);
    SetInt32(d, 2, record.data(), row.code);
    return record;
  }

  std::vector<uint64_t> Expected(int32_t index) {
    std::vector<uint64_t> refs;
    for (const auto& [ref, row] : model) refs.push_back(ref);
    auto order = [&](uint64_t x, uint64_t y) {
      const Row& a = model[x];
      const Row& b = model[y];
      int c = 0;
      // Index 0 takes the default case with c at 0, so the reference alone orders it.
      switch (index) {
        case 1:
          c = CompareOptional(a.num, b.num);
          break;
        case 2:
          c = -CompareOptional(a.word, b.word);
          break;
        case 3:
          c = a.code < b.code ? -1 : (a.code > b.code);
          break;
        case 4:
          c = CompareOptional(a.num, b.num);
          if (c == 0) c = CompareOptional(a.word, b.word);
          break;
        default:
          break;
      }
      // Equal keys go by ascending reference, in the descending index too: references 5 and 9 with
      // the same word stay 5, 9.
      return c != 0 ? c < 0 : x < y;
    };
    std::sort(refs.begin(), refs.end(), order);
    return refs;
  }

  // Pass a transaction to see its own uncommitted changes, null to see what is committed. A failed
  // ASSERT leaves only this method, which is why the long loops below test HasFatalFailure.
  void CheckAgainstModel(const Transaction* tx) {
    for (int32_t index = 0; index < t.table->IndexCount(); ++index) {
      auto expected = Expected(index);
      ASSERT_EQ(t.Walk(index, false, tx), expected) << "index " << index;
      std::reverse(expected.begin(), expected.end());
      ASSERT_EQ(t.Walk(index, true, tx), expected) << "index " << index << " backwards";
      // Null fields are indexed too, so each index has one key per row.
      ASSERT_EQ(t.table->IndexKeyCount(tx, index), model.size());
    }
  }

  // insertShare: percent of operations that add; the rest delete (two thirds) or modify.
  void Batch(int operations, bool rollback, unsigned insertShare = 55) {
    auto saved = model;
    auto savedCodes = codes;
    auto tx = t.table->StartTransaction();
    for (int i = 0; i < operations; ++i) {
      unsigned kind = random() % 100;
      // An empty model forces an add, as there is no row to pick and the modulo below would divide
      // by zero.
      if (kind < insertShare || model.empty()) {
        Row row = RandomRow();
        uint64_t ref = t.table->AddRecord(*tx, Record(row).data());
        ASSERT_EQ(model.count(ref), 0u);
        model[ref] = row;
        codes.insert(row.code);
      } else {
        auto it = model.begin();
        std::advance(it, random() % model.size());
        // With a share of 55, kinds 0 to 54 add, 55 to 84 delete and 85 to 99 modify.
        if (kind < insertShare + (100 - insertShare) * 2 / 3) {
          t.table->DeleteRecord(*tx, it->first);
          codes.erase(it->second.code);
          model.erase(it);
        } else {
          // The old code is still taken while the new row is drawn, so a modify always changes the
          // ByCode key.
          Row row = RandomRow();
          t.table->ModifyRecord(*tx, it->first, Record(row).data());
          codes.erase(it->second.code);
          codes.insert(row.code);
          it->second = row;
        }
      }
    }
    if (random() % 4 == 0) CheckAgainstModel(tx.get());
    if (rollback) {
      t.buffers.Rollback(*tx);
      model = saved;
      codes = savedCodes;
    } else {
      t.buffers.Commit(*tx);
    }
    CheckAgainstModel(nullptr);
    TableVerifier verifier(*t.table);
    ASSERT_NO_THROW(verifier.Verify());
  }
};

TEST_F(RandomTree, ThousandsOfChangesKeepEveryIndexInOrder) {
  // Batches 6, 13, 20 and so on are rolled back, so undone changes are checked along with
  // committed ones.
  for (int batch = 0; batch < 40 && !HasFatalFailure(); ++batch) Batch(50 + int(random() % 250), batch % 7 == 6);
  EXPECT_GT(model.size(), 1000u);
  // Then mostly deletes, so that pages at every level borrow from and merge with their siblings.
  for (int batch = 0; batch < 25 && !HasFatalFailure(); ++batch) Batch(50 + int(random() % 250), batch % 7 == 6, 15);
  EXPECT_LT(model.size(), 300u);
  t.Reopen();
  CheckAgainstModel(nullptr);
}

TEST_F(RandomTree, RecordsAddedInKeyOrderAmongOthersKeepEveryIndexInOrder) {
  // Keys after every key go on the end of the last leaf without a search, while nothing on the
  // way is full; random changes in between fill and split that path.
  for (int batch = 0; batch < 30 && !HasFatalFailure(); ++batch) {
    ascending = batch % 3 != 2;
    Batch(100 + int(random() % 300), batch % 7 == 6, ascending ? 100 : 55);
  }
  EXPECT_GT(model.size(), 3000u);
  t.Reopen();
  CheckAgainstModel(nullptr);
}

TEST_F(RandomTree, EmptyingTheTableFreesEveryIndexPage) {
  for (int batch = 0; batch < 6; ++batch) Batch(300, false);
  auto tx = t.table->StartTransaction();
  for (const auto& [ref, row] : model) t.table->DeleteRecord(*tx, ref);
  t.buffers.Commit(*tx);
  model.clear();
  CheckAgainstModel(nullptr);
  BlockRef ix = t.table->ReadBlock(nullptr, t.table->IndexHeaderBlock());
  for (int32_t i = 0; i < t.table->IndexCount(); ++i) {
    // Roots and page counts are arrays of 4-byte entries, one per index; an empty tree has no root
    // and no pages.
    EXPECT_EQ(blk::Get32(ix.Data(), blk::ixhdr::kRoots + 4 * size_t(i)), blk::kNone);
    EXPECT_EQ(blk::Get32(ix.Data(), blk::ixhdr::kPageCounts + 4 * size_t(i)), 0u);
  }
  ix = BlockRef();
  TableVerifier verifier(*t.table);
  EXPECT_NO_THROW(verifier.Verify());
  // Freed pages are used again before the file grows.
  size_t size = t.files.Contents(t.path).size();
  // These 100 operations need fewer pages than the 1800 before them, so the freed ones must be
  // enough.
  Batch(100, false);
  EXPECT_EQ(t.files.Contents(t.path).size(), size);
}

TEST_F(RandomTree, DuplicateEntryInTheTreeIsRefused) {
  Row row = RandomRow();
  auto record = Record(row);
  auto tx = t.table->StartTransaction();
  uint64_t ref = t.table->AddRecord(*tx, record.data());
  // The key of index 0 is the 8-byte reference itself, which AddRecord has already entered in the
  // tree.
  std::vector<uint8_t> key(8);
  blk::Set64(key.data(), 0, ref);
  try {
    t.table->Tree(0).Insert(*tx, key.data(), ref);
    FAIL();
  } catch (const EffException& e) {
    EXPECT_STREQ(e.what(), "Key was found in index when attempting to add it");
  }
  blk::Set64(key.data(), 0, ref + 1);
  try {
    t.table->Tree(0).Delete(*tx, key.data(), ref + 1);
    FAIL();
  } catch (const EffException& e) {
    EXPECT_STREQ(e.what(), "Key was not found in index when attempting to delete it");
  }
  t.buffers.Rollback(*tx);
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// The longest keys in the smallest blocks leave three entries per page: every insert splits
// and every delete borrows or merges somewhere.
TEST(SmallPages, ThreeKeyPagesStayBalanced) {
  TestTable t;
  TffDataDictionary d(4096);
  d.AddField("Key", "", fftByteArray, 1023, 0, false);
  d.AddIndex("ByKey", "", 0, 1, {0}, {}, true, true, false);
  t.Create(d);
  // A key is 1023 bytes plus the null flag, 1024 in all. Four would fill the whole 4096-byte block
  // and leave no room for the references, so three fit.
  EXPECT_EQ(t.table->Geometry(1).leafMax, 3u);
  EXPECT_EQ(t.table->Geometry(1).innerMax, 3u);
  std::mt19937 random(3);
  std::map<uint64_t, uint8_t> model;  // reference -> first key byte
  for (int round = 0; round < 6; ++round) {
    auto tx = t.table->StartTransaction();
    for (int i = 0; i < 120; ++i) {
      // Rounds 2 and 5 only delete: the table goes through 120, 240, 120, 240 and 360 records and
      // ends at 240.
      if (round % 3 != 2 || model.empty()) {
        auto record = t.NewRecord();
        std::vector<uint8_t> key(1023, 0);
        key[0] = uint8_t(random() % 50);
        t.table->Dictionary().SetRecordField(0, record.data(), key.data());
        model[t.table->AddRecord(*tx, record.data())] = key[0];
      } else {
        auto it = model.begin();
        std::advance(it, random() % model.size());
        t.table->DeleteRecord(*tx, it->first);
        model.erase(it);
      }
    }
    t.buffers.Commit(*tx);
    std::vector<std::pair<uint8_t, uint64_t>> expected;
    for (const auto& [ref, first] : model) expected.emplace_back(first, ref);
    // Pairs sort by first byte and then by reference, the same tie order the index uses.
    std::sort(expected.begin(), expected.end());
    std::vector<uint64_t> refs;
    for (const auto& entry : expected) refs.push_back(entry.second);
    ASSERT_EQ(t.Walk(1), refs);
    TableVerifier verifier(*t.table);
    ASSERT_NO_THROW(verifier.Verify());
  }
}

}  // namespace
}  // namespace ff
