// The one rule for where a command may write a file of its own (an export, a backup archive): never
// onto the data it reads, and over an existing file only when asked.
#pragma once

#include <optional>
#include <string>

namespace tool {

struct OutputFile {
  // Why file may not be written for a command on the data root dataRoot; nothing when it may.
  // Refused: a folder; anything in the data root's Database folder; a table file or journal of
  // the engine wherever it is; an existing file unless replace is set. Paths are compared after
  // following links and without regard to letter case, as the data folder's names are.
  static std::optional<std::string> Problem(const std::string& dataRoot, const std::string& file, bool replace);
};

}  // namespace tool
