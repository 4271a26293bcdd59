// The pattern predicate: "%" any run of characters, "_" any one character, the escape
// character makes the next pattern character stand for itself. Characters compare exactly.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ff::sql {

// A pattern split once at its percent signs, so that a scan does not split it for every row.
class SqlLikePattern {
 public:
  SqlLikePattern(std::string_view pattern, std::optional<char> escape);
  bool Matches(std::string_view value) const;

 private:
  // One pattern position: a character that must be there, or any character.
  struct Atom {
    char c;
    bool any;
  };
  using Segment = std::vector<Atom>;

  static bool MatchesAt(std::string_view value, size_t at, const Segment& segment);

  std::vector<Segment> segments_;
};

bool SqlLikeMatch(std::string_view value, std::string_view pattern, std::optional<char> escape);

}  // namespace ff::sql
