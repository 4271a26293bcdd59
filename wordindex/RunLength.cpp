#include "wordindex/RunLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rb {

namespace {

constexpr size_t kMaxGroup = 127;

// The bytes of a bitmap as they lie in memory.
class StoredBytes {
 public:
  explicit StoredBytes(const uint8_t* bytes) : bytes_(bytes) {}
  uint8_t At(size_t i) const { return bytes_[i]; }
  // How many bytes from i on equal value (the byte at i), at most longest (2 or more).
  size_t RunFrom(size_t i, uint8_t value, size_t longest) const {
    if (bytes_[i + 1] != value) return 1;
    size_t run = 2;
    // Sparse record sets are mostly long runs of zero bytes: compare eight bytes at a time.
    uint64_t repeated;
    std::memset(&repeated, value, sizeof repeated);
    for (uint64_t chunk; run + 8 <= longest; run += 8) {
      std::memcpy(&chunk, bytes_ + i + run, sizeof chunk);
      if (chunk != repeated) break;
    }
    while (run < longest && bytes_[i + run] == value) ++run;
    return run;
  }

 private:
  const uint8_t* bytes_;
};

// The bytes of a bitmap given by its ascending set bits, the span starting at byte from: the
// zero bytes between them are counted, never visited. Asked about ascending places only.
class ListedBytes {
 public:
  ListedBytes(const int32_t* bits, int count, size_t from) : bits_(bits), count_(count), from_(from) { Load(0); }
  uint8_t At(size_t i) {
    Seek(i);
    return at_ < count_ && place_ == i ? value_ : 0;
  }
  size_t RunFrom(size_t i, uint8_t value, size_t longest) {
    Seek(i);
    if (value == 0) return at_ < count_ ? std::min(place_ - i, longest) : longest;
    size_t run = 1;
    while (run < longest) {
      Load(next_);
      if (at_ < count_ && place_ == i + run && value_ == value)
        ++run;
      else
        break;
    }
    return run;
  }

 private:
  void Seek(size_t i) {
    while (at_ < count_ && place_ < i) Load(next_);
  }
  // Takes the byte of the bit at index k, with every later bit in the same byte.
  void Load(int k) {
    at_ = k;
    if (k >= count_) return;
    place_ = static_cast<size_t>(bits_[k]) / 8 - from_;
    value_ = 0;
    next_ = k;
    while (next_ < count_ && static_cast<size_t>(bits_[next_]) / 8 - from_ == place_)
      value_ = static_cast<uint8_t>(value_ | 1u << (bits_[next_++] & 7));
  }

  const int32_t* bits_;
  int count_;
  size_t from_;
  int at_ = 0;
  int next_ = 0;
  size_t place_ = 0;
  uint8_t value_ = 0;
};

template <typename Bytes>
int Encode(Bytes& source, size_t length, uint8_t* out) {
  if (length < 2) return -1;
  const size_t limit = length - 1;  // the coded string must stay below this
  size_t written = 0;
  size_t literalControl = 0;
  bool inLiteral = false;
  size_t i = 0;
  while (i < length) {
    const size_t longest = std::min(kMaxGroup, length - i);
    const uint8_t value = source.At(i);
    const size_t run = longest >= 2 ? source.RunFrom(i, value, longest) : 1;
    if (run >= 2) {
      if (written + 2 >= limit) return -1;
      out[written++] = static_cast<uint8_t>(0x80 + run);
      out[written++] = value;
      i += run;
      inLiteral = false;
    } else {
      if (!inLiteral || out[literalControl] == kMaxGroup) {
        if (written + 2 >= limit) return -1;
        literalControl = written;
        out[written++] = 0;
        inLiteral = true;
      } else if (written + 1 >= limit) {
        return -1;
      }
      ++out[literalControl];
      out[written++] = value;
      ++i;
    }
  }
  return static_cast<int>(written);
}

}  // namespace

int RunLengthEncode(const uint8_t* source, size_t length, uint8_t* out) {
  StoredBytes bytes(source);
  return Encode(bytes, length, out);
}

int RunLengthEncodeBits(const int32_t* bits, int count, size_t from, size_t length, uint8_t* out) {
  ListedBytes bytes(bits, count, from);
  return Encode(bytes, length, out);
}

long RunLengthDecode(const uint8_t* coded, size_t codedLength, uint8_t* target, size_t targetRoom) {
  size_t in = 0;
  size_t written = 0;
  while (in < codedLength) {
    const uint8_t control = coded[in++];
    const size_t k = control & 0x7F;
    if (k > targetRoom - written) return -1;
    if (control & 0x80) {
      if (in >= codedLength) return -1;
      std::memset(target + written, coded[in++], k);
    } else {
      if (k > codedLength - in) return -1;
      std::memcpy(target + written, coded + in, k);
      in += k;
    }
    written += k;
  }
  return static_cast<long>(written);
}

}  // namespace rb
