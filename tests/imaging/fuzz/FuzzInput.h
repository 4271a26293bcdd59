// How the fuzzer reads its input: one selector byte, then the picture file's bytes. The selector
// picks the decoder (low three bits), the tile variant (bit 3) and the thumbnail width (high bits).
#pragma once

#include <cstdint>

namespace fuzzinput {

// Metafiles are played and, where a rasterizer is installed, drawn.
inline constexpr const char* kExtensions[8] = {".JPG", ".GIF", ".BMP", ".ICO", ".WMF", ".EMF", ".JPG", ".GIF"};

inline uint8_t Selector(int kindIndex, bool tile, int widthStep) {
  return static_cast<uint8_t>((kindIndex & 7) | (tile ? 8 : 0) | ((widthStep & 15) << 4));
}

}  // namespace fuzzinput
