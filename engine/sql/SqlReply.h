// The reply stream of the SQL engine calls: little-endian 32-bit values and texts given as a
// 32-bit length followed by that many bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ff::sql {

void WriteReplyInt32(std::string& reply, int32_t value);
void WriteReplyText(std::string& reply, std::string_view text);

// Reading side, bounds-checked: nothing when the stream ends too soon; pos moves past the item.
std::optional<int32_t> ReadReplyInt32(std::string_view reply, size_t& pos);
std::optional<std::string> ReadReplyText(std::string_view reply, size_t& pos);

}  // namespace ff::sql
