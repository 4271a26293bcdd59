// A table as the engine keeps it: its open file, shared by every cursor on it, kept open after the
// last cursor closes until unused tables are closed, the table is rebuilt, or the engine stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/table/TableFile.h"

namespace ff {

class TffSrFolder;

struct TffSrTable {
  uint32_t id = 0;  // also the lock manager's table number
  std::string name;
  std::string key;  // folder and name, upper-cased: one object per table file
  std::shared_ptr<TffSrFolder> folder;
  std::unique_ptr<TableFile> file;
  int cursorCount = 0;
  bool exclusive = false;  // opened by a cursor that excludes all others
  // An index fill works on the file (on a worker thread): nothing else may reach it meanwhile.
  bool filling = false;
};

}  // namespace ff
