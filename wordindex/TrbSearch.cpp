/*
 * Walks the table through the set bits of a search result, where location = ResultBase() + bit.
 * The current position is read back from the table at each step, not kept here, so moving the
 * table between two calls also moves the point from which FindNext and FindPrior go on.
 */
#include "wordindex/TrbSearch.h"

#include <algorithm>
#include <climits>

#include "wordindex/EScrivel.h"
#include "wordindex/TrbTextLink.h"

namespace rb {

bool TrbNavSearch::CurrentBit(int64_t& bit) {
  TrbTextLink& text = *TextLink();
  if (text.Eof()) return false;
  bit = static_cast<int64_t>(text.GetLocation()) - ResultBase();
  return true;
}

bool TrbNavSearch::FindPrim(TFindType type) {
  if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
  if (searchOptions_.Has(TSearchOption::soNavReverse)) {
    // Indexed by the enum's value, so the entries rely on the order ftFirst, ftNext, ftPrior,
    // ftLast.
    constexpr TFindType kSwapped[] = {TFindType::ftLast, TFindType::ftPrior, TFindType::ftNext, TFindType::ftFirst};
    type = kSwapped[static_cast<int>(type)];
  }
  const TtaBits& result = Result();
  const bool forward = type == TFindType::ftFirst || type == TFindType::ftNext;
  int bit = -1;
  int64_t current = 0;
  switch (type) {
    case TFindType::ftFirst:
      bit = result.NextSet(0);
      break;
    case TFindType::ftLast:
      bit = result.LastSet();
      break;
    case TFindType::ftNext:
      if (!CurrentBit(current)) return false;
      // With base 100 and the table on record 105, the current bit is 5 and the scan starts at 6.
      // A record below the base clamps to 0, so the first match comes next.
      bit = result.NextSet(static_cast<int>(std::clamp<int64_t>(current + 1, 0, INT_MAX)));
      break;
    case TFindType::ftPrior:
      if (!CurrentBit(current)) return false;
      bit = result.PriorSet(static_cast<int>(std::clamp<int64_t>(current, 0, INT_MAX)));
      break;
  }
  // A match whose record has gone since the search is passed over, not taken as the end.
  TrbTextLink& text = *TextLink();
  while (bit >= 0) {
    if (text.GotoLocation(ResultBase() + bit)) return true;
    bit = forward ? result.NextSet(bit + 1) : result.PriorSet(bit);
  }
  return false;
}

bool TrbNavSearch::Matches() {
  if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
  int64_t bit = 0;
  // A record outside the result's range is no match and must not reach Test.
  if (!CurrentBit(bit) || bit < 0 || bit > Result().Max()) return false;
  return Result().Test(static_cast<int>(bit));
}

TrbSearch::TrbSearch() = default;

void TrbSearch::CheckSettings() const {
  TrbNavSearch::CheckSettings();
  if (rankMode_ != TRankMode::rmNone) RaiseScrivel(msg::kCapabilityNotSupported);
}

}  // namespace rb
