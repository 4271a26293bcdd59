// Copies a picture file so that a crash never leaves a half-written file under the target's
// name: the bytes go to a temporary file beside the target, are flushed to disk, and the
// temporary file is then renamed over the target (replacing one that is there). No Qt.
#pragma once

#include <string>

namespace inventory {

class PictureFileCopy {
 public:
  // False with the reason in error; the target is then as it was and no temporary file is left.
  static bool Copy(const std::string& source, const std::string& target, std::string& error);
};

}  // namespace inventory
