// A make wired to a cache and to links over the given tables, the way the program wires its own:
// records keyed by "ID", a cache of 1000 KB.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace rbtest {

struct MakeRig {
  MakeRig(rb::TrbTextDataSet& inventory, rb::TrbWordsDataSet& words, std::vector<std::string> fieldNames) {
    text.SetDataSet(&inventory);
    text.SetFieldNames(std::move(fieldNames));
    text.SetIndexFieldName("ID");
    wordsLink.SetDataSet(&words);
    cache.SetMemoryLimit(1000);
    Connect();
  }

  // Points the make at this rig's cache and links again.
  void Connect() {
    make.SetCache(&cache);
    make.SetTextLink(&text);
    make.SetWordsLink(&wordsLink);
  }

  rb::TrbTextDataSetLink text;
  rb::TrbWordsDataSetLink wordsLink{true};
  rb::TrbCache cache;
  rb::TrbMake make;
};

}  // namespace rbtest
