/*
 * Pins down word folding over Windows-1252 bytes. One table sends single characters through
 * rb::FoldWord, a second test sends whole words, and a last table asks rb::FoldsAsTyped whether
 * folding a word does no more than upper-case it. Accented letters are hex escapes, so the source
 * file's encoding does not matter.
 */
#include <gtest/gtest.h>

#include "wordindex/WordFolding.h"

namespace {

TEST(WordFolding, EveryWindows1252LetterFoldsToWhatIsTypedWithoutAccents) {
  struct Case {
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"a", "A"},
      {"Z", "Z"},
      {"7", "7"},
      {"\xE9", "E"},
      {"\xE8", "E"},
      {"\xEA", "E"},
      {"\xCB", "E"},
      {"\xE0", "A"},
      {"\xC5", "A"},
      {"\xE7", "C"},
      {"\xEF", "I"},
      {"\xCD", "I"},
      {"\xF1", "N"},
      {"\xF6", "O"},
      {"\xD5", "O"},
      {"\xF8", "O"},
      {"\xD8", "O"},
      {"\xFC", "U"},
      {"\xDA", "U"},
      {"\xFD", "Y"},
      {"\xFF", "Y"},
      {"\x9F", "Y"},
      {"\xDF", "SS"},
      {"\xE6", "AE"},
      {"\xC6", "AE"},
      {"\x9C", "OE"},
      {"\x8C", "OE"},
      {"\xFE", "TH"},
      {"\xDE", "TH"},
      {"\xF0", "D"},
      {"\xD0", "D"},
      {"\x9A", "S"},
      {"\x8A", "S"},
      {"\x9E", "Z"},
      {"\x8E", "Z"},
      {"\x83", "F"},
      // Signs keep their code: the multiplication sign is not an x, the micro sign not an M.
      {"\xD7", "\xD7"},
      {"\xB5", "\xB5"},
      {"*", "*"},
      {"?", "?"},
  };
  // The message prints the byte's code; the cast makes \xE9 show as 233, where a signed char would
  // give -23.
  for (const Case& c : cases) EXPECT_EQ(rb::FoldWord(c.from), c.to) << int(static_cast<unsigned char>(c.from[0]));
}

TEST(WordFolding, WholeWords) {
  EXPECT_EQ(rb::FoldWord("Caf\xE9"), "CAFE");
  EXPECT_EQ(rb::FoldWord("M\xFCller"), "MULLER");
  // Split because a hex escape swallows the hex digits after it: \xDFe would be read as one
  // escape.
  EXPECT_EQ(rb::FoldWord("Stra\xDF"
                         "e"),
            "STRASSE");
  EXPECT_EQ(rb::FoldWord("na\xEFve r\xE9sum\xE9"), "NAIVE RESUME");
  EXPECT_EQ(rb::FoldWord(""), "");
}

TEST(WordFolding, AWordFoldsAsTypedWhenFoldingOnlyUpperCasesIt) {
  struct Case {
    const char* word;
    bool asTyped;
  };
  // CAF\xC9 is upper case already and still false, since its last letter folds to E. The wildcards
  // * and ? fold to themselves.
  const Case cases[] = {
      {"cafe", true},
      {"CAFE", true},
      {"mull*", true},
      {"12.50", true},
      {"", true},
      {"caf\xE9", false},
      {"CAF\xC9", false},
      {"stra\xDF"
       "e",
       false},
      {"\xE6"
       "ble",
       false},
      {"m?ller", true},
  };
  for (const Case& c : cases) EXPECT_EQ(rb::FoldsAsTyped(c.word), c.asTyped) << c.word;
}

}  // namespace
