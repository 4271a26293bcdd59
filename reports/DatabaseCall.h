// A database error is either the engine's result code raised by the client or a dataset's own
// error; the report treats both alike: it shows its message and skips the step.
#pragma once

#include "engine/client/EDatabaseError.h"
#include "engine/common/Exceptions.h"

namespace reports {

// Runs work; false when it raised a database error.
template <typename Work>
bool DatabaseCall(Work&& work) {
  try {
    work();
    return true;
  } catch (const ff::EffDatabaseError&) {
    return false;
  } catch (const ff::EDatabaseError&) {
    return false;
  }
}

}  // namespace reports
