#include <gtest/gtest.h>

#include "engine/sql/SqlLikeMatch.h"

namespace ff::sql {
namespace {

TEST(SqlLikeMatchTest, Cases) {
  struct Case {
    const char* value;
    const char* pattern;
    std::optional<char> escape;
    bool matches;
  } cases[] = {
      // A run anywhere, letter case counts.
      {"RED", "%RED%", {}, true},
      {"DARK RED", "%RED%", {}, true},
      {"REDWOOD", "%RED%", {}, true},
      {"Red", "%RED%", {}, false},
      {"RE", "%RED%", {}, false},
      {"", "%", {}, true},
      {"", "%%", {}, true},
      {"", "", {}, true},
      // Without a percent sign the whole value must match, length included.
      {"RED", "RED", {}, true},
      {"REDS", "RED", {}, false},
      {"RE", "RED", {}, false},
      {"RED", "R_D", {}, true},
      {"RD", "R_D", {}, false},
      {"ROAD", "R_D", {}, false},
      // Prefix and suffix must not share characters.
      {"AB", "AB%B", {}, false},
      {"ABB", "AB%B", {}, true},
      {"ABA", "A%BA%A", {}, false},
      {"ABAXA", "A%BA%A", {}, true},
      // Middle parts in order, each after the previous.
      {"xaybz", "%a%b%", {}, true},
      {"xbyaz", "%a%b%", {}, false},
      {"aab", "%ab", {}, true},
      {"abcabd", "%ab_", {}, true},
      {"abcab", "a%c_b", {}, true},
      // Escape: the next character stands for itself.
      {"50%", "50!%", '!', true},
      {"500", "50!%", '!', false},
      {"a_b", "a!_b", '!', true},
      {"axb", "a!_b", '!', false},
      {"a!b", "a!!b", '!', true},
      {"x%y", "%!%%", '!', true},
      {"xy", "%!%%", '!', false},
      {"a!", "a!", '!', true},  // nothing left to escape: the character itself
      // Without ESCAPE a backslash is an ordinary character.
      {"a\\b", "a\\b", {}, true},
      // Windows-1252 bytes compare exactly.
      {"caf\xE9", "%\xE9", {}, true},
      {"caf\xC9", "%\xE9", {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SqlLikeMatch(c.value, c.pattern, c.escape), c.matches)
        << "'" << c.value << "' LIKE '" << c.pattern << "'";
}

}  // namespace
}  // namespace ff::sql
