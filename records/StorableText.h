// Whether a value typed into an element can be kept exactly by its column: tables hold
// Windows-1252 characters, and a string column a fixed number of them. A value that cannot be
// kept exactly is refused with a message naming the element and the reason; it is never cut or
// changed on the way to the table.
#pragma once

#include <QString>
#include <string>

namespace records {

// No limit on the number of characters (a memo's column).
inline constexpr int kUnlimited = -1;

struct StorableText {
  std::string bytes;    // what the column keeps (Windows-1252), when accepted
  std::string refusal;  // the message refusing the value (UTF-8); empty when accepted
  bool Accepted() const { return refusal.empty(); }
};

// A character Windows-1252 cannot hold is refused, and so is the NUL character, which would end a
// stored string early; a value of more than maxCharacters characters is refused too.
StorableText ToStorableText(const QString& elementName, const QString& text, int maxCharacters);

}  // namespace records
