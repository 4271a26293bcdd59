/*
 * Turns the pattern into tokens once, upper-casing the literals, then matches words against them
 * from left to right with a single point to fall back to.
 */
#include "wordindex/WildcardMatcher.h"

#include "wordindex/CharTables.h"
#include "wordindex/EScrivel.h"

namespace rb {

WildcardMatcher::WildcardMatcher(std::string_view pattern, char anyChar, char oneChar) {
  if (anyChar == oneChar) RaiseScrivel(msg::kAnyCharIsOneChar);
  if (pattern.size() > kMaxPatternLength) RaiseScrivel(msg::kMaskLengthTooLong);
  const auto& upper = UpperTable();
  for (char c : pattern) {
    if (c == anyChar) {
      if (tokens_.empty() || tokens_.back().kind != Kind::kAny) tokens_.push_back({Kind::kAny, 0});
    } else if (c == oneChar) {
      tokens_.push_back({Kind::kOne, 0});
    } else {
      tokens_.push_back({Kind::kLiteral, upper[static_cast<unsigned char>(c)]});
    }
  }
}

bool WildcardMatcher::Matches(std::string_view word) const {
  const auto& upper = UpperTable();
  const size_t count = tokens_.size();
  size_t t = 0;
  size_t w = 0;
  // The last AnyChar met and the word position it was tried at; a mismatch retries from there
  // with the AnyChar taking one character more.
  size_t starToken = count;
  size_t starWord = 0;
  while (w < word.size()) {
    if (t < count && tokens_[t].kind == Kind::kAny) {
      starToken = t++;
      starWord = w;
      continue;
    }
    if (t < count &&
        (tokens_[t].kind == Kind::kOne || tokens_[t].upper == upper[static_cast<unsigned char>(word[w])])) {
      ++t;
      ++w;
      continue;
    }
    // Without an AnyChar before the mismatch there is nothing to lengthen. Otherwise "a*bc" on
    // "abbc" fails at the second b, where c is expected, and goes on by trying the b token at that
    // second b.
    if (starToken == count) return false;
    t = starToken + 1;
    w = ++starWord;
  }
  while (t < count && tokens_[t].kind == Kind::kAny) ++t;
  // A token left over here still demands a character, so the pattern "ab" fails on the word "a".
  return t == count;
}

}  // namespace rb
