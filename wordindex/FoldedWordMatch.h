// Which index words a query word finds when accents and case are forgiven.
//
// A word typed without accents finds every index word that folds to it (cafe finds CAFÉ and
// CAFE); a word typed with accents finds only that spelling. A wildcard word is matched against
// the index words of its folded prefix: one typed without accents matches a word when it matches
// the word's folded form or the word itself, one typed with accents only the word itself.
#pragma once

#include <string_view>
#include <vector>

#include "wordindex/FoldedWordMap.h"

namespace rb {

// The query word is upper-cased and cut as the search cuts it. Without fold, every word finds
// only its own spelling, as one typed with accents does.
std::vector<FoldedWordMap::WordId> WordsMatching(const FoldedWordMap& map, std::string_view queryWord, char anyChar,
                                                 char oneChar, bool fold = true);

}  // namespace rb
