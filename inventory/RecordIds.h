// The ID a new record gets: one more than the highest ID the table holds. The record form, the
// import and the tool's record commands all number records this way.
#pragma once

#include <cstdint>
#include <optional>

namespace ff {
class TffTable;
}

namespace inventory {

class RecordIds {
 public:
  // The first of count new IDs after the highest: highest + 1, or 1 when the table has none or
  // only IDs below 1 (no record is numbered 0 or less by us). Nothing when the count would pass
  // the highest ID a record can have.
  static std::optional<int32_t> NextAfter(std::optional<int32_t> highest, int64_t count = 1);
  // The highest "ID" of an open table: read at the end of an ascending index on ID alone when
  // the table has one (it is left on that index), else by reading every row. Nothing when empty.
  static std::optional<int32_t> Highest(ff::TffTable& table);
};

}  // namespace inventory
