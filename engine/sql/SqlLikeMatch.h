// The pattern predicate: "%" any run of characters, "_" any one character, the escape
// character makes the next pattern character stand for itself. Characters compare exactly.
#pragma once

#include <optional>
#include <string_view>

namespace ff::sql {

bool SqlLikeMatch(std::string_view value, std::string_view pattern, std::optional<char> escape);

}  // namespace ff::sql
