/*
 * Packs a set of bit numbers into a compressed block by one of five methods and unpacks it again.
 * Both entry points wrap their input in a source, a bitmap or an ascending list, and
 * CompressSource reads either one through the same calls. It settles sets of up to three bits
 * itself and leaves larger ones to CompressMany; the header goes in last, once method and size are
 * known. DecompressBlock checks the header, then either restores whole bitmap bytes or sets the
 * bits one by one.
 */
#include "wordindex/BlockCompression.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "wordindex/BlockLayout.h"
#include "wordindex/EScrivel.h"
#include "wordindex/RunLength.h"

namespace rb {

using namespace block;

namespace {

// The set bits a compressor reads from a bitmap.
class BitmapSource {
 public:
  explicit BitmapSource(const TtaBits& bits) : bits_(bits) {}
  int Count() const { return bits_.Count(); }
  int First() const { return bits_.FirstSet(); }
  int Last() const { return bits_.LastSet(); }
  int Second(int first) const { return bits_.NextSet(first + 1); }
  int64_t BitmapBytes() const { return static_cast<int64_t>(bits_.ByteCount()); }
  // Calls take with every set bit after first and before (or up to) end, ascending.
  template <typename Take>
  void Between(int first, int end, bool inclusive, Take&& take) const {
    for (int n = bits_.NextSet(first + 1); n >= 0 && (n < end || (inclusive && n == end)); n = bits_.NextSet(n + 1))
      take(n);
  }
  // The bitmap bytes from byte first div 8 to byte last div 8.
  const uint8_t* Span(int first, int) { return bits_.Data() + first / 8; }
  // Those bytes run-length coded, or -1 (RunLengthEncode).
  int RunLength(int first, int last, uint8_t* out) {
    return RunLengthEncode(Span(first, last), static_cast<size_t>(last / 8 - first / 8 + 1), out);
  }

 private:
  const TtaBits& bits_;
};

// The set bits a compressor reads from an ascending list of bit numbers; the bitmap bytes of a
// span are only made when a method needs them.
class ListSource {
 public:
  // The list must be ascending without repeats, because First, Last and Second simply pick by
  // position. The list and scratch are borrowed and must outlive the source.
  ListSource(const int32_t* bits, int count, int max, std::vector<uint8_t>& scratch)
      : bits_(bits), count_(count), max_(max), scratch_(scratch) {}
  int Count() const { return count_; }
  int First() const { return bits_[0]; }
  int Last() const { return bits_[count_ - 1]; }
  int Second(int) const { return bits_[1]; }
  int64_t BitmapBytes() const { return static_cast<int64_t>(TtaBits::BytesFor(max_)); }
  template <typename Take>
  void Between(int, int, bool inclusive, Take&& take) const {
    // The first element is the bit before the range and the last one is its end, so positions
    // replace the comparisons a bitmap needs.
    const int end = inclusive ? count_ : count_ - 1;
    for (int i = 1; i < end; ++i) take(bits_[i]);
  }
  // Rebuilds only the bytes between first and last. Bits 10 and 20 give from = 1 and two bytes,
  // 0x04 and 0x10. The pointer holds until the next call, which reuses scratch.
  const uint8_t* Span(int first, int last) {
    const size_t from = static_cast<size_t>(first) / 8;
    scratch_.assign(static_cast<size_t>(last) / 8 - from + 1, 0);
    for (int i = 0; i < count_; ++i) {
      const size_t byte = static_cast<size_t>(bits_[i]) / 8 - from;
      scratch_[byte] = static_cast<uint8_t>(scratch_[byte] | 1u << (bits_[i] & 7));
    }
    return scratch_.data();
  }
  int RunLength(int first, int last, uint8_t* out) {
    const size_t from = static_cast<size_t>(first) / 8;
    return RunLengthEncodeBits(bits_, count_, from, static_cast<size_t>(last) / 8 - from + 1, out);
  }

 private:
  const int32_t* bits_;
  int count_;
  int max_;
  std::vector<uint8_t>& scratch_;
};

// Writes the bit numbers after first and before last as 32-bit integers at out.
template <typename Source>
void WriteList(const Source& bits, int first, int last, uint8_t* out) {
  // With first and last in the header, a set of c bits needs c - 2 numbers here.
  bits.Between(first, last, false, [&](int n) {
    Put(out, 0, n);
    out += 4;
  });
}

// Writes the 16-bit gaps of every set bit after first up to last; false when one does not fit.
template <typename Source>
bool WriteGaps(const Source& bits, int first, int last, uint8_t* out) {
  bool fits = true;
  int previous = first;
  bits.Between(first, last, true, [&](int n) {
    const int gap = n - previous;
    if (gap > 0xFFFF) fits = false;
    Put16(out, static_cast<uint16_t>(gap));
    out += 2;
    previous = n;
  });
  return fits;
}

// The defaults serve sets of up to two bits: first and last in the header say it all, and there is
// no payload.
struct Choice {
  int method = 1;
  int size = kCompressedHeaderSize;
};

// Four or more bits: choose by cost, then produce.
template <typename Source>
Choice CompressMany(Source& bits, int c, int first, int last, uint8_t* out) {
  const int64_t bitmapBytes = bits.BitmapBytes();
  const int64_t copySize = bitmapBytes + kCopyHeaderSize;
  const int64_t compressSize = bitmapBytes + kCompressedHeaderSize;
  const int span = last / 8 - first / 8 + 1;
  uint8_t* payload = out + kPayload;
  int method = 4;
  int64_t size = span + kCompressedHeaderSize;
  std::optional<int64_t> cost3;
  std::optional<int64_t> cost2;
  // c bits have c - 1 gaps of at least 1, so no gap exceeds spread + 2. Below 65534 every gap
  // therefore fits 16 bits, which is why method 3 below need not look at the result of WriteGaps.
  const int64_t spread = static_cast<int64_t>(last) - first - c;
  if (c <= 256 && spread < 65534) {
    // The header's 24 bytes plus 2 for each of the c - 1 gaps.
    const int64_t cost = 2 * c + 22;
    if (cost <= copySize) {
      cost3 = cost;
      if (cost < size) method = 3, size = cost;
    }
  }
  if (c <= 256 && spread >= 65534) {
    // The header's 24 bytes plus 4 for each of the c - 2 numbers between first and last.
    cost2 = 4 * c + 16;
    if (*cost2 < size) method = 2, size = *cost2;
  }
  // A guess at the run-length size, adding the set bits of a sparse span or the clear bits of a
  // dense one. Four bits from 0 to 799 give 799 / 4 / 127 = 1, plus 24, plus 4 = 29, just under
  // the 30 of method 3, so coding is tried first.
  int64_t estimate = ((static_cast<int64_t>(last) - first) / 4) / 127 + 24;
  if (c < span)
    estimate += c;
  else if (c > 7 * static_cast<int64_t>(span))
    estimate += 8 * static_cast<int64_t>(span) - c;
  if (estimate < size) method = 5, size = estimate;

  const int gapBytes = 2 * (c - 1);
  switch (method) {
    case 2: {
      WriteList(bits, first, last, payload);
      // A wide spread can still have small gaps: 0, 40000, 80000, 120000 take 32 bytes as a list
      // but 30 as gaps. The gaps are tried behind the list, so the list survives if one does not
      // fit, and the test keeps both within the room of the bitmap bytes.
      if (static_cast<int64_t>(c - 1) * 6 < bitmapBytes) {
        uint8_t* gaps = payload + 4 * (c - 2);
        if (WriteGaps(bits, first, last, gaps)) {
          std::memmove(payload, gaps, gapBytes);
          return {3, 2 * c + 22};
        }
      }
      return {2, static_cast<int>(size)};
    }
    case 3:
      WriteGaps(bits, first, last, payload);
      return {3, static_cast<int>(size)};
    case 5: {
      const int coded = bits.RunLength(first, last, payload);
      // Leaves the switch for the plain copy of the span at the end.
      if (coded < 0) break;
      size = coded + kCompressedHeaderSize;
      // The estimate may have been too low, so the real coded size is held against the exact costs
      // noted earlier, and a cheaper form overwrites the coded bytes.
      if (cost3 && *cost3 < size) {
        WriteGaps(bits, first, last, payload);
        return {3, static_cast<int>(*cost3)};
      }
      if (cost2 && *cost2 < size) {
        WriteList(bits, first, last, payload);
        return {2, static_cast<int>(*cost2)};
      }
      // Gaps may still win where no cost was noted for them. They are tried behind the coded
      // bytes, which stay valid if a gap does not fit; the last condition keeps both inside the
      // output buffer.
      if (c < 256 && gapBytes < size - 24 && size + gapBytes < compressSize) {
        uint8_t* gaps = out + size;
        if (WriteGaps(bits, first, last, gaps)) {
          std::memmove(payload, gaps, gapBytes);
          return {3, kCompressedHeaderSize + gapBytes};
        }
      }
      return {5, static_cast<int>(size)};
    }
    default:
      break;
  }
  std::memcpy(payload, bits.Span(first, last), span);
  return {4, span + kCompressedHeaderSize};
}

// Bits past the set's range belong to records that have gone since the block was stored (the
// range shrank); they are passed over.
void SetChecked(TtaBits& bits, int64_t n) {
  if (n < 0) RaiseScrivel(msg::kInvalidBlockSize);
  if (n <= bits.Max()) bits.Set(static_cast<int>(n));
}

template <typename Source>
int CompressSource(Source& bits, int32_t useStamp, uint8_t* out) {
  const int c = bits.Count();
  const int first = c > 0 ? bits.First() : 0;
  int last = first;
  Choice choice;
  if (c == 2) {
    last = bits.Last();
  } else if (c == 3) {
    last = bits.Last();
    const int span = last / 8 - first / 8 + 1;
    // Up to three bitmap bytes beat the four of a stored number. Bits 3, 9, 20 span 3 bytes and
    // make a block of 27; with 40 as the last bit the span is 6, so the middle bit is stored and
    // the block takes 28.
    if (span < 4) {
      std::memcpy(out + kPayload, bits.Span(first, last), span);
      choice = {4, span + kCompressedHeaderSize};
    } else {
      Put(out, kPayload, bits.Second(first));
      choice = {1, kCompressedHeaderSize + 4};
    }
  } else if (c >= 4) {
    last = bits.Last();
    choice = CompressMany(bits, c, first, last, out);
  }
  Put(out, kUseStamp, useStamp);
  Put(out, kCount, -c);
  Put(out, kSize, choice.size);
  Put(out, kFirst, first);
  Put(out, kLast, last);
  Put(out, kMethod, choice.method);
  return choice.size;
}

}  // namespace

int CompressBitSet(const TtaBits& bits, int32_t useStamp, uint8_t* out) {
  BitmapSource source(bits);
  return CompressSource(source, useStamp, out);
}

int CompressBitList(const int32_t* bits, int count, int max, int32_t useStamp, uint8_t* out,
                    std::vector<uint8_t>& scratch) {
  ListSource source(bits, count, max, scratch);
  return CompressSource(source, useStamp, out);
}

void DecompressBlock(TtaBits& bits, const uint8_t* block, size_t available) {
  if (available < static_cast<size_t>(kCompressedHeaderSize)) RaiseScrivel(msg::kInvalidBlockSize);
  const int32_t count = Get(block, kCount);
  const int32_t size = Get(block, kSize);
  const int32_t first = Get(block, kFirst);
  const int32_t last = Get(block, kLast);
  const int32_t method = Get(block, kMethod);
  if (count == 0) {  // an empty set in either form (BlockLayout invariant 4)
    bits.ClearAll();
    return;
  }
  // A positive count marks a copy block, which is not read here.
  if (count > 0) RaiseScrivel(msg::kInvalidBlockSize);
  if (size < kCompressedHeaderSize || static_cast<size_t>(size) > available || first < 0 || last < first ||
      method < 1 || method > 5)
    RaiseScrivel(msg::kInvalidBlockSize);
  const uint8_t* payload = block + kPayload;
  const size_t payloadBytes = static_cast<size_t>(size) - kCompressedHeaderSize;

  if (method == 4 || method == 5) {
    const size_t from = static_cast<size_t>(first) / 8;
    const size_t span = static_cast<size_t>(last) / 8 - from + 1;
    uint8_t* data = bits.Data();
    std::memset(data, 0, bits.ByteCount());
    // A span reaching past the set's range is decoded aside and only its part in range kept.
    const size_t room = from < bits.ByteCount() ? bits.ByteCount() - from : 0;
    std::vector<uint8_t> aside(span > room ? span : 0);
    uint8_t* target = span > room ? aside.data() : data + from;
    if (method == 4) {
      if (payloadBytes < span) RaiseScrivel(msg::kInvalidBlockSize);
      std::memcpy(target, payload, span);
    } else if (RunLengthDecode(payload, payloadBytes, target, span) < 0) {
      bits.ClearAll();
      RaiseScrivel(msg::kDecompressBufferTooSmall);
    }
    if (span > room && room > 0) std::memcpy(data + from, aside.data(), room);
    // The last byte kept may hold bits above Max, so they must be cleared before the count is
    // taken.
    bits.MaskTail();
    // Bytes outside the span are zero; counting the span alone spares a scan of the set.
    bits.SetCount(room == 0 ? 0 : CountBits(data + from, std::min(span, room)));
    return;
  }

  // The other methods keep first and last in the header, so one or two bits need no payload at
  // all.
  bits.ClearAll();
  SetChecked(bits, first);
  if (count < -1) SetChecked(bits, last);
  if (count >= -2) return;
  if (method == 1) {
    if (payloadBytes < 4) RaiseScrivel(msg::kInvalidBlockSize);
    SetChecked(bits, Get(payload, 0));
  } else if (method == 2) {
    for (size_t i = 0; i + 4 <= payloadBytes; i += 4) SetChecked(bits, Get(payload, static_cast<int>(i)));
  } else {
    // The running sum is 64 bits wide so that a long row of gaps cannot overflow before SetChecked
    // compares it with the range. The last gap leads to last, which was already set above.
    int64_t n = first;
    for (size_t i = 0; i + 2 <= payloadBytes; i += 2) {
      n += Get16(payload + i);
      SetChecked(bits, n);
    }
  }
}

}  // namespace rb
