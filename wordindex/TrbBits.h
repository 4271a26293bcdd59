// Record sets as engine components: the bit set of one segment of a word, with its copy and
// compressed block forms (block layout in BlockLayout.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wordindex/TrbBase.h"
#include "wordindex/TtaBits.h"

namespace rb {

class TrbBaseBits : public TrbBase {
 public:
  virtual int GetCapacity() const = 0;
  virtual int GetCount() const = 0;
  // n > 0 makes Max = n - 1, keeping existing bits; other values change nothing.
  virtual void SetCapacity(int n) = 0;
  virtual bool BitIsSet(int n) const = 0;
  // Compresses copyBlock (or, when null, the set itself) into out, which holds
  // CompressBufferSize() bytes; returns the compressed size.
  virtual int Compress(const uint8_t* copyBlock, uint8_t* out) = 0;
  virtual int CompressBufferSize() const = 0;
  virtual int CopyBufferSize() const = 0;
  // Writes a copy block (count, size, bitmap; the use stamp is left alone); returns its size.
  virtual int CopyTo(uint8_t* block) = 0;
  virtual void Clear() = 0;
  // Sets or clears bit n of a word's record set, moving it from oldBlock (none, a copy block of
  // any size or a compressed block) into newBlock (a copy block of the copy-buffer size, or none
  // to work on the set itself). The new count is stored in newBlock.
  virtual void ControlBit(const uint8_t* oldBlock, uint8_t* newBlock, bool set, int n) = 0;
  // Decompresses a block of at most available bytes. segmentSize <= 0 decompresses into the set
  // itself; otherwise the block's bits are placed at segment × segmentSize.
  virtual void Decompress(const uint8_t* block, size_t available, int segment, int segmentSize) = 0;
  virtual void ResizeFrom(const uint8_t* copyBlock) = 0;

  virtual TtaBits& Bits() = 0;
};

class TrbBits : public TrbBaseBits {
 public:
  TrbBits() = default;

  int GetCapacity() const override { return bits_.Max() + 1; }
  int GetCount() const override { return bits_.Count(); }
  void SetCapacity(int n) override;
  bool BitIsSet(int n) const override { return bits_.Test(n); }
  int Compress(const uint8_t* copyBlock, uint8_t* out) override;
  int CompressBufferSize() const override { return static_cast<int>(bits_.ByteCount()) + 24; }
  int CopyBufferSize() const override { return static_cast<int>(bits_.ByteCount()) + 12; }
  int CopyTo(uint8_t* block) override;
  void Clear() override { bits_.ClearAll(); }
  void ControlBit(const uint8_t* oldBlock, uint8_t* newBlock, bool set, int n) override;
  void Decompress(const uint8_t* block, size_t available, int segment, int segmentSize) override;
  void ResizeFrom(const uint8_t* copyBlock) override;
  TtaBits& Bits() override { return bits_; }

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;

 private:
  // Works on a copy block's bitmap until destroyed; 30477 when its size is not ours.
  class BlockBorrow;

  void DecompressHere(const uint8_t* block, size_t available);
  void DecompressSegment(const uint8_t* block, size_t available, int segment, int segmentSize);

  TtaBits bits_;
  TtaBits segmentScratch_;
};

}  // namespace rb
