/*
 * Checks the two character tables and the key function against fixed rows of expected results,
 * printing the character or word that failed.
 */
#include <gtest/gtest.h>

#include "wordindex/CharTables.h"

namespace {

TEST(CharTables, UpperTableKeepsAccentsAndNormalTableFoldsThem) {
  struct Case {
    unsigned char c;
    unsigned char upper;
    unsigned char normal;
  };
  // 0xE9 becomes 0xC9 in the upper table but plain E in the normal one; 0xD8 and 0xDF stay as they
  // are in both.
  const Case cases[] = {
      {'a', 'A', 'A'},    {'z', 'Z', 'Z'},    {0xE9, 0xC9, 'E'},  {0xC9, 0xC9, 'E'}, {0xE7, 0xC7, 'C'},
      {0xF1, 0xD1, 'N'},  {0xFD, 0xDD, 'Y'},  {0xF6, 0xD6, 'O'},  {0xFC, 0xDC, 'U'}, {0xE5, 0xC5, 'A'},
      {0xDF, 0xDF, 0xDF}, {0xF8, 0xD8, 0xD8}, {0x9A, 0x8A, 0x8A}, {'1', '1', '1'},   {0xFF, 0x9F, 0x9F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rb::UpperTable()[c.c], c.upper) << int(c.c);
    EXPECT_EQ(rb::NormalTable()[c.c], c.normal) << int(c.c);
  }
}

TEST(CharTables, LikeKeys) {
  struct Case {
    const char* word;
    const char* key;
  };
  // A word shorter than two letters gives 00000. Short codes are padded with zeros, and the double
  // B of ROBB counts once: RO100.
  const Case cases[] = {
      {"ROBERT", "RO163"}, {"robert", "RO163"}, {"A", "00000"},         {"", "00000"},
      {"AB", "AB000"},     {"ROBB", "RO100"},   {"\xC9T\xC9", "ET000"}, {"SCHMIDT", "SC530"},
      {"LLOYD", "LL300"},  {"BOBBY", "BO100"},  {"FA\xC7ON", "FA250"},  {"PAPAPAPA", "PA100"},
  };
  for (const Case& c : cases) EXPECT_EQ(rb::LikeKey(c.word), c.key) << c.word;
}

}  // namespace
