#include "engine/sql/SqlLikeMatch.h"

namespace ff::sql {

// An escape character at the very end has nothing to escape and stands for itself.
SqlLikePattern::SqlLikePattern(std::string_view pattern, std::optional<char> escape) : segments_(1) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (escape && c == *escape && i + 1 < pattern.size()) {
      segments_.back().push_back({pattern[++i], false});
    } else if (c == '%') {
      segments_.emplace_back();
    } else {
      segments_.back().push_back({c, c == '_'});
    }
  }
}

bool SqlLikePattern::MatchesAt(std::string_view value, size_t at, const Segment& segment) {
  if (at + segment.size() > value.size()) return false;
  for (size_t i = 0; i < segment.size(); ++i)
    if (!segment[i].any && segment[i].c != value[at + i]) return false;
  return true;
}

// The first segment must begin the value and the last must end it; those in between are found
// left to right, each after the previous. Taking each middle segment at its leftmost place
// leaves the most room for the rest, so one pass decides.
bool SqlLikePattern::Matches(std::string_view value) const {
  if (segments_.size() == 1) return segments_[0].size() == value.size() && MatchesAt(value, 0, segments_[0]);

  const Segment& head = segments_.front();
  const Segment& tail = segments_.back();
  if (head.size() + tail.size() > value.size()) return false;
  if (!MatchesAt(value, 0, head)) return false;
  size_t tailAt = value.size() - tail.size();
  if (!MatchesAt(value, tailAt, tail)) return false;

  size_t at = head.size();
  for (size_t s = 1; s + 1 < segments_.size(); ++s) {
    const Segment& middle = segments_[s];
    while (at + middle.size() <= tailAt && !MatchesAt(value, at, middle)) ++at;
    if (at + middle.size() > tailAt) return false;
    at += middle.size();
  }
  return true;
}

bool SqlLikeMatch(std::string_view value, std::string_view pattern, std::optional<char> escape) {
  return SqlLikePattern(pattern, escape).Matches(value);
}

}  // namespace ff::sql
