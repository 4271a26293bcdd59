#include "wordindex/ff/InventoryWordIndex.h"

#include "wordindex/EScrivel.h"

namespace rb {

InventoryWordIndex::InventoryWordIndex(ff::TffDatabase& database, TrbffTable& inventory, ff::TffTable& words,
                                       ff::TffTable& match)
    : database_(database), inventory_(inventory), words_(words) {
  rbCache1.SetAltMemMgr(true);
  rbCache1.SetMemoryLimit(kCacheMemoryLimitKb);

  rbMakeTextFFLink1.SetFfTable(&inventory);
  rbMakeWordsFFLink1.SetFfTable(&words, &database);  // a make points it at its own table meanwhile
  rbMakeWordsFFLink1.SetTransactions(kMakeRowsPerTransaction);
  rbMake1.SetCache(&rbCache1);
  rbMake1.SetTextLink(&rbMakeTextFFLink1);
  rbMake1.SetWordsLink(&rbMakeWordsFFLink1);

  rbTextFFLink1.SetFfTable(&inventory);
  rbWordsFFLink1.SetFfTable(&words, &database);
  rbSearch1.SetCache(&rbCache1);
  rbSearch1.SetTextLink(&rbTextFFLink1);
  rbSearch1.SetWordsLink(&rbWordsFFLink1);
  rbSearch1.SetWordMap(&wordMap);
  rbSearch1.SetFoldAccents(true);
  rbUpdate1.SetCache(&rbCache1);
  rbUpdate1.SetTextLink(&rbTextFFLink1);
  rbUpdate1.SetWordsLink(&rbWordsFFLink1);
  rbUpdate1.OnWordRecords = [this](const std::string& word, int32_t delta) { wordMap.ChangeRecords(word, delta); };

  rbMatchMaker1.SetDataSet(&match);
  rbMatchMaker1.SetSearcher(&rbSearch1);
  rbMatchMaker1.SetMatchLimit(kMatchLimit);
  rbMatchMaker1.SetDatabase(&database);

  inventory.SetUpdater(&rbUpdate1);
}

InventoryWordIndex::~InventoryWordIndex() {
  if (inventory_.Updater() == &rbUpdate1) inventory_.SetUpdater(nullptr);
}

void InventoryWordIndex::CheckMake(const std::vector<std::string>& fieldNames, const std::string& keyField) {
  if (!inventory_.Active()) inventory_.Open();
  if (inventory_.FindField(keyField) == nullptr) RaiseScrivel(msg::kMissingIndexFieldName);
  if (fieldNames.empty()) RaiseScrivel(msg::kNoFieldNames);
  for (const std::string& name : fieldNames) inventory_.FieldByName(name);
}

void InventoryWordIndex::DropMakeTable() {
  try {
    makeWords_.Close();
    if (database_.TableExists(kMakeTableName)) makeWords_.DeleteTable();
  } catch (const std::exception&) {
    // A leftover is dropped by the next make; the failure being reported says more.
  }
}

void InventoryWordIndex::Make(const std::vector<std::string>& fieldNames, const std::string& keyField) {
  CheckMake(fieldNames, keyField);
  makeWords_.SetDatabaseName(words_.DatabaseName());
  makeWords_.SetSessionName(words_.SessionName());
  makeWords_.SetTableName(kMakeTableName);
  rbMakeWordsFFLink1.SetFfTable(&makeWords_, &database_);
  rbMakeTextFFLink1.SetFieldNames(fieldNames);
  rbMakeTextFFLink1.SetIndexFieldName(keyField);
  try {
    rbMake1.Execute();
    if (rbMake1.Aborted()) {
      DropMakeTable();
    } else {
      makeWords_.Close();
      words_.Close();
      database_.ReplaceTable(kMakeTableName, kWordsTableName);
    }
  } catch (...) {
    // The old index stands; the search reads it afresh when next used. The make's own failure
    // is the one to report.
    rbMakeWordsFFLink1.SetFfTable(&words_, &database_);
    DropMakeTable();
    Forget();
    throw;
  }
  rbMakeWordsFFLink1.SetFfTable(&words_, &database_);
  Reinitialize();
}

bool InventoryWordIndex::HasIndex() {
  if (!database_.TableExists(kWordsTableName)) return false;
  if (!words_.Active()) words_.Open();
  return words_.Locate("rbWord", {rbWordsFFLink1.PropertiesWord()});
}

void InventoryWordIndex::Forget() {
  rbCache1.Clear();
  wordMap.Forget();
  rbWordsFFLink1.Reset();
  rbTextFFLink1.Reset();
  rbMakeTextFFLink1.Reset();
  // A location places a record by the range of the index it was read with.
  rbSearch1.ForgetLocation();
  rbUpdate1.ForgetLocation();
  words_.Close();
}

std::vector<std::string> InventoryWordIndex::Suggest(const std::string& word) {
  rbSearch1.WhileReading([&] { rbSearch1.LoadedWordMap(); });
  return suggester.Suggest(word);
}

void InventoryWordIndex::Reinitialize() {
  Forget();
  if (!HasIndex()) return;
  rbUpdate1.Initialize();
  // A marked index refuses searches until it is made again; reading it is no failure.
  if (!rbWordsFFLink1.Invalidated()) rbSearch1.Initialize();
}

void InventoryWordIndex::MarkInvalidated() { rbWordsFFLink1.MarkInvalidated(); }

bool InventoryWordIndex::Invalidated() { return HasIndex() && rbWordsFFLink1.Invalidated(); }

void InventoryWordIndex::MakeAgain() {
  // The updater reads the Properties row, whatever its mark: the fields and key it names.
  Forget();
  rbUpdate1.Initialize();
  const std::vector<std::string> fields = rbTextFFLink1.FieldNames();
  const std::string key = rbTextFFLink1.IndexFieldName();
  Make(fields, key.empty() ? kKeyFieldName : key);
}

}  // namespace rb
