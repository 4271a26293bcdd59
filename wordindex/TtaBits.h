// A bit set over record numbers 0..Max, the in-memory form of a record set.
//
// Bit n lives in byte n div 8 under the mask 1 shl (n mod 8). The set keeps the count of its set
// bits, and bits beyond Max in the last byte are always 0, so a bitmap can be copied or compressed
// byte by byte. A set can borrow a foreign bitmap (a copy block in the word cache) of exactly its
// own byte count and work on it in place until it returns to its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rb {

class TtaBits {
 public:
  TtaBits();
  explicit TtaBits(int max);
  // A copy owns its bitmap, also the copy of a set working on a foreign one.
  TtaBits(const TtaBits& other);
  TtaBits& operator=(const TtaBits& other);
  TtaBits(TtaBits&& other) noexcept;
  TtaBits& operator=(TtaBits&& other) noexcept;

  int Max() const { return max_; }
  int Count() const { return count_; }
  size_t ByteCount() const { return BytesFor(max_); }
  static size_t BytesFor(int max) { return (static_cast<size_t>(max) + 8) / 8; }

  // Changes Max keeping the bits that remain in range; new bytes are zero. Not while borrowed.
  void SetMax(int max);
  // Drops the bitmap's memory, leaving Max 0.
  void Release();

  bool Test(int n) const;
  // Setting or clearing outside 0..Max throws std::out_of_range (a container error).
  void Set(int n);
  void Clear(int n);
  void ClearAll();
  // Sets every bit 0..Max.
  void SetAll();

  // Combine with another set, eight bytes at a time; bits of other beyond its Max count as 0,
  // and bits of other beyond this set's Max are left out.
  void AndWith(const TtaBits& other);
  void OrWith(const TtaBits& other);
  // The bits set in both, without changing either.
  int CountAnd(const TtaBits& other) const;

  // First and last set bit, found by scanning 32-bit words; -1 for an empty set.
  int FirstSet() const;
  int LastSet() const;
  // The first set bit at or after n, or -1.
  int NextSet(int n) const;
  // The last set bit before n, or -1.
  int PriorSet(int n) const;

  uint8_t* Data() { return bits_; }
  const uint8_t* Data() const { return bits_; }

  // After writing bytes directly: clear what lies beyond Max, then count again.
  void MaskTail();
  void Recount();
  void SetCount(int count) { count_ = count; }

  // Works on a foreign bitmap of ByteCount() bytes carrying count set bits.
  void Borrow(uint8_t* bitmap, int count);
  void Return();
  bool Borrowed() const { return bits_ != own_.data(); }

 private:
  int max_ = 0;
  int count_ = 0;
  int ownCount_ = 0;  // the own bitmap's count while a foreign one is borrowed
  std::vector<uint8_t> own_;
  uint8_t* bits_ = nullptr;
};

// Number of set bits in a run of bytes.
int CountBits(const uint8_t* bytes, size_t length);

}  // namespace rb
