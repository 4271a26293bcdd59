// Moves values between the record form's elements and the columns of a record, by element class:
// text, money, quantity, date, time, memo and drop-down elements each have a column named after
// them; labels, buttons, picture menus and the picture display have none.
//
// Saving takes every value first and checks that its column can keep it exactly; only then is
// anything written, so a refused value leaves the table as it was.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ff {
class TDataSet;
}
namespace designer {
class InventoryElement;
}

namespace records {

using ElementList = std::vector<std::unique_ptr<designer::InventoryElement>>;

struct Money {
  double amount;
};
struct DateTime {
  double value;  // the class library's date-time: days since 30 December 1899
};
// An empty control gives no value (a null column).
using Value = std::variant<std::monostate, std::string, Money, int32_t, DateTime>;

struct ColumnValue {
  std::string column;
  Value value;
};

struct TakenValues {
  std::vector<ColumnValue> values;
  // Set when a value cannot be kept: the message and the element that holds it.
  std::string refusal;
  designer::InventoryElement* refused = nullptr;
};

class ElementValues {
 public:
  static bool HasColumn(const designer::InventoryElement& element);
  // The element's column: its name without blanks, cut to the engine's 31 characters.
  static std::string ColumnOf(const designer::InventoryElement& element);

  // Takes the value of every element that has a column, in element order, checked against the
  // table's columns (their kinds and string lengths). Stops at the first value that cannot be kept.
  static TakenValues TakeValues(const ElementList& elements, ff::TDataSet& table);
  // Writes taken values into the current row, which is being inserted or edited.
  static void WriteValues(const std::vector<ColumnValue>& values, ff::TDataSet& table);
  // Shows the current row of a dataset in the elements; a column the dataset lacks is left alone.
  static void LoadValues(const ElementList& elements, ff::TDataSet& dataset);
  // Empties every element that has a column, and whitens the picture display.
  static void ClearValues(const ElementList& elements);
};

}  // namespace records
