// Why a file cannot be imported: a fault in the file or in what it asks for, found before anything
// was written or undone with everything else. The text names the line, the column and the value.
#pragma once

#include <stdexcept>
#include <string>

namespace transfer {

class ImportRefused : public std::runtime_error {
 public:
  explicit ImportRefused(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace transfer
