// Compressing a bit set into a compressed block and back (block layout in BlockLayout.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "wordindex/TtaBits.h"

namespace rb {

// Writes the compressed block of bits into out (ByteCount() + 24 bytes) with the given use stamp;
// returns its size. The method is chosen from cost estimates before anything is written.
int CompressBitSet(const TtaBits& bits, int32_t useStamp, uint8_t* out);

// The same for the set of the ascending bit numbers bits[0 .. count-1] with the given Max, made
// from the list without a bitmap of the whole set; scratch holds a span's bytes when a method
// needs them. The block is byte for byte the one CompressBitSet writes for that set.
int CompressBitList(const int32_t* bits, int count, int max, int32_t useStamp, uint8_t* out,
                    std::vector<uint8_t>& scratch);

// Replaces the content of bits by a compressed block of at most available bytes. Raises 30470
// when the block's bits do not fit below Max and 30477 when the block is malformed.
void DecompressBlock(TtaBits& bits, const uint8_t* block, size_t available);

}  // namespace rb
