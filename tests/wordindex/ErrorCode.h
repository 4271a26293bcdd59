// The message number an action raises as EScrivel, or 0 when it raises nothing.
#pragma once

#include <functional>

#include "wordindex/EScrivel.h"

namespace rbtest {

inline int ErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rb::EScrivel& e) {
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace rbtest
