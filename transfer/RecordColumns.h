// The columns an inventory's records have outside the program: ID, then one per data element in
// tab order (the order of the record table's fields), headed by the element's name as the person
// gave it, and, when the design has a picture element, the record's pictures last.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/DefinitionRow.h"

namespace transfer {

inline constexpr const char* kIdHeader = "ID";
inline constexpr const char* kPicturesHeader = "Pictures";

struct RecordColumn {
  int kind = 0;       // an element kind code: text, money, quantity, date, time, memo, drop-down
  std::string name;   // the element's name with its blanks (Windows-1252)
  std::string field;  // its column in the record table
  int length = 0;     // characters or digits the element holds
};

class RecordColumns {
 public:
  // From the definition's rows in ascending TabOrder.
  explicit RecordColumns(const inventory::DefinitionRows& rowsInTabOrder);

  const std::vector<RecordColumn>& Columns() const { return columns_; }
  bool HasPicture() const { return hasPicture_; }
  // The fields the word index covers: text, memo and drop-down columns in tab order.
  std::vector<std::string> IndexedFields() const;

  // The column whose element name matches a header cell (Windows-1252) without regard to letter
  // case or blanks.
  std::optional<size_t> Find(std::string_view header) const;

 private:
  std::vector<RecordColumn> columns_;
  bool hasPicture_ = false;
};

// A header cell and an element name are the same column when they match without regard to
// letter case or blanks ("serial no", "SerialNo", "SERIAL  NO").
bool SameColumnName(std::string_view a, std::string_view b);

}  // namespace transfer
