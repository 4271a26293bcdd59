// A cursor on the rows of a query result, held in memory; read-only and in result order.
#pragma once

#include <memory>

#include "engine/server/SrCursor.h"
#include "engine/sql/SqlResultTable.h"

namespace ff {

class TffSrResultCursor : public TffSrBaseCursor {
 public:
  TffSrResultCursor(TffCursorID id, TffDatabaseID database, int32_t timeout,
                    std::unique_ptr<sql::SqlResultTable> result);

  const TffDataDictionary& Dictionary() const override { return *dictionary_; }
  TffResult GetNext(const Transaction* tx, uint8_t* record) override;
  TffResult GetPrior(const Transaction* tx, uint8_t* record) override;
  TffResult GetCurrent(const Transaction* tx, uint8_t* record) override;
  uint32_t RecordCount(const Transaction*) override { return static_cast<uint32_t>(result_->RowCount()); }
  // Bookmark: the row number (8 bytes).
  int32_t BookmarkSize() const override { return 8; }
  TffResult GetBookmark(std::string& bookmark) const override;
  TffResult SetToBookmark(const Transaction* tx, const std::string& bookmark) override;

  // The table the rows came from: their BLOB numbers are that table's.
  const std::string& BaseTableName() const { return result_->Schema().TableName(); }

  // The dictionary a result with this schema is read with.
  static std::unique_ptr<TffDataDictionary> DictionaryFor(const sql::SqlTableSchema& schema);

 private:
  void Copy(uint8_t* record) const;

  std::unique_ptr<sql::SqlResultTable> result_;
  std::unique_ptr<TffDataDictionary> dictionary_;
  size_t row_ = 0;
};

}  // namespace ff
