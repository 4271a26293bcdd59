/*
 * Converts text between UTF-8 and Windows-1252 and changes letter case in the single-byte form.
 * Both directions share one table for bytes 0x80 to 0x9F. Going to UTF-8 cannot fail, since each
 * byte has a code point; the other way gives up at the first malformed sequence or character
 * without a byte.
 */
#include "platform/Win1252.h"

#include <array>

namespace platform {

namespace {

// Unicode of bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// U+20AC is found at index 0 and gives 0x80. A code point from U+0080 to U+009F is accepted only
// if the table lists it: U+0081 is, U+0085 is not.
std::optional<unsigned char> UnicodeToWin1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

// Decodes one UTF-8 sequence at text[pos]; returns false on malformed input.
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& out) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // pos must be inside the text. On failure pos and out are left unchanged.
  unsigned char lead = byte(pos);
  int extra;
  char32_t value;
  if (lead < 0x80) {
    out = lead;
    ++pos;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else
    return false;
  // pos + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
  // text is refused.
  if (pos + extra >= text.size()) return false;
  // Each further byte adds six bits. For E2 82 AC the lead leaves 0x2, then 0x82, then 0x20AC.
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return false;
    value = (value << 6) | (b & 0x3F);
  }
  // The smallest value that needs this many further bytes. It refuses overlong forms: C1 81 would
  // decode to 0x41, which is below 0x80. Surrogates and values above U+10FFFF are refused as well.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  pos += extra + 1;
  out = value;
  return true;
}

// The lead byte tells the length and the rest carry six bits each: U+0160 becomes C5 A0.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct CaseTables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  constexpr CaseTables() {
    // Every byte first maps to itself, so those without a case pair pass through unchanged.
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int up, int low) {
      upper[low] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(low);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The range stops at 0xDE because 0xDF, the sharp s, has no capital in this code page, and
    // 0xFF pairs with 0x9F, not with 0xDF.
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);  // 0xD7 and 0xF7 are the multiplication and division signs
    pair(0x8A, 0x9A);                  // Š š
    pair(0x8C, 0x9C);                  // Œ œ
    pair(0x8E, 0x9E);                  // Ž ž
    pair(0x9F, 0xFF);                  // Ÿ ÿ
  }
};

constexpr CaseTables kCase;

}  // namespace

char32_t Win1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

// On failure badChar, if given, receives the character that has no byte, or U+FFFD for malformed
// input; on success it is not written.
std::optional<std::string> Utf8ToWin1252(std::string_view utf8, char32_t* badChar) {
  std::string out;
  // The result is never longer than the input, as a sequence of two or more bytes shrinks to one.
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // ASCII is the same in both: a run of it is copied whole.
    size_t ascii = pos;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    out.append(utf8.data() + pos, ascii - pos);
    pos = ascii;
    if (pos == utf8.size()) break;
    char32_t c;
    if (!DecodeUtf8(utf8, pos, c)) {
      if (badChar) *badChar = 0xFFFD;
      return std::nullopt;
    }
    auto byte = UnicodeToWin1252(c);
    if (!byte) {
      if (badChar) *badChar = c;
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string Win1252ToUtf8(std::string_view bytes) {
  std::string out;
  // The extra quarter is only an estimate: a byte from 0x80 up becomes two or three, and the
  // string grows if that is not enough.
  out.reserve(bytes.size() + bytes.size() / 4);
  // Text is mostly ASCII, which is the same in both: runs of it are copied whole.
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = pos;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
    out.append(bytes.data() + pos, end - pos);
    if (end == bytes.size()) break;
    AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(bytes[end])));
    pos = end + 1;
  }
  return out;
}

unsigned char AnsiUpperChar(unsigned char byte) { return kCase.upper[byte]; }
unsigned char AnsiLowerChar(unsigned char byte) { return kCase.lower[byte]; }

// The bytes must already be Windows-1252. In UTF-8 text single bytes of a sequence would change,
// for example E2 to C2, and spoil the character.
std::string AnsiUpper(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace platform
