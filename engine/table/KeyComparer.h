// Orders the keys of one index (key layout in DataDictionary.h).
//
// Field by field in index order: two nulls are equal, a null sorts before a value; values compare
// by type; a descending index negates each field's result; the first unequal field decides.
// Index 0's keys are reference numbers and compare as unsigned numbers. Built once per index
// and kept: comparing allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/table/DataDictionary.h"

namespace ff {

class KeyComparer {
 public:
  KeyComparer(const TffDataDictionary& dictionary, int32_t index);

  // fieldCount: how many leading fields take part (0 = all). partialLength: when not 0, only the
  // first partialLength characters of the last compared field count, if it is a string.
  int Compare(const uint8_t* a, const uint8_t* b, int32_t fieldCount = 0, int32_t partialLength = 0) const;

  int32_t KeyLength() const { return keyLength_; }
  bool IsReferenceIndex() const { return parts_.empty(); }
  int32_t FieldCount() const { return static_cast<int32_t>(parts_.size()); }

 private:
  struct KeyField {
    int32_t keyOffset;
    int32_t length;
    TffFieldType type;
  };
  int CompareValues(const KeyField& part, const uint8_t* a, const uint8_t* b, int32_t partialLength) const;

  std::vector<KeyField> parts_;
  int32_t keyLength_;
  int32_t flagsOffset_ = 0;
  bool descending_ = false;
  bool caseInsensitive_ = false;
  bool hasBlob_ = false;
};

// Reads a little-endian 64-bit reference number from a key.
uint64_t ReadReference(const uint8_t* key);

}  // namespace ff
