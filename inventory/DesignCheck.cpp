/*
 * Goes through the checks in a fixed order and returns the message for the first one that fails,
 * leaving the design unchanged.
 */
#include "inventory/DesignCheck.h"

#include <algorithm>

#include "inventory/ElementKind.h"
#include "inventory/FieldName.h"
#include "platform/Win1252.h"

namespace inventory {

namespace {

// Names are stored as Windows-1252, while messages are UTF-8.
std::string Quoted(const std::string& stored) { return "\"" + platform::Win1252ToUtf8(stored) + "\""; }

}  // namespace

std::optional<std::string> DesignCheck::Problem(const DesignModel& design) {
  // Blank names are looked for before clashes; otherwise two unnamed elements would be reported as
  // sharing a field with no name.
  for (const DesignItem& item : design.Items())
    if (HasColumn(item.kind) && FieldNameOf(item.name).empty())
      return "The element at " + std::to_string(item.xLoc) + ", " + std::to_string(item.yLoc) +
             " has no name.\nPlease give it a name for its field.";
  if (auto clash = design.FindFieldNameClash())
    return "The elements named " + Quoted(clash->first) + " and " + Quoted(clash->second) +
           " would both be stored in the field " + Quoted(clash->fieldName) +
           ".\nPlease give one of them another name.";
  for (const DesignItem& item : design.Items()) {
    if (item.kind != ekDropDown) continue;
    // A negative length counts as 0. Cast straight to size_t it would become huge and let every
    // list item through.
    for (const std::string& listItem : item.listItems)
      if (listItem.size() > static_cast<size_t>(std::max(item.length, 0)))
        return "The list item " + Quoted(listItem) + " of " + Quoted(item.name) + " is longer than its length of " +
               std::to_string(item.length) + ".\nPlease give the list a greater length.";
  }
  return std::nullopt;
}

}  // namespace inventory
