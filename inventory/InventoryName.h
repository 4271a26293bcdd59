// The rule an inventory's name follows. The name is the folder of the inventory and of its
// template, so it holds only letters A to Z and a to z, digits, blank, "-" and "_", at most 30 of
// them, once leading and trailing blanks are removed. An empty name would be the Database folder
// itself and "Templates" (in any letter case) the templates folder, so both are refused too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace inventory {

struct InventoryName {
  static constexpr int kMaxLength = 30;

  // The name with leading and trailing blanks removed.
  static std::string Trimmed(std::string_view name);
  // "Templates" in any letter case: the templates folder's name.
  static bool IsReserved(std::string_view trimmedName);
  // The first byte of the name that the rule refuses (any byte above 127 included), or nothing.
  static std::optional<char> FirstRefusedByte(std::string_view name);
  // The message refusing the first refused character of a name (UTF-8), or nothing.
  static std::optional<std::string> CharacterProblem(std::string_view name);
  // The message refusing a name as a whole (characters, emptiness, length, "Templates"), or
  // nothing when the trimmed name may be saved.
  static std::optional<std::string> Problem(std::string_view name);
};

}  // namespace inventory
