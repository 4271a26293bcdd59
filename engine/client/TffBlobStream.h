// A stream over one BLOB field of a dataset's current record, served by the engine's BLOB calls.
//
// Opening for writing needs edit or insert state (54579) and a writable dataset (54578); write
// mode empties the BLOB first. The BLOB is made on the first write when the field is null, and
// its number goes into the record buffer. Closing a writing stream that wrote nothing frees the
// BLOB; when the engine answers that it deleted the (empty) BLOB, the field becomes null.
#pragma once

#include <cstdint>

#include "engine/client/DataSet.h"
#include "engine/server/EngineTypes.h"

namespace ff {

class TffBaseServerEngine;

class TffBlobStream : public TBlobStream {
 public:
  // Engine data moves in pieces of at most this many bytes.
  static constexpr size_t kPieceSize = 64000;

  TffBlobStream(TDataSet& dataset, TField& field, TBlobStreamMode mode, TffBaseServerEngine& engine,
                TffCursorID cursorID, bool readOnly);
  ~TffBlobStream() override;

  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  int64_t Size() override;
  void Seek(int64_t position) override { position_ = uint64_t(std::max<int64_t>(position, 0)); }

 private:
  uint64_t FieldBlob() const;
  void SetFieldBlob(uint64_t number);

  TDataSet& dataset_;
  TField& field_;
  TBlobStreamMode mode_;
  TffBaseServerEngine& engine_;
  TffCursorID cursorID_;
  uint64_t blobNr_ = 0;
  uint64_t position_ = 0;
  bool wrote_ = false;
};

}  // namespace ff
