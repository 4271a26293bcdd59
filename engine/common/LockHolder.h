// Who holds the lock on a file: so that a wait that runs out can say what work is in the way.
#pragma once

#include <string>

namespace ff {

// The kind of work of the process holding an advisory lock on the file at path, as its command
// line names it ("quillery-tool record add (process 4321)", "quillery (process 77)"); empty when
// no holder can be found (another machine's lock, a file system of the tests).
std::string LockHolderOf(const std::string& path);

}  // namespace ff
