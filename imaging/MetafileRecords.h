// Reading the records of a metafile: a bounds-checked view of one record whose reads never pass
// its end (a short record reads zeros and is marked bad, and the player then refuses the file),
// and the pieces both metafile kinds share (colours, embedded bitmaps, text).
#pragma once

#include <cstdint>
#include <string>

#include "imaging/ByteView.h"
#include "imaging/Metafile.h"
#include "imaging/MetafileDevice.h"

namespace imaging {

class RecordReader {
 public:
  explicit RecordReader(ByteView record) : record_(record) {}

  size_t Size() const { return record_.Size(); }
  bool Bad() const { return bad_; }
  // True when count bytes from offset are inside the record; marks it bad otherwise.
  bool Need(uint64_t offset, uint64_t count) {
    if (record_.Has(offset, count)) return true;
    bad_ = true;
    return false;
  }
  uint32_t U8(uint64_t offset) { return Read(offset, 1); }
  uint32_t U16(uint64_t offset) { return Read(offset, 2); }
  int32_t S16(uint64_t offset) { return static_cast<int16_t>(Read(offset, 2)); }
  uint32_t U32(uint64_t offset) { return Read(offset, 4); }
  int32_t S32(uint64_t offset) { return static_cast<int32_t>(Read(offset, 4)); }
  float F32(uint64_t offset);
  Rgb Colour(uint64_t offset) {
    return {static_cast<uint8_t>(U8(offset)), static_cast<uint8_t>(U8(offset + 1)),
            static_cast<uint8_t>(U8(offset + 2))};
  }
  ByteView Bytes(uint64_t offset, uint64_t count) {
    return Need(offset, count) ? ByteView(record_.Data() + offset, count) : ByteView();
  }
  ByteView From(uint64_t offset) { return record_.From(offset); }

 private:
  uint32_t Read(uint64_t offset, int bytes);

  ByteView record_;
  bool bad_ = false;
};

// A bitmap embedded in a record: its info header with colour table, and its pixels (when empty,
// they follow the colour table). The source rectangle picks part of it when it lies inside.
bool DecodeRecordBitmap(ByteView info, ByteView bits, int srcX, int srcY, int srcWidth, int srcHeight, RgbImage& out,
                        const DecodeLimits& limits);

// UTF-16 (little-endian) code units as UTF-8, stopping at a NUL when stopAtNul.
std::string Utf16ToUtf8(ByteView units, bool stopAtNul);
// Windows-1252 bytes as UTF-8.
std::string AnsiText(ByteView bytes);

// One record found by a metafile kind's reader: its type, its whole length, and the bytes its
// player reads.
struct RecordSpan {
  uint32_t type = 0;
  uint64_t length = 0;
  ByteView body;
};
enum class NextRecord { kRecord, kEnd, kBroken };

// Plays records from offset until the end: read(offset, span) finds the next one, play(type,
// reader) draws it. Enforces the record count bound and stops at the first fault, with its reason
// in error.
template <typename Read, typename Play>
bool PlayRecords(uint64_t offset, const MetafileDevice& device, std::string& error, Read read, Play play) {
  for (size_t records = 0;; ++records) {
    if (records >= kMaxMetafileRecords) {
      error = "the metafile has too many records";
      return false;
    }
    RecordSpan span;
    const NextRecord next = read(offset, span);
    if (next == NextRecord::kEnd) return true;
    if (next == NextRecord::kBroken) {
      error = "a metafile record passes the end of the file";
      return false;
    }
    RecordReader reader(span.body);
    if (!play(span.type, reader)) {
      error = "a metafile record is cut short";
      return false;
    }
    if (!device.Ok()) {
      error = device.Error();
      return false;
    }
    offset += span.length;
  }
}

// Plays the records of each kind into device. False with the reason in error.
bool PlayWmf(ByteView file, MetafilePicture& picture, std::string& error, const DecodeLimits& limits);
bool PlayEmf(ByteView file, MetafilePicture& picture, std::string& error, const DecodeLimits& limits);

// Sets the picture's size in pixels from its natural size, scaled down to stay within the side
// and pixel bounds. False for a size that is not finite or below half a pixel.
bool FitMetafileSize(double width, double height, const DecodeLimits& limits, MetafilePicture& picture,
                     std::string& error);

}  // namespace imaging
