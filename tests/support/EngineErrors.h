// The result code an action raises as EffDatabaseError (0 when it raises nothing).
#pragma once

#include <functional>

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

}  // namespace testsupport
