// quillery-tool sql FOLDER "STATEMENT": runs one statement against the tables of a folder.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/client/TffQuery.h"
#include "engine/common/SharedReadFiles.h"
#include "inventory/RecordRemoval.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"
#include "tools/InventoryFolders.h"
#include "tools/SettledRead.h"
#include "tools/TextCells.h"
#include "tools/ToolCommand.h"
#include "tools/ToolDatabase.h"
#include "tools/ToolWordIndex.h"

namespace {

using namespace ff;

// The words of a statement, as the SQL engine reads names: a double-quoted name is one word.
std::vector<std::string> LeadingWords(const std::string& statement, size_t count) {
  std::vector<std::string> words;
  size_t at = 0;
  while (words.size() < count) {
    at = statement.find_first_not_of(" \t\r\n(", at);
    if (at == std::string::npos) break;
    size_t end = 0;
    if (statement[at] == '"') {
      end = statement.find('"', at + 1);
      if (end == std::string::npos) break;
      words.push_back(statement.substr(at + 1, end - at - 1));
      ++end;
    } else {
      end = statement.find_first_of(" \t\r\n(;", at);
      if (end == std::string::npos) end = statement.size();
      words.push_back(statement.substr(at, end - at));
    }
    at = end;
  }
  return words;
}

// Whether the statement deletes rows of the inventory table (the one change of rows the SQL
// engine makes).
bool TargetsInventory(const std::string& statement) {
  const std::vector<std::string> words = LeadingWords(statement, 3);
  auto is = [&](size_t i, const char* word) { return i < words.size() && platform::SameNameNoCase(words[i], word); };
  return is(0, "DELETE") && is(1, "FROM") && is(2, tool::ToolWordIndex::kInventoryTableName);
}

// The header and rows of a select, read without holding up a writer.
std::string Select(const std::string& folder, const std::string& statement) {
  tool::ToolDatabase db(folder);
  TffQuery query;
  db.Attach(query);
  // Statements and tables speak Windows-1252; the command line speaks UTF-8.
  query.SetSQLText(tool::ToTableText(statement));
  query.Prepare();
  if (!query.Prepared()) throw std::runtime_error("statement not prepared");
  query.Open();
  std::string out;
  const TffDataDictionary& dictionary = *query.Dictionary();
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i) {
    if (i) out += '\t';
    out += dictionary.Field(i).name;
  }
  out += "\n";
  for (query.First(); !query.Eof(); query.Next()) {
    for (int i = 0; i < query.FieldCount(); ++i) {
      TField& field = query.Fields(i);
      std::string text = field.IsBlob() ? (field.IsNull() ? "" : "<blob>") : field.AsString();
      if (i) out += '\t';
      out += tool::EscapeCell(platform::Win1252ToUtf8(text));
    }
    out += "\n";
  }
  return out;
}

int RunSql(const std::vector<std::string>& args) {
  if (args.size() != 2) return tool::Fail("usage: sql FOLDER \"STATEMENT\"");
  // A select opens a result; anything else runs and reports what it changed.
  size_t start = args[1].find_first_not_of(" \t\r\n(");
  bool isSelect = start != std::string::npos && platform::AnsiUpper(args[1].substr(start, 6)) == "SELECT";
  // A select only reads: it works while a writer has the tables open.
  if (isSelect) {
    BecomeSharedReader();
    std::printf("%s", tool::SettledRead(args[0], [&] { return Select(args[0], args[1]); }).c_str());
    return 0;
  }
  tool::ToolWordIndex tables(args[0], tool::ToolWordIndex::kInventoryTableName);
  tool::ToolDatabase& db = tables.db;
  TffQuery query;
  db.Attach(query);
  // Statements and tables speak Windows-1252; the command line speaks UTF-8.
  query.SetSQLText(tool::ToTableText(args[1]));
  query.Prepare();
  if (!query.Prepared()) return tool::Fail("statement not prepared");
  if (TargetsInventory(args[1]) && db.database.TableExists(tool::ToolWordIndex::kInventoryTableName)) {
    // The records' pictures and the word index follow, as they follow a delete in the program.
    tool::ConsoleMessages messages(false);
    inventory::RecordRemoval(tables.Tables(), messages).AroundBulkChange([&] { query.ExecSQL(); });
  } else {
    query.ExecSQL();
  }
  std::printf("rows affected: %d\n", query.RowsAffected());
  return 0;
}

tool::CommandRegistrar registrar("sql", "sql FOLDER \"STATEMENT\"", RunSql);

}  // namespace
