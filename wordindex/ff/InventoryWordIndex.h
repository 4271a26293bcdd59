// The word index of the open inventory: every component with this program's settings, wired to
// the inventory table, the Words table and the Match table its owner keeps.
//
// The make, the search and the updater share one word cache and the Words table; the search and
// the updater share one text link and one words link. After another inventory is opened and
// after every make, Reinitialize puts the search and the updater in step with the index on disk
// (they would otherwise keep the first Properties row and record range they read).
//
// The search forgives accents and case through the folded word map, read from the Words table
// when a search first needs it and kept current by the updater; the same map gives "did you
// mean" suggestions.
#pragma once

#include <string>
#include <vector>

#include "engine/client/TffDatabase.h"
#include "wordindex/FoldedWordMap.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbSearch.h"
#include "wordindex/TrbUpdate.h"
#include "wordindex/WordSuggester.h"
#include "wordindex/ff/TrbFFLinks.h"
#include "wordindex/ff/TrbMatchMaker.h"
#include "wordindex/ff/TrbffTable.h"

namespace rb {

class InventoryWordIndex {
 public:
  static constexpr const char* kWordsTableName = "Words";
  // Where a make writes the new index, which replaces Words whole once it is complete.
  static constexpr const char* kMakeTableName = "Words~Make";
  static constexpr const char* kKeyFieldName = "ID";
  static constexpr int kCacheMemoryLimitKb = 1000;
  static constexpr int kMatchLimit = 1000;
  // Every change outside a transaction is made durable on its own; a make writes its rows in
  // transactions of this many instead of flushing the disk once per word.
  static constexpr int kMakeRowsPerTransaction = 2000;

  InventoryWordIndex(ff::TffDatabase& database, TrbffTable& inventory, ff::TffTable& words, ff::TffTable& match);
  ~InventoryWordIndex();
  InventoryWordIndex(const InventoryWordIndex&) = delete;
  InventoryWordIndex& operator=(const InventoryWordIndex&) = delete;

  // Rebuilds the index over these fields, keyed by the record number field. Everything the make
  // needs is checked first, and the new index is built beside the old one, which it replaces
  // only once complete: a make that fails or is cancelled leaves the old index whole. The search
  // and the updater are re-initialized afterwards.
  void Make(const std::vector<std::string>& fieldNames, const std::string& keyField = kKeyFieldName);
  // Forgets what the search and the updater know of the index; they read it afresh when next used.
  // Touches no file, so it suits the moment another inventory folder is connected.
  void Forget();
  // Forgets, then reads the index at once when there is one (an inventory that has never been
  // indexed has no Words table yet).
  void Reinitialize();
  // Whether the Words table exists with its Properties row.
  bool HasIndex();
  // Marks the index as no longer lining up with the records (in the caller's transaction): every
  // search refuses with "Dictionary invalidated" until the next make.
  void MarkInvalidated();
  bool Invalidated();
  // Makes the index again over the fields and key its Properties row names.
  void MakeAgain();
  // Up to three index words near a word that matches nothing (WordSuggester), upper-cased as
  // stored; reads the word map when it is not read yet.
  std::vector<std::string> Suggest(const std::string& word);

  TrbCache rbCache1;
  TrbMake rbMake1;
  TrbMakeTextFFLink rbMakeTextFFLink1;
  TrbMakeWordsFFLink rbMakeWordsFFLink1;
  TrbTextFFLink rbTextFFLink1;
  TrbWordsFFLink rbWordsFFLink1;
  TrbSearch rbSearch1;
  TrbUpdate rbUpdate1;
  TrbMatchMaker rbMatchMaker1;
  FoldedWordMap wordMap;
  WordSuggester suggester{wordMap};

 private:
  // Raises what the make would, before anything changes.
  void CheckMake(const std::vector<std::string>& fieldNames, const std::string& keyField);
  void DropMakeTable();

  ff::TffDatabase& database_;
  TrbffTable& inventory_;
  ff::TffTable& words_;
  ff::TffTable makeWords_;
};

}  // namespace rb
