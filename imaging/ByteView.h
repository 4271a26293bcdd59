// Bounds-checked reading of little- and big-endian numbers from a byte block read from disk. Every
// read says whether the bytes were there; nothing is read past the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

  // True when [offset, offset + count) lies inside the block.
  bool Has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }

  // The bytes from offset to the end (empty when offset is past the end).
  ByteView From(uint64_t offset) const {
    return offset <= size_ ? ByteView(data_ + offset, size_ - offset) : ByteView();
  }

  bool U8(uint64_t offset, uint32_t& value) const {
    if (!Has(offset, 1)) return false;
    value = data_[offset];
    return true;
  }
  bool U16(uint64_t offset, uint32_t& value, bool bigEndian = false) const {
    if (!Has(offset, 2)) return false;
    const uint8_t* p = data_ + offset;
    value = bigEndian ? (uint32_t{p[0]} << 8 | p[1]) : (uint32_t{p[1]} << 8 | p[0]);
    return true;
  }
  bool U32(uint64_t offset, uint32_t& value, bool bigEndian = false) const {
    if (!Has(offset, 4)) return false;
    const uint8_t* p = data_ + offset;
    value = bigEndian ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                      : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    return true;
  }
  bool I32(uint64_t offset, int32_t& value) const {
    uint32_t raw = 0;
    if (!U32(offset, raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace imaging
