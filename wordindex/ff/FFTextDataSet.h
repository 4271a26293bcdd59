// The indexed table seen through a dataset of the database engine: what a text link reads of it.
#pragma once

#include "engine/client/TffTable.h"
#include "wordindex/TrbTextDataSet.h"

namespace rb {

// Forwards the text link's calls to a table it refers to but does not own, so the table must
// outlive this object. It keeps no position or state of its own: opening, moving or changing the
// index here does so for everyone who uses the same table.
class FFTextDataSet : public TrbTextDataSet {
 public:
  explicit FFTextDataSet(ff::TffTable& table) : table_(table) {}

  // The const covers the reference, not the table, so a const dataset still hands out a table that
  // can be changed.
  ff::TffTable& Table() const { return table_; }

  bool Active() override { return table_.Active(); }
  void Open() override { table_.Open(); }
  void Close() override { table_.Close(); }
  std::string DatabaseName() override { return table_.DatabaseName(); }
  std::string TableName() override { return table_.TableName(); }

  bool HasField(std::string_view name) override;
  TextFieldKind FieldKind(std::string_view name) override;
  bool FieldIsNull(std::string_view name) override;
  std::string FieldText(std::string_view name) override;
  int32_t FieldInteger(std::string_view name) override;

  std::string IndexName() override { return table_.IndexName(); }
  void SetIndexName(std::string_view name) override { table_.SetIndexName(std::string(name)); }
  std::string IndexFieldNames() override;
  void SetIndexFieldNames(std::string_view names) override { table_.SetIndexFieldNames(std::string(names)); }
  std::string FirstIndexField() override;
  // False also when there is no current index, so false alone does not prove that an ascending
  // index is in use.
  bool IndexDescending() override;

  void First() override { table_.First(); }
  void Last() override { table_.Last(); }
  void Next() override { table_.Next(); }
  void Prior() override { table_.Prior(); }
  bool Eof() override { return table_.Eof(); }
  bool Bof() override { return table_.Bof(); }
  bool FindKey(std::string_view field, int32_t key) override;
  void FindNearest(int32_t key) override;

  std::string GetBookmark() override;
  // May return without having moved, on an empty bookmark or a record that is gone; the caller
  // cannot tell from the call.
  void GotoBookmark(const std::string& bookmark) override;
  int64_t RecordCount() override { return table_.RecordCount(); }

 private:
  ff::TField& Field(std::string_view name) { return table_.FieldByName(name); }
  // Null without a dictionary, an index name or a match. The result points into the table's
  // dictionary, so it is used at once and not kept.
  const ff::TffIndexDescriptor* CurrentIndex();

  ff::TffTable& table_;
};

// The display text of a value field as one word: money keeps two decimals ("12.50").
std::string DisplayTextOf(const ff::TField& field);

}  // namespace rb
