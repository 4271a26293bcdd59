// Makes a word's compressed record set from the offsets a make collected for it: the very block
// the word's record set would compress to. Words met in many records go through a bitmap; the
// others go from their sorted list straight to the compressed form, so a word met a few times
// never costs a bitmap of the whole range.
#pragma once

#include <cstdint>
#include <vector>

namespace rb {

class PostingOffsets;
class TtaBits;

class RecordSetBuilder {
 public:
  // Writes the block into out (the set's byte count + 24 bytes) and returns its size. bits is an
  // empty set with the make's Max; it is left empty. An offset beyond Max is a container error.
  int Build(const PostingOffsets& offsets, TtaBits& bits, uint8_t* out);

 private:
  std::vector<int32_t> list_;
  std::vector<uint8_t> span_;
};

}  // namespace rb
