// quillery-tool sql FOLDER "STATEMENT": runs one statement against the tables of a folder.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/client/TffQuery.h"
#include "platform/Win1252.h"
#include "tools/TextCells.h"
#include "tools/ToolCommand.h"
#include "tools/ToolDatabase.h"

namespace {

using namespace ff;

int RunSql(const std::vector<std::string>& args) {
  if (args.size() != 2) return tool::Fail("usage: sql FOLDER \"STATEMENT\"");
  tool::ToolDatabase db(args[0]);
  TffQuery query;
  db.Attach(query);
  // Statements and tables speak Windows-1252; the command line speaks UTF-8.
  query.SetSQLText(tool::ToTableText(args[1]));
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
      std::printf("%s%s", i ? "\t" : "", tool::EscapeCell(platform::Win1252ToUtf8(text)).c_str());
    }
    std::printf("\n");
  }
  return 0;
}

tool::CommandRegistrar registrar("sql", "sql FOLDER \"STATEMENT\"", RunSql);

}  // namespace
