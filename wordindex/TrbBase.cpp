/*
 * Supplies do-nothing hooks, typed reading of name=value parameter lines and a scratch buffer. The
 * typed readers share FindParam; the boolean and integer ones then trim the value and return the
 * default when it is absent or blank.
 */
#include "wordindex/TrbBase.h"

#include <cctype>
#include <charconv>

#include "platform/Win1252.h"
#include "wordindex/EScrivel.h"

namespace rb {

namespace {

// Compared as unsigned, since bytes from 0x80 up could otherwise be negative and be trimmed as
// blanks.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (platform::AnsiUpperChar(static_cast<unsigned char>(a[i])) !=
        platform::AnsiUpperChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void TrbBase::AfterState(TrbEngine&, TEngineState) {}
void TrbBase::BeforeState(TrbEngine&, TEngineState) {}
void TrbBase::ReadStream(TrbEngine&, PropertiesReader&) {}
void TrbBase::Reset() {}
void TrbBase::WriteStream(TrbEngine&, PropertiesWriter&) {}

bool TrbBase::FindParam(std::string_view name, std::string& value) const {
  for (const std::string& line : params_) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The first match wins; the name is not trimmed, so "Size =5" does not answer to "Size".
    if (SameNameNoCase(std::string_view(line).substr(0, eq), name)) {
      value = line.substr(eq + 1);
      return true;
    }
  }
  return false;
}

bool TrbBase::BoolParam(std::string_view name, bool def) const {
  std::string value;
  if (!FindParam(name, value)) return def;
  const std::string upper = platform::AnsiUpper(Trim(value));
  if (upper.empty()) return def;
  return upper == "1" || upper == "T" || upper == "TRUE";
}

int TrbBase::IntParam(std::string_view name, int def) const {
  std::string value;
  if (!FindParam(name, value)) return def;
  std::string_view text = Trim(value);
  if (text.empty()) return def;
  // from_chars accepts a leading minus but no plus.
  if (text.front() == '+') text.remove_prefix(1);
  int result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // The end check rejects trailing text such as "12x"; a value too large for int raises as well.
  if (error != std::errc() || end != text.data() + text.size()) RaiseScrivel(msg::kInvalidParameter);
  return result;
}

std::string TrbBase::StrParam(std::string_view name, const std::string& def) const {
  std::string value;
  // Untrimmed, and a present but empty value is returned rather than def.
  return FindParam(name, value) ? value : def;
}

// A size of 20 gives 32 bytes; growing may move the buffer, so fetch Buffer() again.
void TrbBase::SetBufferSize(size_t size) { buffer_.resize(RoundUp16(size)); }

// Swapping with an empty vector releases the memory, which clear() would keep as capacity.
void TrbBase::FreeBuffer() { std::vector<uint8_t>().swap(buffer_); }

}  // namespace rb
