// What a lock is taken on, by whom, and of which type.
#pragma once

#include <compare>
#include <cstdint>

namespace ff {

enum TffSrLockType : uint8_t {
  ffsltNone,
  ffsltIntentS,
  ffsltIntentX,
  ffsltShare,
  ffsltSIX,
  ffsltUpdate,
  ffsltExclusive,
};

enum class LockScope : uint8_t { kRecord, kContent, kTable };

struct LockResource {
  LockScope scope = LockScope::kRecord;
  uint32_t table = 0;  // the engine's table object
  uint64_t item = 0;   // reference number for record locks, 0 otherwise
  auto operator<=>(const LockResource&) const = default;
};

using LockOwner = uint64_t;

}  // namespace ff
