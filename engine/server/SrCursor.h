// A cursor: a place in one index of one table.
//
// The cursor is before the first entry, after the last, on a record, or on the crack a deleted
// record left (the next step goes to the entry after it). Its place is the entry's key and
// reference number, so it survives changes the tree goes through between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/ResultCodes.h"
#include "engine/server/EngineTypes.h"
#include "engine/server/SrTable.h"

namespace ff {

enum class CursorPlace : uint8_t { kBeforeFirst, kAfterLast, kOnRecord, kOnCrack };

// What every cursor offers: moving through rows and reading them. Table cursors add keys, indexes
// and changes; cursors on query results are read-only.
class TffSrBaseCursor {
 public:
  TffSrBaseCursor(TffCursorID id, TffDatabaseID database, bool readOnly, int32_t timeout)
      : id_(id), database_(database), readOnly_(readOnly), timeout_(timeout) {}
  virtual ~TffSrBaseCursor() = default;

  TffCursorID ID() const { return id_; }
  TffDatabaseID Database() const { return database_; }
  bool ReadOnly() const { return readOnly_; }
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t timeout) { timeout_ = timeout; }
  CursorPlace Place() const { return place_; }
  bool OnRecord() const { return place_ == CursorPlace::kOnRecord; }

  void SetToBegin() { place_ = CursorPlace::kBeforeFirst; }
  void SetToEnd() { place_ = CursorPlace::kAfterLast; }

  virtual const TffDataDictionary& Dictionary() const = 0;
  // Steps to the following / preceding record and reads it: 8706 / 8705 at the end.
  virtual TffResult GetNext(const Transaction* tx, uint8_t* record) = 0;
  virtual TffResult GetPrior(const Transaction* tx, uint8_t* record) = 0;
  // Reads the record the cursor is on: 8709 when it is on none.
  virtual TffResult GetCurrent(const Transaction* tx, uint8_t* record) = 0;
  virtual uint32_t RecordCount(const Transaction* tx) = 0;
  virtual int32_t BookmarkSize() const = 0;
  virtual TffResult GetBookmark(std::string& bookmark) const = 0;
  virtual TffResult SetToBookmark(const Transaction* tx, const std::string& bookmark) = 0;

 protected:
  CursorPlace place_ = CursorPlace::kBeforeFirst;

 private:
  TffCursorID id_;
  TffDatabaseID database_;
  bool readOnly_;
  int32_t timeout_;
};

class TffSrCursor : public TffSrBaseCursor {
 public:
  TffSrCursor(TffCursorID id, std::shared_ptr<TffSrTable> table, TffDatabaseID database, int32_t index, bool readOnly,
              int32_t timeout);

  TffSrTable& Table() const { return *table_; }
  const std::shared_ptr<TffSrTable>& TablePointer() const { return table_; }
  TableFile& File() const { return *table_->file; }
  const TffDataDictionary& Dictionary() const override { return table_->file->Dictionary(); }
  int32_t Index() const { return index_; }
  uint64_t CurrentRef() const { return position_.ref; }

  TffResult GetNext(const Transaction* tx, uint8_t* record) override;
  TffResult GetPrior(const Transaction* tx, uint8_t* record) override;
  TffResult GetCurrent(const Transaction* tx, uint8_t* record) override;
  uint32_t RecordCount(const Transaction* tx) override { return File().RecordCount(tx); }

  // Puts the cursor on a record (after it was added or changed), at its key in the cursor's index.
  void PlaceOn(const uint8_t* record, uint64_t ref);
  // After the record under the cursor was deleted: the next step continues from its place.
  void MarkDeleted() { place_ = CursorPlace::kOnCrack; }

  // The first entry at or after (greater: after) a key built from a record-form key buffer, or
  // given directly as a key. Places the cursor on it; 8706 when there is none.
  TffResult SetToKey(const Transaction* tx, TffSearchKeyAction action, bool directKey, int32_t fieldCount,
                     int32_t partialLength, const uint8_t* keyData);
  // Like SetToKey with equality on the leading fieldCount fields; 8710 and the cursor unchanged
  // when no entry matches.
  TffResult FindKey(const Transaction* tx, bool directKey, int32_t fieldCount, int32_t partialLength,
                    const uint8_t* keyData, uint8_t* record);

  // Changes the index; with stayOnRecord the cursor stays on its record (8709 when it is on none,
  // and then it is before the first entry of the new index).
  TffResult SwitchToIndex(const Transaction* tx, int32_t index, bool stayOnRecord);

  // Bookmark: index number (4), reference number (8), place (1), 11 spare bytes, then the key.
  int32_t BookmarkSize() const override;
  TffResult GetBookmark(std::string& bookmark) const override;
  TffResult SetToBookmark(const Transaction* tx, const std::string& bookmark) override;

  // Builds a key of the cursor's index from a record-form key buffer (fields of the index set in a
  // record layout).
  void KeyFromRecord(const uint8_t* record, uint8_t* key) const;

 private:
  TffResult ReadAt(const Transaction* tx, uint8_t* record);
  int32_t KeyLength() const;

  std::shared_ptr<TffSrTable> table_;
  int32_t index_;
  IndexPosition position_;
  std::vector<uint8_t> scratchKey_;
};

}  // namespace ff
