#include "wordindex/EditDistance.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rb {

int EditDistance(std::string_view a, std::string_view b, int limit) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  if (std::abs(n - m) > limit) return limit + 1;
  // Three rows of the table: the one before the last is needed for a swap.
  std::vector<int> before(static_cast<size_t>(m) + 1), last(static_cast<size_t>(m) + 1),
      row(static_cast<size_t>(m) + 1);
  for (int j = 0; j <= m; ++j) last[j] = j;
  int lastBest = 0;
  for (int i = 1; i <= n; ++i) {
    row[0] = i;
    int best = row[0];
    for (int j = 1; j <= m; ++j) {
      const int change = a[i - 1] == b[j - 1] ? 0 : 1;
      int d = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
      row[j] = d;
      best = std::min(best, d);
    }
    // A later row grows from this one, or from the one before it by a swap.
    if (best > limit && lastBest >= limit) return limit + 1;
    lastBest = best;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[m], limit + 1);
}

}  // namespace rb
