#include "platform/PendingEvents.h"

#include <utility>

namespace platform {

namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void SetPendingEventsHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void ProcessPendingEvents() {
  if (Handler()) Handler()();
}

}  // namespace platform
