// How the fuzzer reads its input: one selector byte, then the picture file's bytes. The selector
// picks the decoder (low two bits), the tile variant (bit 2) and the thumbnail width (high bits).
#pragma once

#include <cstdint>

namespace fuzzinput {

inline constexpr const char* kExtensions[4] = {".JPG", ".GIF", ".BMP", ".ICO"};

inline uint8_t Selector(int kindIndex, bool tile, int widthStep) {
  return static_cast<uint8_t>((kindIndex & 3) | (tile ? 4 : 0) | ((widthStep & 31) << 3));
}

}  // namespace fuzzinput
