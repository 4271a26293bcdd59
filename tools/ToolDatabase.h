// The engine objects a command works through: one engine with its SQL engine, and a client,
// session and database over the folder named on the command line.
#pragma once

#include <string>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/server/TffServerEngine.h"

namespace tool {

struct ToolDatabase {
  static constexpr const char* kSession = "sTool";
  static constexpr const char* kDatabase = "dbTool";

  explicit ToolDatabase(const std::string& folder) : sqlEngine(engine) {
    engine.SetSQLEngine(&sqlEngine);
    engine.Startup();
    client.SetClientName("cTool");
    client.SetServerEngine(&engine);
    session.SetSessionName(kSession);
    session.SetClientName("cTool");
    database.SetDatabaseName(kDatabase);
    database.SetSessionName(kSession);
    // A bare name would be taken for an alias.
    database.SetAliasName(folder.find('/') == std::string::npos ? "./" + folder : folder);
  }

  // Points a table or query of this command at the database.
  template <typename DataSet>
  void Attach(DataSet& dataSet) {
    dataSet.SetDatabaseName(kDatabase);
    dataSet.SetSessionName(kSession);
  }

  ff::TffServerEngine engine;
  ff::TffSqlEngine sqlEngine;
  ff::TffClient client;
  ff::TffSession session;
  ff::TffDatabase database;
};

}  // namespace tool
