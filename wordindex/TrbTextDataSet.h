// What the text link needs of the table whose text is indexed. A table of the database engine
// provides it through a thin adapter; tests use an in-memory table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

// How a field's value reaches word cutting.
enum class TextFieldKind {
  tfString,  // string and wide string: its text is cut into words
  tfValue,   // numbers, money, Boolean, dates and times: its display text is one word
  tfMemo,    // memo and BLOB: its whole content is cut into words
  tfOther,   // bytes, auto-increment, graphics and the rest: not indexed
};

class TrbTextDataSet {
 public:
  virtual ~TrbTextDataSet() = default;

  virtual bool Active() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual std::string DatabaseName() = 0;
  virtual std::string TableName() = 0;

  virtual bool HasField(std::string_view name) = 0;
  virtual TextFieldKind FieldKind(std::string_view name) = 0;
  virtual bool FieldIsNull(std::string_view name) = 0;
  // The text of a string field, the display text of a value field, the content of a memo.
  virtual std::string FieldText(std::string_view name) = 0;
  virtual int32_t FieldInteger(std::string_view name) = 0;

  // The current index, by name and by its field names joined by ";".
  virtual std::string IndexName() = 0;
  virtual void SetIndexName(std::string_view name) = 0;
  virtual std::string IndexFieldNames() = 0;
  virtual void SetIndexFieldNames(std::string_view names) = 0;
  // The first field of the current index ("" without one) and whether the index is descending.
  virtual std::string FirstIndexField() = 0;
  virtual bool IndexDescending() = 0;

  virtual void First() = 0;
  virtual void Last() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual bool Eof() = 0;
  virtual bool Bof() = 0;
  // The row whose integer field equals key, whatever the current index.
  virtual bool FindKey(std::string_view field, int32_t key) = 0;
  // On the current index: the row whose first key field equals key, or the nearest after it.
  virtual void FindNearest(int32_t key) = 0;

  virtual std::string GetBookmark() = 0;
  virtual void GotoBookmark(const std::string& bookmark) = 0;
  virtual int64_t RecordCount() = 0;
};

}  // namespace rb
