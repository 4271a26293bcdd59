// The engine objects a command works through, over the folder named on the command line.
#pragma once

#include <string>

#include "engine/client/LocalEngineDatabase.h"

namespace tool {

struct ToolDatabase : ff::LocalEngineDatabase {
  // A bare name would be taken for an alias.
  explicit ToolDatabase(const std::string& folder)
      : ff::LocalEngineDatabase("Tool", folder.find('/') == std::string::npos ? "./" + folder : folder) {}
};

}  // namespace tool
