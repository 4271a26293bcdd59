// The settings a search is configured by. Only an AND search over words (slAnd, smSearch,
// rmNone) is evaluated; the other values are kept so that settings read back unchanged, and a
// search asked to use them refuses to run.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace rb {

enum class TSearchLogic { slAnd, slPhrase, slNear, slLike, slOr, slNot, slExpression, slSmart };
enum class TSearchMode { smSearch, smNarrow, smWiden };
enum class TRankMode { rmNone, rmCount, rmPercent, rmPresense };
enum class TSearchOption : uint8_t { soLazyPhrase, soNavNatural, soNavReverse };
enum class TFindType { ftFirst, ftNext, ftPrior, ftLast };

class TSearchOptions {
 public:
  constexpr TSearchOptions() = default;
  constexpr TSearchOptions(std::initializer_list<TSearchOption> options) {
    for (TSearchOption o : options) bits_ |= Bit(o);
  }
  constexpr bool Has(TSearchOption o) const { return bits_ & Bit(o); }
  constexpr bool operator==(const TSearchOptions&) const = default;

 private:
  static constexpr uint8_t Bit(TSearchOption o) { return static_cast<uint8_t>(1u << static_cast<int>(o)); }
  uint8_t bits_ = 0;
};

}  // namespace rb
