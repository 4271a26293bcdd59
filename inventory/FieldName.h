// How an element's name becomes the name of its column in the Inventory table, of its drop-down
// list table and of its word index field.
#pragma once

#include <string>
#include <string_view>

namespace inventory {

// The engine's limit for table and field names.
inline constexpr size_t kMaxTableNameLength = 31;

// The name with every blank removed.
inline std::string FieldNameOf(std::string_view name) {
  std::string field;
  for (char c : name)
    if (c != ' ') field.push_back(c);
  return field;
}

// The name the engine keeps: FieldNameOf cut to 31 characters.
inline std::string StoredFieldNameOf(std::string_view name) {
  std::string field = FieldNameOf(name);
  if (field.size() > kMaxTableNameLength) field.resize(kMaxTableNameLength);
  return field;
}

}  // namespace inventory
