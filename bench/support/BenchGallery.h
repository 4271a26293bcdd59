// The inventory the window benches fill: a title, a colour from a drop-down list, a price, notes
// and a picture, with titles drawn from a made-up vocabulary whose word frequencies fall off
// steeply, as real descriptions do (a few common words, many rare ones).
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "inventory/DesignModel.h"
#include "inventory/ElementKind.h"
#include "tests/support/DesignBuilder.h"

namespace bench {

inline const std::vector<std::string> kColours = {"Red",  "Green", "Blue",  "Amber", "Black",  "White",
                                                  "Grey", "Brown", "Ochre", "Teal",  "Violet", "Cream"};

class Words {
 public:
  explicit Words(uint32_t seed) : random_(seed) {
    const char* syllables[] = {"ka", "lo",  "mi", "ter", "sa",  "vin", "ro",  "pel", "da",  "qua", "zor", "ni",
                               "be", "tor", "fu", "shi", "mar", "ho",  "len", "ca",  "dri", "nu",  "pos"};
    for (const char* a : syllables)
      for (const char* b : syllables) vocabulary_.push_back(std::string(a) + b);
  }
  std::string Phrase(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      const double u = std::uniform_real_distribution<double>(0, 1)(random_);
      text += (text.empty() ? "" : " ") + vocabulary_[static_cast<size_t>(std::pow(u, 3) * (vocabulary_.size() - 1))];
    }
    return text;
  }

 private:
  std::mt19937 random_;
  std::vector<std::string> vocabulary_;
};

inline inventory::DesignModel GalleryDesign() {
  using namespace inventory;
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Title", 40, 16, 16, 340, 21)
      .Add(ekDropDown, "Colour", 15, 16, 62, 127, 22, kColours)
      .Add(ekMoney, "Price", 9, 200, 62, 76, 21)
      .Add(ekMemo, "Notes", 0, 16, 108, 340, 89)
      .Add(ekPicture, "Photo", 0, 380, 16, 174, 116);
  return builder.Finish(290, 220);
}

}  // namespace bench
