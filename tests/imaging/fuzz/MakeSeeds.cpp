// Writes the fuzzer's starting corpus into a folder: small valid files of every kind and variant,
// each behind its selector byte.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/imaging/ImageFixtures.h"
#include "tests/imaging/fuzz/FuzzInput.h"

// The folder has to exist already, since opening a file does not create it. The printed count
// tells how many seeds were written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_imaging_seeds FOLDER\n");
    return 1;
  }
  using namespace fixtures;
  // A width of 19 makes BMP rows need padding: at one bit a pixel they take 3 bytes, padded to 4,
  // and at eight bits 19, padded to 20.
  const IndexedPicture small = Blocks(19, 11, 3, 2, 5);
  const IndexedPicture wide = Blocks(40, 9, 8, 1, 16);
  struct Seed {
    // Index into fuzzinput::kExtensions, so it has to match the format of the bytes.
    int kind;
    std::string bytes;
  };
  // The mask of 19 * 11 entries has one for each pixel of small and must change with its size.
  std::vector<Seed> seeds = {
      {0, MakeJpeg(small.ToRgb())},
      {0, MakeJpeg(wide.ToRgb(), 6)},
      {0, MakeJpeg(small.ToRgb(), 8, true)},
      {1, MakeGif(small, {.gif89 = false})},
      {1, MakeGif(wide, {.gif89 = true, .interlaced = true, .transparentIndex = 2})},
      {2, MakeBmp(small, {.bitCount = 1})},
      {2, MakeBmp(wide, {.bitCount = 4, .compression = 2})},
      {2, MakeBmp(small, {.bitCount = 8, .compression = 1})},
      {2, MakeBmp(small, {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}})},
      {2, MakeBmp(wide, {.bitCount = 24, .topDown = true})},
      {2, MakeBmp(small, {.bitCount = 32, .headerSize = 124})},
      {2, MakeBmp(small, {.bitCount = 8, .headerSize = 12})},
      {3, MakeIco({{.picture = small, .bitCount = 32}, {.picture = wide, .bitCount = 8}})},
      {3, MakeIco({{.picture = small, .bitCount = 4, .andMask = std::vector<uint8_t>(19 * 11, 1)}})},
  };
  // The metafile samples of the tests, when the test data is at hand.
  for (const auto& [kind, name] : {std::pair{4, "sample.wmf"}, std::pair{5, "sample.emf"}}) {
    // A sample that cannot be opened reads as no bytes and is left out below, without an error.
    std::ifstream sample(std::string(QUILLERY_TEST_DATA_DIR) + "/metafiles/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    if (!bytes.empty()) seeds.push_back({kind, std::move(bytes)});
  }
  int written = 0;
  for (size_t i = 0; i < seeds.size(); ++i) {
    // The position in the list varies the other settings: odd seeds use the tile fit, and the
    // index becomes the width step. Seed 5 is a BMP, so its selector is 2 + 8 + 5 * 16 = 90, which
    // the fuzzer reads as a tile 81 wide. Only four bits hold the step, so a seventeenth seed
    // would start again at 0.
    const char selector = static_cast<char>(fuzzinput::Selector(seeds[i].kind, i % 2 == 1, static_cast<int>(i)));
    // Binary mode keeps line-end bytes inside the pictures from being translated.
    std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(i), std::ios::binary);
    out << selector << seeds[i].bytes;
    written += out.good() ? 1 : 0;
  }
  std::printf("%d seeds\n", written);
  return 0;
}
