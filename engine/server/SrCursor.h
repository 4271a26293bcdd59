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

class TffSrCursor {
 public:
  TffSrCursor(TffCursorID id, std::shared_ptr<TffSrTable> table, TffDatabaseID database, int32_t index,
              bool readOnly, int32_t timeout);

  TffCursorID ID() const { return id_; }
  TffSrTable& Table() const { return *table_; }
  const std::shared_ptr<TffSrTable>& TablePointer() const { return table_; }
  TableFile& File() const { return *table_->file; }
  const TffDataDictionary& Dictionary() const { return table_->file->Dictionary(); }
  TffDatabaseID Database() const { return database_; }
  int32_t Index() const { return index_; }
  bool ReadOnly() const { return readOnly_; }
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t timeout) { timeout_ = timeout; }
  CursorPlace Place() const { return place_; }
  uint64_t CurrentRef() const { return position_.ref; }
  bool OnRecord() const { return place_ == CursorPlace::kOnRecord; }

  void SetToBegin() { place_ = CursorPlace::kBeforeFirst; }
  void SetToEnd() { place_ = CursorPlace::kAfterLast; }

  // Steps to the following / preceding record and reads it: 8706 / 8705 at the end.
  TffResult GetNext(const Transaction* tx, uint8_t* record);
  TffResult GetPrior(const Transaction* tx, uint8_t* record);
  // Reads the record the cursor is on: 8709 when it is on none.
  TffResult GetCurrent(const Transaction* tx, uint8_t* record);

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
  int32_t BookmarkSize() const;
  TffResult GetBookmark(std::string& bookmark) const;
  TffResult SetToBookmark(const Transaction* tx, const std::string& bookmark);

  // Builds a key of the cursor's index from a record-form key buffer (fields of the index set in a
  // record layout).
  void KeyFromRecord(const uint8_t* record, uint8_t* key) const;

 private:
  TffResult ReadAt(const Transaction* tx, uint8_t* record);
  int32_t KeyLength() const;

  TffCursorID id_;
  std::shared_ptr<TffSrTable> table_;
  TffDatabaseID database_;
  int32_t index_;
  bool readOnly_;
  int32_t timeout_;
  CursorPlace place_ = CursorPlace::kBeforeFirst;
  IndexPosition position_;
  std::vector<uint8_t> scratchKey_;
};

}  // namespace ff
