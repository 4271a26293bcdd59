// The one error a backup or a restore raises: its message is meant for the person who ran it.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace backup {

struct BackupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The system's words for the last failed call, for a message that names what could not be done.
inline std::string SystemError() { return std::strerror(errno); }

}  // namespace backup
