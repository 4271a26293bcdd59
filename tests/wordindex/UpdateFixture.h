// An index made over an in-memory inventory, and the updater wired to the same tables and cache
// the way the program wires them: the make through its own links, the updater through the
// reading links. Record changes go through the table's hooks in the table's order.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorCode.h"
#include "FakeTables.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbUpdate.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace rbtest {

using Text = std::optional<std::string>;
using IndexMap = std::map<std::string, std::set<int>>;

class UpdateFixture : public ::testing::Test {
 protected:
  UpdateFixture() {
    makeText.SetDataSet(&inventory);
    makeText.SetFieldNames({"Name", "Notes"});
    makeText.SetIndexFieldName("ID");
    makeWords.SetDataSet(&words);
    cache.SetMemoryLimit(1000);
    make.SetCache(&cache);
    make.SetTextLink(&makeText);
    make.SetWordsLink(&makeWords);
    text.SetDataSet(&inventory);
    wordsLink.SetDataSet(&words);
    update.SetCache(&cache);
    update.SetTextLink(&text);
    update.SetWordsLink(&wordsLink);
  }

  void Add(int id, Text name, Text notes = std::nullopt) {
    inventory.AddRow({{"ID", std::to_string(id)}, {"Name", std::move(name)}, {"Notes", std::move(notes)}});
  }
  void Goto(int id) { ASSERT_TRUE(inventory.FindKey("ID", id)) << id; }

  void Insert(int id, Text name, Text notes = std::nullopt) {
    update.BeforeInsert();
    Add(id, std::move(name), std::move(notes));
    Goto(id);
    update.AfterPost();
  }
  void Edit(int id, Text name, Text notes = std::nullopt) {
    Goto(id);
    update.BeforeEdit();
    inventory.SetCurrentField("Name", std::move(name));
    inventory.SetCurrentField("Notes", std::move(notes));
    update.AfterPost();
  }
  void Delete(int id) {
    Goto(id);
    update.BeforeDelete();
    inventory.DeleteCurrent();
    update.AfterDelete();
  }

  // Every word's records as the Words table holds them; each row's rbCount must agree.
  IndexMap IndexContents() {
    IndexMap out;
    const int segmentSize = words.HasField("rbSegment") ? make.SegmentSize() : 0;
    for (const FakeWordsTable::Row& row : words.rows) {
      if (FakeWordsTable::IntOf(row, "rbSize") == 0) continue;
      const std::string word = FakeWordsTable::StringOf(row, "rbWord");
      std::vector<uint8_t> block(4, 0);
      const std::vector<uint8_t> stored = FakeWordsTable::BytesOf(row, "rbBlob");
      block.insert(block.end(), stored.begin(), stored.end());
      rb::TtaBits bits(1 << 16);
      rb::DecompressBlock(bits, block.data(), block.size());
      EXPECT_GT(bits.Count(), 0) << "an empty set keeps no row: " << word;
      EXPECT_EQ(FakeWordsTable::IntOf(row, "rbCount"), bits.Count()) << word;
      const int base = minId + FakeWordsTable::IntOf(row, "rbSegment") * segmentSize;
      for (int n = bits.NextSet(0); n >= 0; n = bits.NextSet(n + 1)) EXPECT_TRUE(out[word].insert(base + n).second);
    }
    return out;
  }
  std::set<int> RecordsOf(const std::string& word) {
    IndexMap index = IndexContents();
    return index.count(word) ? index[word] : std::set<int>{};
  }

  // What the index should hold: each record's words found by plain scanning (the tests' texts
  // are ASCII words between blanks), less the omit words.
  IndexMap ScanRecords(const std::set<std::string>& omit = {}) {
    IndexMap out;
    for (const FakeTextTable::Row& row : inventory.Rows()) {
      const int id = std::stoi(*row.at("ID"));
      for (const char* field : {"Name", "Notes"}) {
        auto it = row.find(field);
        if (it == row.end() || !it->second) continue;
        std::istringstream in(*it->second);
        for (std::string word; in >> word;) {
          for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          if (!omit.count(word)) out[word].insert(id);
        }
      }
    }
    return out;
  }

  // Writes to the Words table since the last call ("post WORD", "delete WORD").
  std::vector<std::string> TakeWrites() {
    std::vector<std::string> log;
    log.swap(words.writeLog);
    return log;
  }
  void MakeIndex() {
    make.Execute();
    words.writeLog.clear();
  }
  bool Cached(const std::string& word) { return cache.Retrieve(word, false, 0).found; }

  // An inventory table without records: ID, Name and Notes.
  static FakeTextTable EmptyInventory() {
    return FakeTextTable({{"ID", rb::TextFieldKind::tfValue},
                          {"Name", rb::TextFieldKind::tfString},
                          {"Notes", rb::TextFieldKind::tfMemo}},
                         "ID");
  }

  FakeTextTable inventory = EmptyInventory();
  FakeWordsTable words;
  rb::TrbCache cache;
  rb::TrbTextDataSetLink makeText;
  rb::TrbWordsDataSetLink makeWords{true};
  rb::TrbMake make;
  rb::TrbTextDataSetLink text;
  rb::TrbWordsDataSetLink wordsLink{false};
  rb::TrbUpdate update;
  int minId = 1;
};

}  // namespace rbtest
