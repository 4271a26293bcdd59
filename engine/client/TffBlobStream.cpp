/*
 * Streams the bytes of one BLOB field through engine calls, while the dataset's record buffer
 * holds only the BLOB's number. The constructor takes that number from the buffer, reads and
 * writes move a position along the BLOB, and the destructor settles a BLOB that was opened for
 * writing but never written. Number 0 stands for a null field throughout.
 */
#include "engine/client/TffBlobStream.h"

#include <algorithm>
#include <cstring>

#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"

namespace ff {

TffBlobStream::TffBlobStream(TDataSet& dataset, TField& field, TBlobStreamMode mode, TffBaseServerEngine& engine,
                             TffCursorID cursorID, bool readOnly)
    : dataset_(dataset), field_(field), mode_(mode), engine_(engine), cursorID_(cursorID) {
  if (mode_ != TBlobStreamMode::bmRead) {
    if (dataset_.State() != dsEdit && dataset_.State() != dsInsert) Ffdbbase::Check(res::kDsBlobNotEditing);
    if (readOnly) Ffdbbase::Check(res::kDsBlobFieldReadOnly);
  }
  blobNr_ = FieldBlob();
  // Existing content is dropped on opening in write mode, before any Write call.
  if (mode_ == TBlobStreamMode::bmWrite && blobNr_ != 0) Ffdbbase::Check(engine_.BLOBTruncate(cursorID_, blobNr_, 0));
}

TffBlobStream::~TffBlobStream() {
  // Nothing needs settling for a reader, a null field or a BLOB that received data.
  if (mode_ == TBlobStreamMode::bmRead || blobNr_ == 0 || wrote_) return;
  // A destructor cannot report: a failure here leaves the BLOB as it is, which is still valid.
  if (engine_.BLOBFree(cursorID_, blobNr_, false) == res::kBlobModified) SetFieldBlob(0);
}

uint64_t TffBlobStream::FieldBlob() const {
  const TffDataDictionary& dict = *dataset_.Dictionary();
  const uint8_t* record = dataset_.ActiveBuffer();
  if (dict.IsRecordFieldNull(field_.FieldNo(), record)) return 0;
  // The number is copied bytewise because its offset in the record need not be aligned for a
  // 64-bit read.
  uint64_t number;
  std::memcpy(&number, record + dict.GetFieldOffset(field_.FieldNo()), sizeof number);
  return number;
}

void TffBlobStream::SetFieldBlob(uint64_t number) {
  const TffDataDictionary& dict = *dataset_.Dictionary();
  uint8_t* record = dataset_.ActiveBuffer();
  std::memcpy(record + dict.GetFieldOffset(field_.FieldNo()), &number, sizeof number);
  // The null flag follows the number, so storing 0 makes the field null and any other number
  // clears the flag.
  dict.SetRecordFieldNull(field_.FieldNo(), record, number == 0);
  dataset_.FieldChanged(field_);
}

int64_t TffBlobStream::Size() {
  if (blobNr_ == 0) return 0;
  uint32_t length = 0;
  Ffdbbase::Check(engine_.BLOBGetLength(cursorID_, blobNr_, length));
  return length;
}

size_t TffBlobStream::Read(void* buffer, size_t count) {
  if (blobNr_ == 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < count) {
    uint32_t piece = uint32_t(std::min(kPieceSize, count - total));
    uint32_t got = 0;
    Ffdbbase::Check(engine_.BLOBRead(cursorID_, blobNr_, uint32_t(position_), piece, out + total, got));
    total += got;
    position_ += got;
    // A short piece means the BLOB has ended. A request for 150000 bytes asks for 64000, 64000 and
    // 22000 and stops early once less arrives.
    if (got < piece) break;
  }
  return total;
}

void TffBlobStream::Write(const void* buffer, size_t count) {
  if (mode_ == TBlobStreamMode::bmRead) Ffdbbase::Check(res::kDsBlobNotEditing);
  // An empty write must not create a BLOB, or a null field would stop being null.
  if (count == 0) return;
  if (blobNr_ == 0) {
    Ffdbbase::Check(engine_.BLOBCreate(cursorID_, blobNr_));
    // The number goes into the record as soon as the BLOB exists, so the record already refers to
    // it while the pieces are written.
    SetFieldBlob(blobNr_);
  }
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (size_t done = 0; done < count;) {
    uint32_t piece = uint32_t(std::min(kPieceSize, count - done));
    Ffdbbase::Check(engine_.BLOBWrite(cursorID_, blobNr_, uint32_t(position_), piece, in + done));
    done += piece;
    position_ += piece;
  }
  // Reached only when every piece was written; from then on the destructor leaves the BLOB alone.
  wrote_ = true;
  dataset_.FieldChanged(field_);
}

}  // namespace ff
