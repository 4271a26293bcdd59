// The engine's side of the SQL engine: tables, rows and transactions for statements, and cursors
// on their results (private to the engine's sources).
#pragma once

#include <memory>
#include <string>

#include "engine/sql/SqlTableAccess.h"
#include "engine/table/DataDictionary.h"

namespace ff {

// Describes a table's dictionary to the SQL engine.
class DictionarySchema : public sql::SqlTableSchema {
 public:
  DictionarySchema(const TffDataDictionary& dictionary, std::string tableName);
  const std::string& TableName() const override { return tableName_; }
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  const sql::SqlFieldInfo& Field(int number) const override { return fields_.at(static_cast<size_t>(number)); }
  int LogicalRecordLength() const override { return logicalLength_; }

 private:
  std::string tableName_;
  std::vector<sql::SqlFieldInfo> fields_;
  int logicalLength_;
};

}  // namespace ff
