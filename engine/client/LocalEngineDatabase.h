// An engine running in this process, with its SQL engine, and a client, session and database over
// one folder, named after a tag: client "c<tag>", session "s<tag>", database "db<tag>". The tool,
// the tests and the benchmarks work through one of these; the program keeps its own, named as the
// inventory's objects are.
#pragma once

#include <string>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/server/TffServerEngine.h"

namespace ff {

class LocalEngineDatabase {
 public:
  LocalEngineDatabase(const std::string& tag, const std::string& folder) : sqlEngine(engine) {
    engine.SetSQLEngine(&sqlEngine);
    engine.Startup();
    client.SetClientName("c" + tag);
    client.SetServerEngine(&engine);
    session.SetSessionName("s" + tag);
    session.SetClientName("c" + tag);
    database.SetDatabaseName("db" + tag);
    database.SetSessionName("s" + tag);
    database.SetAliasName(folder);
  }
  LocalEngineDatabase(const LocalEngineDatabase&) = delete;
  LocalEngineDatabase& operator=(const LocalEngineDatabase&) = delete;

  // Points a table or query at the database.
  template <typename DataSet>
  void Attach(DataSet& dataSet) {
    dataSet.SetDatabaseName(database.DatabaseName());
    dataSet.SetSessionName(session.SessionName());
  }

  TffServerEngine engine;
  TffSqlEngine sqlEngine;
  TffClient client;
  TffSession session;
  TffDatabase database;
};

}  // namespace ff
