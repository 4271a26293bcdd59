// What an action raises: its result code as EffDatabaseError, or the text of any error.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "engine/common/Exceptions.h"

namespace testsupport {

inline ff::TffResult CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ff::EffDatabaseError& e) {
    return e.ErrorCode();
  }
  return ff::res::kOk;
}

// The message of the error an action raises, or "(no error)".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace testsupport
