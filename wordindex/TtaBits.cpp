/*
 * Keeps a set of record numbers as a bitmap together with a running count of its set bits. The
 * operations work through bits_, which points either into own_ or at a borrowed bitmap, so code
 * that reassigns or resizes own_ must point bits_ at it again. Single-bit changes adjust the count
 * as they go, while the operations on whole bitmaps mask the last byte where foreign bits could
 * enter it and then count afresh. The searches for a set bit skip zero bytes in runs and turn a
 * byte position back into a bit number.
 */
#include "wordindex/TtaBits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace rb {

namespace {

// Eight bitmap bytes as one number whose bit k is bit k of the run (byte 0 lowest).
uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// The inverse of Load64, with the same swap, so a loaded run goes back in its own byte order.
void Store64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}

// Built by shifts, so byte 0 is lowest on any machine and a bit's position in the result is its
// offset within the four bytes.
uint32_t LoadWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

// The order of the bytes does not change how many bits are set, so the runs are loaded here
// without the swap that Load64 makes.
int CountBits(const uint8_t* bytes, size_t length) {
  size_t i = 0;
  int count = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t v;
    std::memcpy(&v, bytes + i, 8);
    count += std::popcount(v);
  }
  for (; i < length; ++i) count += std::popcount(static_cast<unsigned>(bytes[i]));
  return count;
}

TtaBits::TtaBits() : TtaBits(0) {}

// A negative max becomes 0, and Max 0 still takes one byte because bit 0 exists. own_ is sized
// from max_, which relies on max_ being declared before it.
TtaBits::TtaBits(int max) : max_(max < 0 ? 0 : max), own_(BytesFor(max_), 0) { bits_ = own_.data(); }

TtaBits::TtaBits(const TtaBits& other)
    : max_(other.max_), count_(other.count_), own_(other.bits_, other.bits_ + other.ByteCount()) {
  bits_ = own_.data();
}

TtaBits& TtaBits::operator=(const TtaBits& other) {
  if (this == &other) return *this;
  // Going back to the own bitmap first means the assignment replaces own_ and leaves the borrowed
  // bytes as they are.
  if (Borrowed()) Return();
  own_.assign(other.bits_, other.bits_ + other.ByteCount());
  bits_ = own_.data();
  max_ = other.max_;
  count_ = other.count_;
  return *this;
}

// A borrowed bitmap is not the other set's memory to hand over, so its bytes are copied; an own
// bitmap is moved. The other set ends as an empty set with Max 0 and one byte, its bits_ pointing
// at that byte rather than at the storage it gave away.
TtaBits::TtaBits(TtaBits&& other) noexcept : max_(other.max_), count_(other.count_) {
  if (other.Borrowed())
    own_.assign(other.bits_, other.bits_ + other.ByteCount());
  else
    own_ = std::move(other.own_);
  bits_ = own_.data();
  other.max_ = other.count_ = other.ownCount_ = 0;
  other.own_.assign(1, 0);
  other.bits_ = other.own_.data();
}

TtaBits& TtaBits::operator=(TtaBits&& other) noexcept {
  if (this == &other) return *this;
  if (Borrowed()) Return();
  if (other.Borrowed())
    own_.assign(other.bits_, other.bits_ + other.ByteCount());
  else
    own_ = std::move(other.own_);
  bits_ = own_.data();
  max_ = other.max_;
  count_ = other.count_;
  other.max_ = other.count_ = other.ownCount_ = 0;
  other.own_.assign(1, 0);
  other.bits_ = other.own_.data();
  return *this;
}

void TtaBits::SetMax(int max) {
  if (max < 0) max = 0;
  if (Borrowed()) Return();
  const bool shrinking = max < max_;
  max_ = max;
  own_.resize(BytesFor(max_), 0);
  bits_ = own_.data();
  // Growing needs neither step, since the bits beyond the old Max were already 0 and the new bytes
  // are zero. Shrinking from Max 15 to 9 keeps both bytes, so bits 10 to 15 must be masked away
  // and the count taken again.
  if (shrinking) {
    MaskTail();
    Recount();
  }
}

void TtaBits::Release() {
  if (Borrowed()) Return();
  max_ = 0;
  count_ = 0;
  // Swapping with a fresh vector gives the memory back, whereas a resize would keep the capacity.
  std::vector<uint8_t>(1, 0).swap(own_);
  bits_ = own_.data();
}

// A number out of range is simply not in the set, unlike in Set and Clear, which throw.
bool TtaBits::Test(int n) const {
  if (n < 0 || n > max_) return false;
  return (bits_[n >> 3] >> (n & 7)) & 1;
}

void TtaBits::Set(int n) {
  if (n < 0 || n > max_) throw std::out_of_range("Bit number out of range");
  uint8_t& byte = bits_[n >> 3];
  const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
  // The count moves only when the bit really changes, so setting a bit twice counts it once.
  if (!(byte & mask)) {
    byte |= mask;
    ++count_;
  }
}

void TtaBits::Clear(int n) {
  if (n < 0 || n > max_) throw std::out_of_range("Bit number out of range");
  uint8_t& byte = bits_[n >> 3];
  const uint8_t mask = static_cast<uint8_t>(1u << (n & 7));
  if (byte & mask) {
    byte &= static_cast<uint8_t>(~mask);
    --count_;
  }
}

void TtaBits::ClearAll() {
  std::memset(bits_, 0, ByteCount());
  count_ = 0;
}

void TtaBits::SetAll() {
  std::memset(bits_, 0xFF, ByteCount());
  MaskTail();
  count_ = max_ + 1;
}

void TtaBits::AndWith(const TtaBits& other) {
  const size_t common = std::min(ByteCount(), other.ByteCount());
  size_t i = 0;
  for (; i + 8 <= common; i += 8) Store64(bits_ + i, Load64(bits_ + i) & Load64(other.bits_ + i));
  for (; i < common; ++i) bits_[i] &= other.bits_[i];
  // Bytes that the other set does not have count as 0, so they are cleared here.
  std::memset(bits_ + common, 0, ByteCount() - common);
  Recount();
}

void TtaBits::OrWith(const TtaBits& other) {
  const size_t common = std::min(ByteCount(), other.ByteCount());
  size_t i = 0;
  for (; i + 8 <= common; i += 8) Store64(bits_ + i, Load64(bits_ + i) | Load64(other.bits_ + i));
  for (; i < common; ++i) bits_[i] |= other.bits_[i];
  // The other set may have a larger Max within the shared last byte, and its bits there must not
  // enter this set.
  MaskTail();
  Recount();
}

int TtaBits::CountAnd(const TtaBits& other) const {
  const size_t common = std::min(ByteCount(), other.ByteCount());
  size_t i = 0;
  int count = 0;
  for (; i + 8 <= common; i += 8) count += std::popcount(Load64(bits_ + i) & Load64(other.bits_ + i));
  for (; i < common; ++i) count += std::popcount(static_cast<unsigned>(bits_[i] & other.bits_[i]));
  return count;
}

// With bit 37 the lowest one set, word 0 is zero and word 1 has its lowest bit at 5, giving 32 + 5
// = 37.
int TtaBits::FirstSet() const {
  const size_t bytes = ByteCount();
  const size_t words = bytes / 4;
  for (size_t w = 0; w < words; ++w) {
    const uint32_t v = LoadWord(bits_ + 4 * w);
    if (v) return static_cast<int>(32 * w) + std::countr_zero(v);
  }
  for (size_t i = words * 4; i < bytes; ++i)
    if (bits_[i]) return static_cast<int>(8 * i) + std::countr_zero(static_cast<unsigned>(bits_[i]));
  return -1;
}

int TtaBits::LastSet() const {
  // A make asks this of sets whose end is still mostly empty: the zeros are skipped a word of
  // eight bytes at a time.
  const size_t bytes = ByteCount();
  const size_t words = bytes / 8;
  // The bytes after the last full run hold the highest numbers, so they are looked at first. Byte
  // 9 holding 5 has five leading zeros, which gives 72 + 7 - 5 = 74.
  for (size_t i = bytes; i > words * 8; --i)
    if (bits_[i - 1]) return static_cast<int>(8 * (i - 1)) + 7 - std::countl_zero(static_cast<uint8_t>(bits_[i - 1]));
  for (size_t w = words; w > 0; --w) {
    const uint64_t v = Load64(bits_ + 8 * (w - 1));
    if (v) return static_cast<int>(64 * (w - 1)) + 63 - std::countl_zero(v);
  }
  return -1;
}

int TtaBits::NextSet(int n) const {
  if (n < 0) n = 0;
  if (n > max_) return -1;
  size_t i = static_cast<size_t>(n) >> 3;
  // Drops the bits before n in its byte. For n = 13 the mask keeps bits 13 to 15, so a byte with
  // bits 11 and 14 set answers 14.
  const unsigned first = bits_[i] & (0xFFu << (n & 7));
  if (first) return static_cast<int>(8 * i) + std::countr_zero(first);
  const size_t bytes = ByteCount();
  // Sparse sets are mostly zero bytes: skip them eight at a time.
  for (++i; i + 8 <= bytes; i += 8) {
    const uint64_t chunk = Load64(bits_ + i);
    if (chunk) return static_cast<int>(8 * i) + std::countr_zero(chunk);
  }
  for (; i < bytes; ++i)
    if (bits_[i]) return static_cast<int>(8 * i) + std::countr_zero(static_cast<unsigned>(bits_[i]));
  return -1;
}

int TtaBits::PriorSet(int n) const {
  if (n <= 0) return -1;
  // Any n beyond Max starts the search at Max itself.
  if (n > max_) n = max_ + 1;
  const int last = n - 1;
  size_t i = static_cast<size_t>(last) >> 3;
  // Keeps the bits up to n - 1 in its byte: for n = 13, last is 12 and the mask 0x1F keeps bits 8
  // to 12.
  const unsigned partial = bits_[i] & (0xFFu >> (7 - (last & 7)));
  if (partial) return static_cast<int>(8 * i) + 7 - std::countl_zero(static_cast<uint8_t>(partial));
  // Whole bytes down to an eight-byte boundary, then eight bytes at a time.
  while (i > 0 && i % 8 != 0) {
    --i;
    if (bits_[i]) return static_cast<int>(8 * i) + 7 - std::countl_zero(bits_[i]);
  }
  while (i >= 8) {
    i -= 8;
    const uint64_t v = Load64(bits_ + i);
    if (v) return static_cast<int>(8 * i) + 63 - std::countl_zero(v);
  }
  return -1;
}

// For Max 9 the last byte uses two bits, so the mask is 3 and bits 8 and 9 stay. A full last byte
// needs no mask.
void TtaBits::MaskTail() {
  const int used = (max_ & 7) + 1;
  if (used < 8) bits_[ByteCount() - 1] &= static_cast<uint8_t>((1u << used) - 1);
}

void TtaBits::Recount() { count_ = CountBits(bits_, ByteCount()); }

void TtaBits::Borrow(uint8_t* bitmap, int count) {
  // Borrowing again while already borrowed must not overwrite the saved count with that of a
  // foreign bitmap.
  if (!Borrowed()) ownCount_ = count_;
  bits_ = bitmap;
  count_ = count;
}

// Call this only while borrowed, because ownCount_ may be out of date otherwise. Changes made
// meanwhile stay in the foreign bitmap, but their count is dropped here, so read Count first.
void TtaBits::Return() {
  bits_ = own_.data();
  count_ = ownCount_;
}

}  // namespace rb
