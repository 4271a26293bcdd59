// The one error a backup or a restore raises: its message is meant for the person who ran it.
#pragma once

#include <stdexcept>
#include <string>

namespace backup {

struct BackupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace backup
