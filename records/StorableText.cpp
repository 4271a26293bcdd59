/*
 * Converts a typed value to Windows-1252 and stops at the first check that fails: a character
 * outside that set, a NUL, then the length, which is measured on the converted bytes. A refusal
 * leaves bytes empty and fills in the message that Accepted goes by.
 */
#include "records/StorableText.h"

#include <optional>

#include "platform/Win1252.h"

namespace records {

namespace {

// The Unicode code point, for characters that cannot be seen between quotes.
QString CodeOf(char32_t c) {
  // Pads to at least four hex digits: 0x3A9 gives U+03A9, while 0x1F600 stays U+1F600.
  return QStringLiteral("U+") + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

std::string CharacterRefusal(const QString& elementName, char32_t c) {
  const QString shown = c == 0 ? QString() : QString::fromUcs4(&c, 1);
  return QStringLiteral(
             "%1 holds the character \"%2\" (%3), which an inventory cannot store. "
             "Remove it and save again.")
      .arg(elementName, shown, CodeOf(c))
      .toStdString();
}

}  // namespace

StorableText ToStorableText(const QString& elementName, const QString& text, int maxCharacters) {
  StorableText result;
  char32_t bad = 0;
  std::optional<std::string> bytes = platform::Utf8ToWin1252(text.toStdString(), &bad);
  if (!bytes) {
    result.refusal = CharacterRefusal(elementName, bad);
    return result;
  }
  if (bytes->find('\0') != std::string::npos) {
    result.refusal = CharacterRefusal(elementName, 0);
    return result;
  }
  // Windows-1252 uses one byte per character, so the byte count is the character count; in UTF-8
  // an accented letter would count twice.
  if (maxCharacters != kUnlimited && static_cast<int64_t>(bytes->size()) > maxCharacters) {
    result.refusal = QStringLiteral("%1 holds %2 characters; it can keep at most %3. Shorten it and save again.")
                         .arg(elementName)
                         .arg(bytes->size())
                         .arg(maxCharacters)
                         .toStdString();
    return result;
  }
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace records
