// The datasets' own errors (a field set outside edit mode, a value that is not a number, ...),
// as opposed to engine result codes, which are EffDatabaseError.
#pragma once

#include <stdexcept>
#include <string>

namespace ff {

class EDatabaseError : public std::runtime_error {
 public:
  explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace ff
