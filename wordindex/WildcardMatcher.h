// Whole-word matching of a search pattern with two wildcards: AnyChar stands for any run of
// characters (none included), OneChar for exactly one. Letters compare after ANSI upper-casing,
// so "bl*e" matches "BLUE" and "é*" matches "ÉTÉ", but an accent never matches its base letter.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace rb {

class WildcardMatcher {
 public:
  static constexpr size_t kMaxPatternLength = 127;

  // A pattern longer than 127 characters raises kMaskLengthTooLong; anyChar equal to oneChar
  // raises kAnyCharIsOneChar.
  WildcardMatcher(std::string_view pattern, char anyChar, char oneChar);

  bool Matches(std::string_view word) const;

 private:
  enum class Kind : unsigned char { kLiteral, kOne, kAny };
  struct Token {
    Kind kind;
    unsigned char upper;  // the upper-cased character of a literal
  };

  // Runs of AnyChar are one token: they match the same words, and the retries stay linear.
  std::vector<Token> tokens_;
};

}  // namespace rb
