// The program's tables as the SQL tests see them, and a builder for their rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/sql/SqlTableSchema.h"

namespace ff::sql::testing {

// Tests and index lists refer to fields by position, with ID as 0 and SecID as 1, so new fields
// belong at the end.
inline std::shared_ptr<SqlFieldListSchema> ImagesSchema() {
  auto schema = std::make_shared<SqlFieldListSchema>("Images");
  schema->AddField("ID", fft::kInt32)
      .AddField("SecID", fft::kInt32)
      .AddField("GraphicType", fft::kNullAnsiStr, 4)
      .AddField("Thumbnail", fft::kBlobGraphic);
  return schema;
}

// TabOrder has to remain field 7 and Type field 0, because the index lists in the tests use these
// numbers.
inline std::shared_ptr<SqlFieldListSchema> InventoryDefSchema() {
  auto schema = std::make_shared<SqlFieldListSchema>("InventoryDef");
  schema->AddField("Type", fft::kInt32)
      .AddField("Name", fft::kNullAnsiStr, 30)
      .AddField("Length", fft::kInt32)
      .AddField("XLoc", fft::kInt32)
      .AddField("YLoc", fft::kInt32)
      .AddField("Width", fft::kInt32)
      .AddField("Height", fft::kInt32)
      .AddField("TabOrder", fft::kInt32);
  return schema;
}

// Mixes signed and unsigned integers of several widths with different string layouts, so that one
// row can exercise each way of reading a value. Color must stay field 2.
inline std::shared_ptr<SqlFieldListSchema> InventorySchema() {
  auto schema = std::make_shared<SqlFieldListSchema>("Inventory");
  schema->AddField("ID", fft::kInt32)
      .AddField("ItemName", fft::kNullAnsiStr, 30)
      .AddField("Color", fft::kShortAnsiStr, 20)
      .AddField("Notes", fft::kBlobGraphic)
      .AddField("Qty", fft::kInt16)
      .AddField("Code", fft::kByte)
      .AddField("Big", fft::kWord32)
      .AddField("Tiny", fft::kInt8)
      .AddField("Label", fft::kNullString, 10);
  return schema;
}

// Builds a record by setting fields by name; those left out stay null, which several tests depend
// on. It keeps only a reference to the schema, which must outlive it, and Done returns a copy of
// the bytes.
class RowBuilder {
 public:
  explicit RowBuilder(const SqlTableSchema& schema) : schema_(schema), record_(NewSqlRecord(schema)) {}
  RowBuilder& Int(const std::string& field, int64_t value) {
    SetSqlRecordInteger(schema_, record_, schema_.FindField(field, false), value);
    return *this;
  }
  RowBuilder& Str(const std::string& field, const std::string& value) {
    SetSqlRecordString(schema_, record_, schema_.FindField(field, false), value);
    return *this;
  }
  std::vector<uint8_t> Done() const { return record_; }

 private:
  const SqlTableSchema& schema_;
  std::vector<uint8_t> record_;
};

}  // namespace ff::sql::testing
