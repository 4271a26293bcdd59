// Building record sets and blocks for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "wordindex/BlockCompression.h"
#include "wordindex/BlockLayout.h"
#include "wordindex/TtaBits.h"

namespace rbtest {

inline rb::TtaBits MakeBits(int max, const std::vector<int>& set) {
  rb::TtaBits bits(max);
  for (int n : set) bits.Set(n);
  return bits;
}

inline std::vector<int> SetBitsOf(const rb::TtaBits& bits) {
  std::vector<int> out;
  for (int n = bits.NextSet(0); n >= 0; n = bits.NextSet(n + 1)) out.push_back(n);
  return out;
}

// The compressed block of a set, cut to its size.
inline std::vector<uint8_t> CompressedBlock(const rb::TtaBits& bits) {
  std::vector<uint8_t> out(bits.ByteCount() + 24);
  const int size = rb::CompressBitSet(bits, 7, out.data());
  out.resize(static_cast<size_t>(size));
  return out;
}

inline int Field(const std::vector<uint8_t>& block, int offset) { return rb::block::Get(block.data(), offset); }

}  // namespace rbtest
