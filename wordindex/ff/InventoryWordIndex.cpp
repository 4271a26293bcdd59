#include "wordindex/ff/InventoryWordIndex.h"

#include "wordindex/EScrivel.h"

namespace rb {

InventoryWordIndex::InventoryWordIndex(ff::TffDatabase& database, TrbffTable& inventory, ff::TffTable& words,
                                       ff::TffTable& match)
    : database_(database), inventory_(inventory), words_(words) {
  rbCache1.SetAltMemMgr(true);
  rbCache1.SetMemoryLimit(kCacheMemoryLimitKb);

  rbMakeTextFFLink1.SetFfTable(&inventory);
  rbMakeWordsFFLink1.SetFfTable(&words, &database);
  rbMakeWordsFFLink1.SetTransactions(kMakeRowsPerTransaction);
  rbMake1.SetCache(&rbCache1);
  rbMake1.SetTextLink(&rbMakeTextFFLink1);
  rbMake1.SetWordsLink(&rbMakeWordsFFLink1);

  rbTextFFLink1.SetFfTable(&inventory);
  rbWordsFFLink1.SetFfTable(&words, &database);
  rbSearch1.SetCache(&rbCache1);
  rbSearch1.SetTextLink(&rbTextFFLink1);
  rbSearch1.SetWordsLink(&rbWordsFFLink1);
  rbUpdate1.SetCache(&rbCache1);
  rbUpdate1.SetTextLink(&rbTextFFLink1);
  rbUpdate1.SetWordsLink(&rbWordsFFLink1);

  rbMatchMaker1.SetDataSet(&match);
  rbMatchMaker1.SetSearcher(&rbSearch1);
  rbMatchMaker1.SetMatchLimit(kMatchLimit);
  rbMatchMaker1.SetDatabase(&database);

  inventory.SetUpdater(&rbUpdate1);
}

InventoryWordIndex::~InventoryWordIndex() {
  if (inventory_.Updater() == &rbUpdate1) inventory_.SetUpdater(nullptr);
}

void InventoryWordIndex::Make(const std::vector<std::string>& fieldNames, const std::string& keyField) {
  if (!inventory_.Active()) inventory_.Open();
  if (database_.TableExists(kWordsTableName)) words_.EmptyTable();
  MakeOver(fieldNames, keyField);
}

void InventoryWordIndex::MakeOver(const std::vector<std::string>& fieldNames, const std::string& keyField) {
  if (!inventory_.Active()) inventory_.Open();
  rbMakeTextFFLink1.SetFieldNames(fieldNames);
  rbMakeTextFFLink1.SetIndexFieldName(keyField);
  try {
    rbMake1.Execute();
  } catch (...) {
    // Whatever the make left behind, the search must not keep using the index it replaced; it
    // reads what is there when next used. The make's own failure is the one to report.
    Forget();
    throw;
  }
  Reinitialize();
}

bool InventoryWordIndex::HasIndex() {
  if (!database_.TableExists(kWordsTableName)) return false;
  if (!words_.Active()) words_.Open();
  return words_.Locate("rbWord", {rbWordsFFLink1.PropertiesWord()});
}

void InventoryWordIndex::Forget() {
  rbCache1.Clear();
  rbWordsFFLink1.Reset();
  rbTextFFLink1.Reset();
  rbMakeTextFFLink1.Reset();
  // A location places a record by the range of the index it was read with.
  rbSearch1.ForgetLocation();
  rbUpdate1.ForgetLocation();
  words_.Close();
}

void InventoryWordIndex::Reinitialize() {
  Forget();
  if (!HasIndex()) return;
  rbSearch1.Initialize();
  rbUpdate1.Initialize();
}

}  // namespace rb
