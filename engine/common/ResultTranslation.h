// Translation of exceptions raised inside the engine into result codes at the engine interface.
#pragma once

#include <exception>

#include "engine/common/ResultCodes.h"

namespace ff {

// The result code for an engine message number; 15520 for a number the table does not know.
TffResult ResultForEngineMessage(int messageNumber);

// The result code for a caught exception: out of memory 9473, EffException by its number,
// EffDatabaseError by its own code, anything else 15521.
TffResult ResultForException(std::exception_ptr error);

// Runs body and turns any exception it raises into its result code; body returns a result code.
template <typename Body>
TffResult GuardedCall(Body&& body) {
  try {
    return body();
  } catch (...) {
    return ResultForException(std::current_exception());
  }
}

}  // namespace ff
