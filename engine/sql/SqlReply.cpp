/*
 * Writes and reads the reply items byte by byte, so the stream does not depend on the machine's
 * byte order.
 */
#include "engine/sql/SqlReply.h"

namespace ff::sql {

// Shifting the unsigned copy puts the low byte first: 258 becomes 02 01 00 00.
void WriteReplyInt32(std::string& reply, int32_t value) {
  uint32_t raw = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) reply += static_cast<char>((raw >> (8 * i)) & 0xFF);
}

void WriteReplyText(std::string& reply, std::string_view text) {
  WriteReplyInt32(reply, static_cast<int32_t>(text.size()));
  reply.append(text);
}

std::optional<int32_t> ReadReplyInt32(std::string_view reply, size_t& pos) {
  if (pos > reply.size() || reply.size() - pos < 4) return std::nullopt;
  uint32_t raw = 0;
  for (int i = 3; i >= 0; --i) raw = (raw << 8) | static_cast<uint8_t>(reply[pos + i]);
  pos += 4;
  return static_cast<int32_t>(raw);
}

std::optional<std::string> ReadReplyText(std::string_view reply, size_t& pos) {
  // Works on a copy of pos, so a bad length or a cut-off text leaves the caller's position
  // unmoved.
  size_t at = pos;
  std::optional<int32_t> length = ReadReplyInt32(reply, at);
  if (!length || *length < 0 || static_cast<size_t>(*length) > reply.size() - at) return std::nullopt;
  pos = at + static_cast<size_t>(*length);
  return std::string(reply.substr(at, static_cast<size_t>(*length)));
}

}  // namespace ff::sql
