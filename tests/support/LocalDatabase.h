// An in-process engine and its client, session and database over a fresh temporary folder, named
// after a tag: client "c<tag>", session "s<tag>", database "db<tag>".
#pragma once

#include <string>

#include "engine/client/LocalEngineDatabase.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// Comes first, so the folder exists before the database is pointed at it.
struct LocalFolder {
  TempFolder folder;
};

class LocalDatabase : public LocalFolder, public ff::LocalEngineDatabase {
 public:
  explicit LocalDatabase(const std::string& tag) : ff::LocalEngineDatabase(tag, folder.Path()) {}
};

}  // namespace testsupport
