// A bare engine for the tests of components that an engine drives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "wordindex/BlockLayout.h"
#include "wordindex/TrbEngine.h"

namespace rbtest {

class RecordingEngine : public rb::TrbEngine {
 public:
  std::vector<std::string> handled;
  std::vector<std::pair<std::string, int>> written;  // word and count of each written block

  void HandleWord(const std::string& word) override { handled.push_back(word); }
  void WriteProperties() override {}
  void WriteBlock(const std::string& word, uint8_t* block) override {
    written.emplace_back(word, std::abs(rb::block::Get(block, rb::block::kCount)));
  }
};

}  // namespace rbtest
