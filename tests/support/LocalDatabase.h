// An engine with its SQL engine, and a client, session and database over a fresh temporary
// folder, named after a tag: client "c<tag>", session "s<tag>", database "db<tag>".
#pragma once

#include <string>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/server/TffServerEngine.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class LocalDatabase {
 public:
  explicit LocalDatabase(const std::string& tag) : sqlEngine(engine) {
    engine.SetSQLEngine(&sqlEngine);
    engine.Startup();
    client.SetClientName("c" + tag);
    client.SetServerEngine(&engine);
    session.SetSessionName("s" + tag);
    session.SetClientName("c" + tag);
    database.SetDatabaseName("db" + tag);
    database.SetSessionName("s" + tag);
    database.SetAliasName(folder.Path());
  }

  TempFolder folder;
  ff::TffServerEngine engine;
  ff::TffSqlEngine sqlEngine;
  ff::TffClient client;
  ff::TffSession session;
  ff::TffDatabase database;
};

}  // namespace testsupport
