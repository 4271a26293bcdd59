// The errors a table open, table build or query may raise: the engine's result codes and the
// client datasets' own. The program catches these around each such call and shows its own
// message; anything else goes on to the standard error display.
#pragma once

#include <functional>

#include "engine/client/EDatabaseError.h"
#include "engine/common/Exceptions.h"

namespace inventory {

// Runs action; false when it raised a database error.
inline bool WithoutDatabaseError(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const ff::EffDatabaseError&) {
    return false;
  } catch (const ff::EDatabaseError&) {
    return false;
  }
}

}  // namespace inventory
