#include <gtest/gtest.h>

#include <string>

#include "ErrorCode.h"
#include "wordindex/EScrivel.h"
#include "wordindex/WildcardMatcher.h"

namespace {

TEST(WildcardMatcher, MatchesWholeWords) {
  struct Case {
    const char* pattern;
    const char* word;
    bool matches;
  };
  const Case cases[] = {
      {"BL*E", "BLUE", true},
      {"BL*E", "BLADE", true},
      {"BL*E", "BLE", true},     // AnyChar takes nothing
      {"BL*E", "BLUES", false},  // the whole word must match
      {"BL*E", "ABLE", false},
      {"B?T", "BAT", true},
      {"B?T", "BOAT", false},
      {"B?T", "BT", false},
      {"*ING", "SING", true},
      {"*ING", "ING", true},
      {"*ING", "INGS", false},
      {"A*B*C", "AXBXBXC", true},  // a later mismatch retries the last AnyChar with one more
      {"A*BC", "ABCBC", true},
      {"A*BC", "ABCB", false},
      {"*?", "", false},
      {"*", "", true},
      {"?*?", "AB", true},
      {"?*?", "A", false},
      {"A***B", "AXYZB", true},  // merged run of AnyChar
      {"A***B", "AB", true},
      {"*A*A*A*A*A*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
      {"bl*e", "BLUE", true},  // letter case is ignored on both sides
      {"BL*E", "blade", true},
      {"\xE9*", "\xC9T\xC9", true},  // é* matches ÉTÉ: accents are upper-cased
      {"E*", "\xC9T\xC9", false},    // but never folded to the base letter
      {"RED", "RED", true},
      {"RED", "REDS", false},
  };
  for (const Case& c : cases) {
    const rb::WildcardMatcher matcher(c.pattern, '*', '?');
    EXPECT_EQ(matcher.Matches(c.word), c.matches) << c.pattern << " / " << c.word;
  }
}

TEST(WildcardMatcher, OtherWildcardCharactersAndALetterAsWildcard) {
  const rb::WildcardMatcher percent("B%T_", '%', '_');
  EXPECT_TRUE(percent.Matches("BOATS"));
  EXPECT_TRUE(percent.Matches("BT1"));
  EXPECT_FALSE(percent.Matches("BOAT"));
  // * and ? are plain characters here.
  const rb::WildcardMatcher star("B*T?", '%', '_');
  EXPECT_TRUE(star.Matches("B*T?"));
  EXPECT_FALSE(star.Matches("BOATS"));
  EXPECT_FALSE(star.Matches("B*TS"));
  // A lower-case letter as AnyChar stays a wildcard; its upper case is a plain letter.
  const rb::WildcardMatcher letter("AxZ", 'x', '?');
  EXPECT_TRUE(letter.Matches("ABCZ"));
  EXPECT_FALSE(rb::WildcardMatcher("AXZ", 'x', '?').Matches("ABZ"));
}

TEST(WildcardMatcher, RefusesLongPatternsAndEqualWildcards) {
  const std::string longest(127, 'A');
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { rb::WildcardMatcher(longest, '*', '?'); }), 0);
  EXPECT_TRUE(rb::WildcardMatcher(longest, '*', '?').Matches(longest));
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { rb::WildcardMatcher(longest + "*", '*', '?'); }), rb::msg::kMaskLengthTooLong);
  EXPECT_EQ(rbtest::ErrorCodeOf([] { rb::WildcardMatcher("A*", '*', '*'); }), rb::msg::kAnyCharIsOneChar);
  try {
    rb::WildcardMatcher(std::string(128, '*'), '*', '?');
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_STREQ(e.what(), "Mask Length too long");
  }
  try {
    rb::WildcardMatcher("A", '?', '?');
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_STREQ(e.what(), "AnyChar = OneChar");
  }
}

}  // namespace
