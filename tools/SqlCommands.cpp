// quillery-tool sql FOLDER "STATEMENT": runs one statement against the tables of a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffSession.h"
#include "engine/server/TffServerEngine.h"
#include "platform/Win1252.h"
#include "tools/ToolCommand.h"

namespace {

using namespace ff;

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

int RunSql(const std::vector<std::string>& args) {
  if (args.size() != 2) return tool::Fail("usage: sql FOLDER \"STATEMENT\"");
  TffServerEngine engine;
  TffSqlEngine sqlEngine(engine);
  engine.SetSQLEngine(&sqlEngine);
  engine.Startup();
  TffClient client;
  client.SetClientName("cTool");
  client.SetServerEngine(&engine);
  TffSession session;
  session.SetSessionName("sTool");
  session.SetClientName("cTool");
  TffDatabase database;
  database.SetDatabaseName("dbTool");
  database.SetSessionName("sTool");
  database.SetAliasName(args[0].find('/') == std::string::npos ? "./" + args[0] : args[0]);
  TffQuery query;
  query.SetDatabaseName("dbTool");
  query.SetSessionName("sTool");
  query.SetSQLText(args[1]);
  query.Prepare();
  if (!query.Prepared()) return tool::Fail("statement not prepared");
  // A select opens a result; anything else runs and reports what it changed.
  size_t start = args[1].find_first_not_of(" \t\r\n(");
  bool isSelect = platform::AnsiUpper(args[1].substr(start, 6)) == "SELECT";
  if (!isSelect) {
    query.ExecSQL();
    std::printf("rows affected: %d\n", query.RowsAffected());
    return 0;
  }
  query.Open();
  const TffDataDictionary& dictionary = *query.Dictionary();
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i)
    std::printf("%s%s", i ? "\t" : "", dictionary.Field(i).name.c_str());
  std::printf("\n");
  for (query.First(); !query.Eof(); query.Next()) {
    for (int i = 0; i < query.FieldCount(); ++i) {
      TField& field = query.Fields(i);
      std::string text = field.IsBlob() ? (field.IsNull() ? "" : "<blob>") : field.AsString();
      std::printf("%s%s", i ? "\t" : "", Escape(text).c_str());
    }
    std::printf("\n");
  }
  return 0;
}

tool::CommandRegistrar registrar("sql", "sql FOLDER \"STATEMENT\"", RunSql);

}  // namespace
