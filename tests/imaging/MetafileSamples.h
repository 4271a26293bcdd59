// The metafile samples of tests/data/metafiles (made by its make_samples.py): one scene as a WMF
// and as an EMF, and where its parts are, in pixels of the 192 x 144 picture.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/RgbImage.h"

namespace fixtures {

inline std::vector<uint8_t> ReadSample(const std::string& name) {
  const char* folder = std::getenv("QUILLERY_TEST_DATA");
  std::ifstream file(std::string(folder ? folder : "tests/data") + "/metafiles/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline constexpr int kSceneWidth = 192;
inline constexpr int kSceneHeight = 144;
inline constexpr imaging::Rgb kSceneRed{220, 30, 30};
inline constexpr imaging::Rgb kSceneGreen{30, 160, 60};
inline constexpr imaging::Rgb kSceneBlue{40, 60, 210};
inline constexpr imaging::Rgb kSceneYellow{240, 210, 40};

}  // namespace fixtures
