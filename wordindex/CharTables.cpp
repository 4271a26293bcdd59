/*
 * Builds 256-entry lookup tables indexed by character code, and derives upper-casing and the like
 * key from them. Each table is built on first use and then shared as a constant. The normal table
 * starts from the upper-case one, while the sound codes stand apart and are used by LikeKey alone.
 */
#include "wordindex/CharTables.h"

#include "platform/Win1252.h"

namespace rb {

namespace {

std::array<uint8_t, 256> BuildUpper() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = platform::AnsiUpperChar(static_cast<unsigned char>(c));
  return table;
}

std::array<uint8_t, 256> BuildNormal() {
  // Codes that no fold below touches, such as Ø, keep their plain upper case.
  std::array<uint8_t, 256> table = BuildUpper();
  auto fold = [&](int from, int to, char base) {
    for (int c = from; c <= to; ++c) table[c] = static_cast<uint8_t>(base);
  };
  fold(0xC0, 0xC5, 'A');
  // Lower-case ranges need their own fold, since the table is indexed by the original character.
  fold(0xE0, 0xE5, 'A');
  fold(0xC7, 0xC7, 'C');
  fold(0xE7, 0xE7, 'C');
  fold(0xC8, 0xCB, 'E');
  fold(0xE8, 0xEB, 'E');
  fold(0xCC, 0xCF, 'I');
  fold(0xEC, 0xEF, 'I');
  fold(0xD1, 0xD1, 'N');
  fold(0xF1, 0xF1, 'N');
  fold(0xD2, 0xD6, 'O');
  fold(0xF2, 0xF6, 'O');
  fold(0xD9, 0xDC, 'U');
  fold(0xF9, 0xFC, 'U');
  fold(0xDD, 0xDD, 'Y');
  fold(0xFD, 0xFD, 'Y');
  return table;
}

// Sound codes of the like key; 0 means the character is skipped.
std::array<char, 256> BuildSoundCodes() {
  std::array<char, 256> table{};
  auto code = [&](std::string_view letters, char digit) {
    for (char letter : letters) {
      const unsigned char c = static_cast<unsigned char>(letter);
      table[c] = digit;
      // LikeKey looks up the characters as they come, so both cases need the code.
      table[platform::AnsiLowerChar(c)] = digit;
    }
  };
  code("BFPV", '1');
  code("CGJKQSXZ\xC7", '2');
  code("DT", '3');
  code("L", '4');
  code("MN\xD1", '5');
  code("R", '6');
  return table;
}

}  // namespace

const std::array<uint8_t, 256>& UpperTable() {
  static const std::array<uint8_t, 256> table = BuildUpper();
  return table;
}

const std::array<uint8_t, 256>& NormalTable() {
  static const std::array<uint8_t, 256> table = BuildNormal();
  return table;
}

void AnsiUpperInPlace(char* text, size_t length) {
  const std::array<uint8_t, 256>& upper = UpperTable();
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(upper[static_cast<unsigned char>(text[i])]);
}

std::string LikeKey(std::string_view word) {
  static const std::array<char, 256> sounds = BuildSoundCodes();
  std::string key = "00000";
  // Words of fewer than two characters all share the key 00000.
  if (word.size() < 2) return key;
  const std::array<uint8_t, 256>& normal = NormalTable();
  key[0] = static_cast<char>(normal[static_cast<unsigned char>(word[0])]);
  key[1] = static_cast<char>(normal[static_cast<unsigned char>(word[1])]);
  size_t filled = 2;
  for (size_t i = 2; i < word.size() && filled < key.size(); ++i) {
    const char sound = sounds[static_cast<unsigned char>(word[i])];
    // A code equal to the last one kept is dropped, even with skipped letters in between, and
    // unfilled places stay 0: BANANA keeps BA, takes 5 for the first N, drops the second and gives
    // BA500.
    if (sound == 0 || sound == key[filled - 1]) continue;
    key[filled++] = sound;
  }
  return key;
}

}  // namespace rb
