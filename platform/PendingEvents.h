// Lets the window system catch up during long work (index builds, bulk loads, printing).
//
// The engines have no window system; they call ProcessPendingEvents between steps and the program
// installs the handler that does the real work. Without a handler, or on another thread than the one
// that installed it, the call does nothing.
#pragma once

#include <functional>

namespace platform {

void SetPendingEventsHandler(std::function<void()> handler);
void ProcessPendingEvents();

}  // namespace platform
