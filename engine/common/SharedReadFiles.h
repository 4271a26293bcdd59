// A process that only reads: a reading command of the tool becomes one before it opens anything.
// From then on every table the machine's file system opens is opened read-only, and while a writer
// (the program, another tool) has a table open it is read without the shared lock rather than
// waited for. What such a reader reads may change under it, so its caller checks that the files
// stayed as they were for the whole read, and reads again when not.
#pragma once

namespace ff {

void BecomeSharedReader();

}  // namespace ff
