/*
 * Builds, on first use, a table from each character code to its folded form, which FoldWord joins
 * and FoldsAsTyped compares with plain upper-casing.
 */
#include "wordindex/WordFolding.h"

#include "wordindex/CharTables.h"

namespace rb {

namespace {

// Room for every one-character form; the table's views point into it.
struct FoldForms {
  std::array<std::array<char, 2>, 256> single{};
  std::array<std::string_view, 256> table{};

  FoldForms() {
    const auto& upper = UpperTable();
    for (int c = 0; c < 256; ++c) {
      // Each code starts as its own upper case; the fold calls below then replace the codes they
      // list with views of string literals.
      single[c][0] = static_cast<char>(upper[c]);
      table[c] = std::string_view(single[c].data(), 1);
    }
    auto fold = [&](std::string_view codes, std::string_view to) {
      for (char code : codes) table[static_cast<unsigned char>(code)] = to;
    };
    fold("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", "A");
    fold("\xC6\xE6", "AE");
    fold("\xC7\xE7", "C");
    fold("\xD0\xF0", "D");
    fold("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", "E");
    fold("\x83", "F");
    fold("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", "I");
    fold("\xD1\xF1", "N");
    fold("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8", "O");
    fold("\x8C\x9C", "OE");
    fold("\x8A\x9A", "S");
    fold("\xDF", "SS");
    fold("\xDE\xFE", "TH");
    fold("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", "U");
    fold("\xDD\xFD\xFF\x9F", "Y");
    fold("\x8E\x9E", "Z");
  }
};

const FoldForms& Forms() {
  // One static object, returned by reference: the views of a copy would still point into the
  // original's single.
  static const FoldForms forms;
  return forms;
}

}  // namespace

const std::array<std::string_view, 256>& FoldTable() { return Forms().table; }

std::string FoldWord(std::string_view word) {
  const auto& table = FoldTable();
  std::string folded;
  // Two spare characters cover a word with up to two letters that fold to a pair.
  folded.reserve(word.size() + 2);
  for (char c : word) folded += table[static_cast<unsigned char>(c)];
  return folded;
}

bool FoldsAsTyped(std::string_view word) {
  const auto& table = FoldTable();
  const auto& upper = UpperTable();
  for (char c : word) {
    const std::string_view form = table[static_cast<unsigned char>(c)];
    // For "é" the form E differs from the upper case É, and "ß" folds to two letters, so both give
    // false.
    if (form.size() != 1 || static_cast<unsigned char>(form[0]) != upper[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

}  // namespace rb
