// Small pictures made in code for the imaging tests and the fuzzer's seeds: no binary fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/RgbImage.h"

namespace fixtures {

using imaging::Rgb;
using imaging::RgbImage;

// A palette picture: the common source of every fixture, so lossless formats can be compared
// pixel for pixel.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<uint8_t> indices;  // row-major, top row first

  uint8_t At(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
  RgbImage ToRgb() const;
};

// A picture of coloured blocks (blocksAcross x blocksDown), colours cycling through the palette.
IndexedPicture Blocks(int width, int height, int blocksAcross, int blocksDown, int colours);

std::vector<Rgb> TestPalette(int colours);

// JPEG bytes of the picture; when exifOrientation > 0 an EXIF block carrying it is added.
std::string MakeJpeg(const RgbImage& image, int exifOrientation = 0, bool bigEndianExif = false);

// A CMYK JPEG of one colour (as stored: libjpeg adds the Adobe marker, whose convention is that
// stored values are inverted ink amounts).
std::string MakeCmykJpeg(int width, int height, const uint8_t cmyk[4]);

struct GifOptions {
  bool gif89 = true;
  bool interlaced = false;
  int transparentIndex = -1;  // needs gif89
  int screenWidth = 0;        // 0: the picture's size
  int screenHeight = 0;
  int left = 0;
  int top = 0;
};
std::string MakeGif(const IndexedPicture& picture, const GifOptions& options = {});

struct BmpOptions {
  int bitCount = 24;
  bool topDown = false;
  uint32_t compression = 0;     // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  uint32_t headerSize = 40;     // 12 (core), 40, 108, 124
  std::vector<uint32_t> masks;  // with compression 3
};
std::string MakeBmp(const IndexedPicture& picture, const BmpOptions& options = {});

// What a decoder should give for the picture written with those options (16-bit and bit-field
// formats lose low bits).
RgbImage ExpectedBmp(const IndexedPicture& picture, const BmpOptions& options);

struct IconImage {
  IndexedPicture picture;
  int bitCount = 32;             // 32 (with alpha), 24, 8 or 4
  std::vector<uint8_t> andMask;  // 1 = transparent; row-major, top row first; empty: opaque
  uint8_t alpha = 255;           // for 32-bit images
  bool png = false;              // store a PNG signature instead of a bitmap
  int directoryBitCount = -1;    // what the directory claims; -1: bitCount
};
std::string MakeIco(const std::vector<IconImage>& images);

// Largest per-channel difference between two same-sized pictures (255 when sizes differ).
int MaxDifference(const RgbImage& a, const RgbImage& b);
// Largest per-channel difference between a pixel and a colour.
int Difference(Rgb a, Rgb b);

std::vector<uint8_t> Bytes(const std::string& s);

}  // namespace fixtures
