// The number of edits between two words: a letter inserted, deleted or changed, or two
// neighbouring letters swapped (optimal string alignment).
#pragma once

#include <string_view>

namespace rb {

// The edit distance of a and b when it is at most limit, otherwise limit + 1.
int EditDistance(std::string_view a, std::string_view b, int limit);

}  // namespace rb
