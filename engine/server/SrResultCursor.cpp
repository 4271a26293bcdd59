/*
 * Walks the rows of a finished query result as a read-only cursor. The result table is owned by
 * the cursor, and a dictionary built from its schema describes the rows to callers. The place is a
 * row number that counts only while the cursor is on a record; transactions are ignored, as the
 * rows are already in the result.
 */
#include "engine/server/SrResultCursor.h"

#include <cstring>

namespace ff {

// The dictionary is built from the schema of result_, so result_ has to be initialised before it.
TffSrResultCursor::TffSrResultCursor(TffCursorID id, TffDatabaseID database, int32_t timeout,
                                     std::unique_ptr<sql::SqlResultTable> result)
    : TffSrBaseCursor(id, database, true, timeout),
      result_(std::move(result)),
      dictionary_(DictionaryFor(result_->Schema())) {}

std::unique_ptr<TffDataDictionary> TffSrResultCursor::DictionaryFor(const sql::SqlTableSchema& schema) {
  auto dictionary = std::make_unique<TffDataDictionary>(8192);
  dictionary->SetBaseName(schema.TableName());
  for (int i = 0; i < schema.FieldCount(); ++i) {
    const sql::SqlFieldInfo& field = schema.Field(i);
    // A column selected twice keeps its place under a name of its own.
    std::string name = field.name;
    // Three columns called Name become Name, Name_1 and Name_2; the loop goes on until the name is
    // free.
    for (int n = 1; dictionary->GetFieldFromName(name) >= 0; ++n) name = field.name + "_" + std::to_string(n);
    dictionary->AddField(name, "", static_cast<TffFieldType>(field.type), field.units, field.decimals, false);
  }
  return dictionary;
}

void TffSrResultCursor::Copy(uint8_t* record) const {
  if (record == nullptr) return;
  auto row = result_->Row(row_);
  size_t length = static_cast<size_t>(dictionary_->GetRecordLength());
  // The shorter length limits the copy, so neither the row nor the caller's record is overrun.
  std::memcpy(record, row.data(), std::min(length, row.size()));
}

TffResult TffSrResultCursor::GetNext(const Transaction*, uint8_t* record) {
  size_t count = result_->RowCount();
  if (place_ == CursorPlace::kAfterLast) return res::kEndOfTable;
  // The row number is stale before the first row, so the walk starts at 0 there. An empty result
  // goes straight to after the last row.
  size_t next = place_ == CursorPlace::kBeforeFirst ? 0 : row_ + 1;
  if (next >= count) {
    place_ = CursorPlace::kAfterLast;
    return res::kEndOfTable;
  }
  row_ = next;
  place_ = CursorPlace::kOnRecord;
  Copy(record);
  return res::kOk;
}

TffResult TffSrResultCursor::GetPrior(const Transaction*, uint8_t* record) {
  size_t count = result_->RowCount();
  if (place_ == CursorPlace::kBeforeFirst) return res::kBeginOfTable;
  if (place_ == CursorPlace::kAfterLast) {
    if (count == 0) {
      place_ = CursorPlace::kBeforeFirst;
      return res::kBeginOfTable;
    }
    // Going back from the end lands on the last row: with 3 rows, row 2.
    row_ = count - 1;
  } else if (row_ == 0) {
    // Checked before the decrement, because the unsigned row number would wrap around below 0.
    place_ = CursorPlace::kBeforeFirst;
    return res::kBeginOfTable;
  } else {
    --row_;
  }
  place_ = CursorPlace::kOnRecord;
  Copy(record);
  return res::kOk;
}

TffResult TffSrResultCursor::GetCurrent(const Transaction*, uint8_t* record) {
  if (place_ != CursorPlace::kOnRecord) return res::kNoCurrentRecord;
  Copy(record);
  return res::kOk;
}

TffResult TffSrResultCursor::GetBookmark(std::string& bookmark) const {
  if (place_ != CursorPlace::kOnRecord) return res::kNoCurrentRecord;
  uint64_t row = row_;
  // The row number is enough for a bookmark, since it names the place within this result.
  bookmark.assign(reinterpret_cast<const char*>(&row), 8);
  return res::kOk;
}

TffResult TffSrResultCursor::SetToBookmark(const Transaction*, const std::string& bookmark) {
  uint64_t row;
  if (bookmark.size() != 8) return res::kBookmarksMismatch;
  std::memcpy(&row, bookmark.data(), 8);
  // A row number beyond this result is refused before the cursor moves, so Copy is not sent past
  // the last row.
  if (row >= result_->RowCount()) return res::kBookmarksMismatch;
  row_ = static_cast<size_t>(row);
  place_ = CursorPlace::kOnRecord;
  return res::kOk;
}

}  // namespace ff
