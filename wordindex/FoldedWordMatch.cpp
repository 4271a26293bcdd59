/*
 * Turns a query word into word ids by one of two routes. Without a wildcard it asks the map
 * directly, by folded key or by exact spelling; with one it scans the words sharing the folded
 * text before the first wildcard and tests each.
 */
#include "wordindex/FoldedWordMatch.h"

#include "wordindex/WildcardMatcher.h"
#include "wordindex/WordFolding.h"

namespace rb {

std::vector<FoldedWordMap::WordId> WordsMatching(const FoldedWordMap& map, std::string_view queryWord, char anyChar,
                                                 char oneChar, bool fold) {
  const bool asTyped = fold && FoldsAsTyped(queryWord);
  const char wildcards[] = {anyChar, oneChar};
  const size_t wildcard = queryWord.find_first_of(std::string_view(wildcards, 2));
  if (wildcard == std::string_view::npos) {
    if (asTyped) return map.FoldingTo(map.KeyOf(queryWord));
    if (const auto id = map.Find(queryWord)) return {*id};
    return {};
  }
  const WildcardMatcher matcher(queryWord, anyChar, oneChar);
  std::vector<FoldedWordMap::WordId> ids;
  // With * as anyChar, CA*E scans only folded forms beginning with CA.
  map.ForEachWithPrefix(map.KeyOf(queryWord.substr(0, wildcard)), [&](FoldedWordMap::WordId id) {
    const FoldedWordMap::Entry& entry = map.At(id);
    // The plain comparison finds an indexed word that itself contains the wildcard characters.
    if (matcher.Matches(entry.word) || entry.word == queryWord || (asTyped && matcher.Matches(entry.folded)))
      ids.push_back(id);
    return true;
  });
  return ids;
}

}  // namespace rb
