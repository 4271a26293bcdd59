// Windows-1252, the character set of every string stored in a table file.
//
// The windows work in Unicode (UTF-8 or QString); the engines work in Windows-1252 bytes. Text
// crosses between them only through these functions. A character that Windows-1252 cannot hold is
// refused, never replaced, so that nothing a user typed is silently changed on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Converts UTF-8 text to Windows-1252 bytes. Returns nothing when the text is not valid UTF-8
// or holds a character Windows-1252 cannot store; badChar (if given) then names that character.
std::optional<std::string> Utf8ToWin1252(std::string_view utf8, char32_t* badChar = nullptr);

// Converts Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value, so every byte round-trips.
std::string Win1252ToUtf8(std::string_view bytes);

// The Unicode character of one Windows-1252 byte.
char32_t Win1252ToUnicode(unsigned char byte);

// The ANSI upper and lower case of one Windows-1252 byte ('é' 0xE9 becomes 'É' 0xC9, 'ÿ' 0xFF
// becomes 'Ÿ' 0x9F, 'š' 0x9A becomes 'Š' 0x8A); bytes without a case come back unchanged.
unsigned char AnsiUpperChar(unsigned char byte);
unsigned char AnsiLowerChar(unsigned char byte);

// Upper-cases a whole Windows-1252 string byte by byte.
std::string AnsiUpper(std::string_view bytes);

}  // namespace platform
