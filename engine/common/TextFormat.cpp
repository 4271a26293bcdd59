/*
 * Expands message texts by walking the format once and handing each conversion, with the next
 * argument in order, to snprintf. The length modifier is chosen from the argument's stored type
 * and never taken from the text, so a wrong text can't make snprintf read a value of another size.
 * What can't be rendered becomes "?" and the walk goes on.
 */
#include "engine/common/TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace ff {

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Renders one argument through snprintf with a conversion we built and checked ourselves.
std::string RenderOne(const std::string& spec, char conversion, const FormatArg* arg) {
  if (arg == nullptr) return "?";
  char buffer[512];
  const auto& value = arg->Value();
  std::string fmt = "%" + spec;
  int written = -1;
  switch (conversion) {
    case 's':
      if (const auto* s = std::get_if<std::string>(&value)) {
        // The first call only measures. The vector has one extra byte for the terminator, which
        // the returned string leaves out.
        fmt += 's';
        // Strings may be longer than the buffer; precision is honoured by snprintf either way.
        int needed = std::snprintf(nullptr, 0, fmt.c_str(), s->c_str());
        if (needed < 0) return "?";
        std::vector<char> big(static_cast<size_t>(needed) + 1);
        std::snprintf(big.data(), big.size(), fmt.c_str(), s->c_str());
        return std::string(big.data(), static_cast<size_t>(needed));
      }
      // A number given to %s prints in plain decimal, and flags, width and precision are dropped.
      // A double gives "?".
      if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
      return "?";
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': {
      int64_t n = 0;
      if (const auto* i = std::get_if<int64_t>(&value))
        n = *i;
      else if (const auto* d = std::get_if<double>(&value))
        n = static_cast<int64_t>(*d);
      else
        return "?";
      if (conversion == 'x' || conversion == 'X') {
        // The value is passed as a 64-bit integer, so the built format must say "ll". For example,
        // -1 with %x prints ffffffff, while a value below INT32_MIN prints all 64 bits.
        fmt += "ll";
        fmt += conversion;
        // Negative numbers print as their 32-bit two's complement, as a 32-bit code would.
        unsigned long long u = n < 0 && n >= INT32_MIN ? static_cast<uint32_t>(n) : static_cast<unsigned long long>(n);
        written = std::snprintf(buffer, sizeof buffer, fmt.c_str(), u);
      } else {
        fmt += "lld";
        written = std::snprintf(buffer, sizeof buffer, fmt.c_str(), static_cast<long long>(n));
      }
      break;
    }
    case 'f':
    case 'e':
    case 'g': {
      double d = 0;
      if (const auto* f = std::get_if<double>(&value))
        d = *f;
      else if (const auto* i = std::get_if<int64_t>(&value))
        d = static_cast<double>(*i);
      else
        return "?";
      fmt += conversion;
      written = std::snprintf(buffer, sizeof buffer, fmt.c_str(), d);
      break;
    }
    default:
      return "?";
  }
  if (written < 0) return "?";
  // snprintf returns the length it wanted, not what fitted. "%.600f" of 1.0 wants 602 characters,
  // so the result is cut to the 511 that the buffer holds.
  return std::string(buffer, static_cast<size_t>(std::min<int>(written, sizeof buffer - 1)));
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 32);
  const FormatArg* next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    size_t j = i + 1;
    std::string spec;
    while (j < format.size() && IsFlag(format[j])) spec += format[j++];
    // Width and precision take at most three digits each. In "%1234d" the 4 is then read as the
    // conversion, which gives "?" followed by a literal d.
    int widthDigits = 0;
    while (j < format.size() && IsDigit(format[j]) && widthDigits < 3) spec += format[j++], ++widthDigits;
    if (j < format.size() && format[j] == '.') {
      spec += format[j++];
      int precisionDigits = 0;
      while (j < format.size() && IsDigit(format[j]) && precisionDigits < 3) spec += format[j++], ++precisionDigits;
    }
    // The text ended inside a conversion, so the unfinished piece is copied as it stands: "50%"
    // stays "50%".
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    char conversion = format[j];
    const FormatArg* arg = next != args.end() ? next : nullptr;
    // An argument is used up even when its conversion is unknown, which keeps later conversions
    // matched to their own arguments.
    if (next != args.end()) ++next;
    out += RenderOne(spec, conversion, arg);
    i = j + 1;
  }
  return out;
}

}  // namespace ff
