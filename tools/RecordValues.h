// The FIELD=VALUE pairs of quillery-tool's record commands, checked before anything is written,
// as the record form and the import check a value: in an inventory the program made, by the rules
// of the element the value belongs to (money, quantity, date and time within their ranges, formats
// and decimals; text within its length); in any other table, as the field takes it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transfer/RecordColumns.h"

namespace tool {

struct ToolWordIndex;

using FieldValues = std::vector<std::pair<std::string, std::string>>;

class RecordValues {
 public:
  // Reads the folder's design when the table is its inventory table.
  explicit RecordValues(ToolWordIndex& index);

  // Writes the values into the record being inserted or edited; raises, naming the field and
  // the value, for one its element refuses.
  void Assign(const FieldValues& values);
  // Raises "field NAME: Field value required." for a required field left empty; a counter field
  // fills itself.
  void CheckRequired();

 private:
  ToolWordIndex& index_;
  std::optional<transfer::RecordColumns> columns_;
};

}  // namespace tool
