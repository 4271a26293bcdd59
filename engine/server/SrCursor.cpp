/*
 * Moves a cursor through one index of a table and reads the records it meets. The state is a
 * place, telling whether there is a current entry, and a position with that entry's key and
 * reference number. Steps and searches ask the table file for an entry, store it and then read its
 * record through ReadAt. Bookmarks save index, place and position and restore them later. The key
 * in the position must always belong to the current index, so changing the index rebuilds it or
 * gives up the place.
 */
#include "engine/server/SrCursor.h"

#include <cstring>

namespace ff {

namespace {
constexpr size_t kBookmarkHeader = 24;
}

// The scratch key has room for the longest possible key, so it fits whichever index the cursor is
// switched to later.
TffSrCursor::TffSrCursor(TffCursorID id, std::shared_ptr<TffSrTable> table, TffDatabaseID database, int32_t index,
                         bool readOnly, int32_t timeout)
    : TffSrBaseCursor(id, database, readOnly, timeout),
      table_(std::move(table)),
      index_(index),
      scratchKey_(TffDataDictionary::kMaxKeyLength) {}

// Index 0 is keyed by the reference number alone, so its length is fixed and the dictionary is not
// asked.
int32_t TffSrCursor::KeyLength() const {
  return index_ == 0 ? TffDataDictionary::kRefKeyLength : Dictionary().GetIndexKeyLength(index_);
}

// A null record moves the cursor without reading anything.
TffResult TffSrCursor::ReadAt(const Transaction* tx, uint8_t* record) {
  if (record != nullptr) File().ReadRecord(tx, position_.ref, record);
  return res::kOk;
}

TffResult TffSrCursor::GetNext(const Transaction* tx, uint8_t* record) {
  bool found = false;
  switch (place_) {
    case CursorPlace::kAfterLast:
      return res::kEndOfTable;
    case CursorPlace::kBeforeFirst:
      found = File().First(tx, index_, position_);
      break;
    // On a record or on a crack. Both go on from the stored key and reference number, so the step
    // does not need the entry itself to be there still.
    default:
      found = File().Next(tx, index_, position_);
      break;
  }
  if (!found) {
    place_ = CursorPlace::kAfterLast;
    return res::kEndOfTable;
  }
  place_ = CursorPlace::kOnRecord;
  return ReadAt(tx, record);
}

TffResult TffSrCursor::GetPrior(const Transaction* tx, uint8_t* record) {
  bool found = false;
  switch (place_) {
    case CursorPlace::kBeforeFirst:
      return res::kBeginOfTable;
    case CursorPlace::kAfterLast:
      found = File().Last(tx, index_, position_);
      break;
    default:
      found = File().Prior(tx, index_, position_);
      break;
  }
  if (!found) {
    place_ = CursorPlace::kBeforeFirst;
    return res::kBeginOfTable;
  }
  place_ = CursorPlace::kOnRecord;
  return ReadAt(tx, record);
}

TffResult TffSrCursor::GetCurrent(const Transaction* tx, uint8_t* record) {
  // A deleted record is told apart from having no place at all.
  if (place_ != CursorPlace::kOnRecord)
    return place_ == CursorPlace::kOnCrack ? res::kRecordDeleted : res::kNoCurrentRecord;
  return ReadAt(tx, record);
}

void TffSrCursor::PlaceOn(const uint8_t* record, uint64_t ref) {
  File().BuildKey(index_, record, ref, position_.key.data());
  position_.ref = ref;
  // The hints described where the old entry was found; the next step has to look the new key up
  // afresh.
  position_.leafHint = blk::kNone;
  position_.slotHint = 0;
  place_ = CursorPlace::kOnRecord;
}

void TffSrCursor::KeyFromRecord(const uint8_t* record, uint8_t* key) const {
  // For index 0 the buffer starts with the reference number itself, not with record fields.
  if (index_ == 0) {
    std::memcpy(key, record, TffDataDictionary::kRefKeyLength);
    return;
  }
  Dictionary().ExtractKey(index_, record, key);
}

TffResult TffSrCursor::SetToKey(const Transaction* tx, TffSearchKeyAction action, bool directKey, int32_t fieldCount,
                                int32_t partialLength, const uint8_t* keyData) {
  uint8_t* key = scratchKey_.data();
  if (directKey)
    std::memcpy(key, keyData, static_cast<size_t>(KeyLength()));
  else
    KeyFromRecord(keyData, key);
  // The search works on a local position, so a failed equality search leaves the cursor where it
  // was.
  IndexPosition found;
  bool any = File().Seek(tx, index_, key, fieldCount, partialLength, found);
  const KeyComparer& comparer = File().Comparer(index_);
  // Seek stops at the first entry not below the key, so equal ones are stepped over here. With
  // keys 5, 7, 7, 9 and a search for 7, it lands on the first 7 and moves on to 9. Equality covers
  // only the given fields and partial length.
  if (action == skaGreater)
    while (any && comparer.Compare(key, found.key.data(), fieldCount, partialLength) == 0)
      any = File().Next(tx, index_, found);
  if (any && (action == skaEqual || action == skaEqualCrack) &&
      comparer.Compare(key, found.key.data(), fieldCount, partialLength) != 0)
    return res::kRecordNotFound;
  // Unlike a mismatch, running out of entries does move the cursor, to after the last one.
  if (!any) {
    place_ = CursorPlace::kAfterLast;
    return res::kEndOfTable;
  }
  position_ = found;
  place_ = CursorPlace::kOnRecord;
  return res::kOk;
}

TffResult TffSrCursor::FindKey(const Transaction* tx, bool directKey, int32_t fieldCount, int32_t partialLength,
                               const uint8_t* keyData, uint8_t* record) {
  uint8_t* key = scratchKey_.data();
  if (directKey)
    std::memcpy(key, keyData, static_cast<size_t>(KeyLength()));
  else
    KeyFromRecord(keyData, key);
  IndexPosition found;
  if (!File().Seek(tx, index_, key, fieldCount, partialLength, found)) return res::kRecordNotFound;
  if (File().Comparer(index_).Compare(key, found.key.data(), fieldCount, partialLength) != 0)
    return res::kRecordNotFound;
  position_ = found;
  place_ = CursorPlace::kOnRecord;
  return ReadAt(tx, record);
}

TffResult TffSrCursor::SwitchToIndex(const Transaction* tx, int32_t index, bool stayOnRecord) {
  if (stayOnRecord && place_ == CursorPlace::kOnRecord) {
    // The new index needs a different key, which can only be built from the full record; the index
    // number must change before PlaceOn builds it.
    std::vector<uint8_t> record(static_cast<size_t>(Dictionary().GetRecordLength()));
    File().ReadRecord(tx, position_.ref, record.data());
    index_ = index;
    PlaceOn(record.data(), position_.ref);
    return res::kOk;
  }
  // A deleted record can no longer supply a key for the new index, so even a crack loses its
  // place.
  bool deleted = place_ == CursorPlace::kOnCrack;
  index_ = index;
  place_ = CursorPlace::kBeforeFirst;
  if (!stayOnRecord) return res::kOk;
  return deleted ? res::kRecordDeleted : res::kNoCurrentRecord;
}

int32_t TffSrCursor::BookmarkSize() const { return KeyLength() + static_cast<int32_t>(kBookmarkHeader); }

TffResult TffSrCursor::GetBookmark(std::string& bookmark) const {
  if (place_ != CursorPlace::kOnRecord && place_ != CursorPlace::kOnCrack) return res::kNoCurrentRecord;
  // Filling with zeros first gives the spare bytes a fixed value, so equal places give equal
  // bookmarks. A key of 10 bytes makes a bookmark of 34.
  bookmark.assign(static_cast<size_t>(BookmarkSize()), '\0');
  std::memcpy(bookmark.data(), &index_, 4);
  std::memcpy(bookmark.data() + 4, &position_.ref, 8);
  bookmark[12] = static_cast<char>(place_);
  std::memcpy(bookmark.data() + kBookmarkHeader, position_.key.data(), static_cast<size_t>(KeyLength()));
  return res::kOk;
}

TffResult TffSrCursor::SetToBookmark(const Transaction*, const std::string& bookmark) {
  int32_t index;
  // Size, index and place are all checked before the cursor changes, so a refused bookmark leaves
  // it as it was. Whether the record still exists is not checked.
  if (bookmark.size() != static_cast<size_t>(BookmarkSize())) return res::kBookmarksMismatch;
  std::memcpy(&index, bookmark.data(), 4);
  if (index != index_) return res::kBookmarksMismatch;
  auto place = static_cast<CursorPlace>(bookmark[12]);
  if (place != CursorPlace::kOnRecord && place != CursorPlace::kOnCrack) return res::kBookmarksMismatch;
  std::memcpy(&position_.ref, bookmark.data() + 4, 8);
  std::memcpy(position_.key.data(), bookmark.data() + kBookmarkHeader, static_cast<size_t>(KeyLength()));
  position_.leafHint = blk::kNone;
  position_.slotHint = 0;
  place_ = place;
  return res::kOk;
}

}  // namespace ff
