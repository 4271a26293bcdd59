// printf-style formatting of the system's fixed message texts.
//
// Message texts are data (tables of number and text), so they cannot be checked by the compiler
// as printf formats. FormatText walks the text itself and takes typed arguments; a missing or
// mismatched argument prints as "?" instead of reading past the argument list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace ff {

class FormatArg {
 public:
  FormatArg(int v) : value_(int64_t{v}) {}
  FormatArg(unsigned v) : value_(int64_t{v}) {}
  FormatArg(long v) : value_(int64_t{v}) {}
  FormatArg(unsigned long v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(long long v) : value_(int64_t{v}) {}
  FormatArg(unsigned long long v) : value_(static_cast<int64_t>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const std::string& v) : value_(v) {}

  const std::variant<int64_t, double, std::string>& Value() const { return value_; }

 private:
  std::variant<int64_t, double, std::string> value_;
};

// Supports %s, %d, %i, %u, %x, %X, %f with optional flags, width and precision, and %%.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace ff
