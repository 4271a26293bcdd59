/*
 * Decides whether a name may be used for an inventory and words the refusal. Problem runs its
 * checks in a fixed order, characters, emptiness, length, reserved name, and the first that fails
 * supplies the message. Text is decoded to code points for the character check, so the message can
 * show a whole character rather than one byte of it.
 */
#include "inventory/InventoryName.h"

#include "inventory/NameRule.h"
#include "platform/PathResolver.h"

namespace inventory {

namespace {

// UTF-8 to code points; a byte that starts no valid sequence stands for itself, so it is refused
// by the rule like any character above 127.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // How many continuation bytes the lead byte announces; -1 marks a byte that cannot start a
    // sequence.
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    bool valid = extra >= 0 && i + extra < text.size();
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three further bytes. For C3 A9, C3 leaves 3, and 3 << 6 joined with 0x29 gives 0xE9.
    char32_t c = extra > 0 ? lead & (0x3F >> extra) : lead;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    points.push_back(valid ? c : lead);
    // After an invalid sequence only one byte is passed over, so the next is tried as a lead byte
    // itself.
    i += valid ? extra + 1 : 1;
  }
  return points;
}

// The reverse of CodePoints: 0xE9 becomes C3 A9. A stray byte E9, kept as its own value, therefore
// also appears in the message as well-formed UTF-8.
std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

std::string InventoryName::Trimmed(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

// Compares the whole text, so outer blanks must be gone already; " Templates" would not match.
bool InventoryName::IsReserved(std::string_view trimmedName) {
  return platform::SameNameNoCase(trimmedName, "Templates");
}

std::optional<char> InventoryName::FirstRefusedByte(std::string_view name) {
  for (char c : name)
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return c;
  return std::nullopt;
}

std::optional<std::string> InventoryName::CharacterProblem(std::string_view name) {
  const std::optional<char32_t> refused = inventory::FirstRefusedCharacter(CodePoints(name));
  if (!refused) return std::nullopt;
  return "This is not a valid name.\nThe character \"" + Utf8Of(*refused) + "\" is not allowed.";
}

std::optional<std::string> InventoryName::Problem(std::string_view name) {
  // Looks at the untrimmed name; outer blanks pass because a blank is an allowed character. Length
  // is measured after trimming, so 30 letters with a blank on each side are accepted.
  if (auto problem = CharacterProblem(name)) return problem;
  const std::string trimmed = Trimmed(name);
  if (trimmed.empty()) return "Please type a name for the Inventory.";
  if (trimmed.size() > static_cast<size_t>(kMaxLength))
    return "An Inventory name is at most " + std::to_string(kMaxLength) + " characters.";
  if (IsReserved(trimmed))
    return "The name \"" + trimmed + "\" is kept for the folder of the Templates.\nPlease choose another name.";
  return std::nullopt;
}

}  // namespace inventory
