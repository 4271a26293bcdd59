#include "wordindex/RecordSetBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "wordindex/BlockCompression.h"
#include "wordindex/TtaBits.h"
#include "wordindex/WordPostings.h"

namespace rb {

namespace {
// A listed offset takes 32 bits; past one in 32 records a bitmap is the smaller form.
constexpr int64_t kBitsPerListedOffset = 32;
}  // namespace

int RecordSetBuilder::Build(const PostingOffsets& offsets, TtaBits& bits, uint8_t* out) {
  if (offsets.Count() * kBitsPerListedOffset > int64_t{bits.Max()} + 1) {
    try {
      offsets.SetBitsIn(bits);
    } catch (...) {
      bits.ClearAll();
      throw;
    }
    const int size = CompressBitSet(bits, 0, out);
    bits.ClearAll();
    return size;
  }
  list_.clear();
  if (!offsets.AppendTo(list_)) {
    // Records read out of order, or the same record met twice apart.
    std::sort(list_.begin(), list_.end());
    list_.erase(std::unique(list_.begin(), list_.end()), list_.end());
  }
  if (!list_.empty() && (list_.front() < 0 || list_.back() > bits.Max()))
    throw std::out_of_range("Bit number out of range");
  return CompressBitList(list_.data(), static_cast<int>(list_.size()), bits.Max(), 0, out, span_);
}

}  // namespace rb
