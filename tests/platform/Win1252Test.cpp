/*
 * Checks the conversion between UTF-8 and the Windows-1252 code page in both directions, along
 * with upper and lower case on its bytes. Going to bytes can fail, so Utf8ToWin1252 returns an
 * optional and can report the character that did not fit.
 */
#include <gtest/gtest.h>

#include "platform/Win1252.h"

namespace platform {
namespace {

TEST(Win1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Bytes to which the code page assigns no character, such as 0x81, are included and must survive
  // as well.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  auto back = Utf8ToWin1252(Win1252ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Win1252, ConvertsTheCodePagesOwnCharacters) {
  // Some literals are written in two pieces because a hex escape takes every hex digit after it:
  // "\x805" would be read as one number.
  struct Case {
    const char* utf8;
    std::string bytes;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xE9"},  // é
      {"\xE2\x82\xAC"
       "5",
       "\x80"
       "5"},                                                           // euro sign
      {"\xC5\xA0kola", "\x8Akola"},                                    // Š
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},                      // curly quotes
      {"na\xC3\xAFve r\xC3\xA9sum\xC3\xA9", "na\xEFve r\xE9sum\xE9"},  // runs of ASCII between others
      {"", ""},
  };
  for (const auto& c : cases) {
    auto bytes = Utf8ToWin1252(c.utf8);
    ASSERT_TRUE(bytes.has_value()) << c.utf8;
    EXPECT_EQ(*bytes, c.bytes);
    EXPECT_EQ(Win1252ToUtf8(c.bytes), c.utf8);
  }
}

TEST(Win1252, RefusesCharactersItCannotHoldAndNamesThem) {
  char32_t bad = 0;
  EXPECT_FALSE(Utf8ToWin1252("price \xE2\x82\xB9 10", &bad).has_value());  // Indian rupee sign
  EXPECT_EQ(bad, U'\u20B9');
  EXPECT_FALSE(Utf8ToWin1252("\xE6\x97\xA5", &bad).has_value());  // a CJK character
  EXPECT_EQ(bad, U'\u65E5');
}

TEST(Win1252, RefusesMalformedUtf8) {
  // In order: a lead byte alone, a wrong second byte, a three-byte form cut short, an overlong
  // slash, a surrogate half and a five-byte form.
  for (const char* text : {"\xC3", "\xC3\x28", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(Utf8ToWin1252(text).has_value()) << testing::PrintToString(std::string(text));
}

TEST(Win1252, UpperCasesByTheAnsiTable) {
  EXPECT_EQ(AnsiUpper("abc xyz"), "ABC XYZ");
  EXPECT_EQ(AnsiUpper("\xE9\xE0\xFF\x9A\x9C\x9E"), "\xC9\xC0\x9F\x8A\x8C\x8E");
  // ß, µ, the division sign and digits have no upper case of their own here.
  EXPECT_EQ(AnsiUpper("\xDF\xB5\xF7"
                      "09"),
            "\xDF\xB5\xF7"
            "09");
  // 0xC9 + 0x20 = 0xE9 holds for letters, but 0xD7 is the multiplication sign in the midst of
  // them; the same step would turn it into the division sign.
  EXPECT_EQ(AnsiLowerChar(0xC9), 0xE9);
  EXPECT_EQ(AnsiLowerChar(0xD7), 0xD7);
}

}  // namespace
}  // namespace platform
