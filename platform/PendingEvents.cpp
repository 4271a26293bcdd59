#include "platform/PendingEvents.h"

#include <thread>
#include <utility>

namespace platform {

namespace {
struct Installed {
  std::function<void()> handler;
  // Window systems process events only on their own thread; engine work moved to a worker thread
  // passes its calls by.
  std::thread::id thread;
};
Installed& Handler() {
  static Installed installed;
  return installed;
}
}  // namespace

void SetPendingEventsHandler(std::function<void()> handler) {
  Handler() = {std::move(handler), std::this_thread::get_id()};
}

void ProcessPendingEvents() {
  const Installed& installed = Handler();
  if (installed.handler && installed.thread == std::this_thread::get_id()) installed.handler();
}

}  // namespace platform
