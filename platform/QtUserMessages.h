// The messages of code without windows, shown through the program's message service.
#pragma once

#include "platform/UserMessages.h"

namespace platform {

// Forwards to platform::Messages(), whichever service is installed when a message is shown.
UserMessages& QtUserMessages();

}  // namespace platform
