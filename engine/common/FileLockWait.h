// Waiting for a file's lock that another process holds: writers take their turn rather than fail.
#pragma once

#include <string>

#include "engine/common/FileAccess.h"

namespace ff {

// How long a file's lock is waited for (10 s unless a test shortens it).
int& FileLockWaitMs();

// Takes a file's lock, waiting while another holder has it, at most FileLockWaitMs(); raises "The
// file is locked by another user" naming the file, the holder's work when it can be found, and the
// wait, when the wait runs out.
void WaitForFileLock(FileHandle& handle, bool exclusive);

// Keeps the engine's text of a file-lock refusal on this thread until the client raises it:
// "File is locked." alone names neither the file nor who holds it.
void NoteLockRefusal(const std::string& engineText);
// The text noted last, taken (empty when none).
std::string TakeLockRefusal();

}  // namespace ff
