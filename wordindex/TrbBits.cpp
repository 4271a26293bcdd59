/*
 * Moves a segment's record set between three forms: the live bit set, plain copy blocks and
 * compressed blocks. A state change sizes the set from the text link's index range, and the
 * copy-buffer size follows from that, so a block can be worked on in place only while its size
 * matches. ControlBit and Compress then lay the set over the block's own bitmap through
 * BlockBorrow; ResizeFrom reads blocks of other sizes into the set and hands compressed ones to
 * DecompressHere.
 */
#include "wordindex/TrbBits.h"

#include <algorithm>
#include <cstring>

#include "wordindex/BlockCompression.h"
#include "wordindex/BlockLayout.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbEngine.h"
#include "wordindex/TrbTextLink.h"

namespace rb {

using namespace block;

namespace {
// Segment sizes from here up mean "not segmented".
constexpr int kUnsegmentedFrom = 2147483632;
}  // namespace

// While a borrow lives, operations on the set read and write the block's bitmap. A null block
// borrows nothing, so the same code then works on the set's own storage.
class TrbBits::BlockBorrow {
 public:
  BlockBorrow(TtaBits& bits, int copySize, uint8_t* block) : bits_(bits) {
    if (!block) return;
    // The check comes before Borrow, because the set would run past the end of a smaller block.
    if (Get(block, kSize) != copySize) RaiseScrivel(msg::kInvalidBlockSize);
    bits_.Borrow(block + kBitmap, Get(block, kCount));
    borrowed_ = true;
  }
  ~BlockBorrow() {
    if (borrowed_) bits_.Return();
  }
  BlockBorrow(const BlockBorrow&) = delete;
  BlockBorrow& operator=(const BlockBorrow&) = delete;

 private:
  TtaBits& bits_;
  bool borrowed_ = false;
};

void TrbBits::SetCapacity(int n) {
  if (n > 0) bits_.SetMax(n - 1);
}

int TrbBits::Compress(const uint8_t* copyBlock, uint8_t* out) {
  if (copyBlock && Get(copyBlock, kSize) == CopyBufferSize()) {
    // Compression only reads; borrowing the block's bitmap saves a copy.
    BlockBorrow borrow(bits_, CopyBufferSize(), const_cast<uint8_t*>(copyBlock));
    return CompressBitSet(bits_, Get(copyBlock, kUseStamp), out);
  }
  if (copyBlock) {
    // Reading a block of another size overwrites the set's own contents.
    ResizeFrom(copyBlock);
    return CompressBitSet(bits_, Get(copyBlock, kUseStamp), out);
  }
  return CompressBitSet(bits_, 0, out);
}

int TrbBits::CopyTo(uint8_t* block) {
  const int size = CopyBufferSize();
  Put(block, kCount, bits_.Count());
  Put(block, kSize, size);
  std::memcpy(block + kBitmap, bits_.Data(), bits_.ByteCount());
  return size;
}

void TrbBits::ControlBit(const uint8_t* oldBlock, uint8_t* newBlock, bool set, int n) {
  // A compressed block is too small to be worked on in place.
  if (oldBlock && oldBlock == newBlock && IsCompressed(oldBlock)) RaiseScrivel(msg::kInvalidBlockSize);
  BlockBorrow borrow(bits_, CopyBufferSize(), newBlock);
  if (!oldBlock)
    bits_.ClearAll();
  else if (oldBlock != newBlock)
    ResizeFrom(oldBlock);
  if (set)
    bits_.Set(n);
  else
    bits_.Clear(n);
  // Runs while the borrow still holds, so the count is that of the block's bitmap.
  if (newBlock) Put(newBlock, kCount, bits_.Count());
}

void TrbBits::ResizeFrom(const uint8_t* copyBlock) {
  const int32_t count = Get(copyBlock, kCount);
  const int32_t size = Get(copyBlock, kSize);
  if (count == 0) {
    bits_.ClearAll();
    return;
  }
  if (count < 0) {
    DecompressHere(copyBlock, static_cast<size_t>(size));
    return;
  }
  if (size < kCopyHeaderSize) RaiseScrivel(msg::kInvalidBlockSize);
  const size_t theirs = static_cast<size_t>(size) - kCopyHeaderSize;
  const size_t ours = bits_.ByteCount();
  const size_t common = std::min(theirs, ours);
  std::memmove(bits_.Data(), copyBlock + kBitmap, common);
  // A 32-byte bitmap read into a 64-byte set loses no bits, so its count stands; a 64-byte one
  // read into 32 bytes may lose some and is counted again.
  if (theirs < ours) {
    std::memset(bits_.Data() + common, 0, ours - common);
    bits_.SetCount(count);
    bits_.MaskTail();
  } else {
    bits_.MaskTail();
    bits_.Recount();
  }
}

void TrbBits::Decompress(const uint8_t* block, size_t available, int segment, int segmentSize) {
  if (segmentSize <= 0 || segmentSize >= kUnsegmentedFrom)
    DecompressHere(block, available);
  else
    DecompressSegment(block, available, segment, segmentSize);
}

void TrbBits::DecompressHere(const uint8_t* block, size_t available) {
  // Only a positive count goes to ResizeFrom, which sends negative ones here; this split keeps the
  // two from calling each other forever.
  if (available >= static_cast<size_t>(kCopyHeaderSize) && Get(block, kCount) > 0) {
    const int32_t size = Get(block, kSize);
    if (size < kCopyHeaderSize || static_cast<size_t>(size) > available) RaiseScrivel(msg::kInvalidBlockSize);
    ResizeFrom(block);
    return;
  }
  DecompressBlock(bits_, block, available);
}

void TrbBits::DecompressSegment(const uint8_t* block, size_t available, int segment, int segmentSize) {
  // Segment 2 of size 4096 starts at bit 8192, so bytes 1024 to 1535 are replaced, as far as the
  // set reaches.
  const int64_t startBit = static_cast<int64_t>(segment) * segmentSize;
  if (segment < 0 || startBit > bits_.Max()) RaiseScrivel(msg::kInvalidParameter);
  if (segmentScratch_.Max() != segmentSize) segmentScratch_.SetMax(segmentSize);
  DecompressBlock(segmentScratch_, block, available);
  // Only the segment's own bytes are placed: its Max byte would belong to the next segment.
  const size_t start = static_cast<size_t>(startBit / 8);
  const size_t length = std::min(static_cast<size_t>(segmentSize) / 8, bits_.ByteCount() - start);
  uint8_t* target = bits_.Data() + start;
  const int before = CountBits(target, length);
  std::memcpy(target, segmentScratch_.Data(), length);
  if (start + length == bits_.ByteCount()) bits_.MaskTail();
  // Only this stretch changed, so the total moves by the difference: 5 bits before and 9 after add
  // 4.
  bits_.SetCount(bits_.Count() - before + CountBits(target, length));
}

void TrbBits::BeforeState(TrbEngine& engine, TEngineState state) {
  TrbTextLink* text = engine.TextLink();
  if (!text) return;
  if (state == TEngineState::esMake || state == TEngineState::esUpdate || state == TEngineState::esSearch) {
    int64_t range = static_cast<int64_t>(text->GetMaxIndex()) - text->GetMinIndex() + 1;
    // With indexes 1 to 10000 and segments of 4096, a search gets 10000 bits, while a make or
    // update gets 4096.
    if (state != TEngineState::esSearch) range = std::min<int64_t>(range, engine.SegmentSize());
    if (range > 0 && range <= INT32_MAX) SetCapacity(static_cast<int>(range));
  }
}

void TrbBits::AfterState(TrbEngine&, TEngineState state) {
  if (state == TEngineState::esMake) bits_.Release();
}

}  // namespace rb
