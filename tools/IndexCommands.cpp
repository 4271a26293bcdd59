// quillery-tool index ...: make the word index of an inventory, list its words, search it, and
// suggest index words for a mistyped one.
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/SharedReadFiles.h"
#include "platform/Win1252.h"
#include "tools/SettledRead.h"
#include "tools/TextCells.h"
#include "tools/ToolCommand.h"
#include "tools/ToolWordIndex.h"
#include "wordindex/CharTables.h"

namespace {

const char* kUsage =
    "index make FOLDER --table NAME --key FIELD --fields F1,F2,...\n"
    "index words FOLDER [PREFIX]\n"
    "index search FOLDER \"TEXT\" [--exact] [--table NAME]\n"
    "    a word typed without accents also finds its accented spellings; --exact turns that off\n"
    "index suggest FOLDER WORD [--table NAME]\n"
    "    up to three index words within one or two edits of WORD, with their record counts";

// Empty parts are dropped, so "Name,,Kind" gives two fields. Each remaining part is converted to
// the text form the tables use.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ','))
    if (!part.empty()) parts.push_back(tool::ToTableText(part));
  return parts;
}

// Options of the form --name VALUE after the folder.
bool ReadOptions(const std::vector<std::string>& args, std::string& table, std::string& key, std::string& fields) {
  // Options are read in pairs after the folder, in whatever order they come; a repeated option
  // takes its last value.
  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--table")
      table = args[i + 1];
    else if (args[i] == "--key")
      key = args[i + 1];
    else if (args[i] == "--fields")
      fields = args[i + 1];
    else
      return false;
  }
  // The folder plus whole pairs makes an odd count, 7 for the three options. A last option without
  // its value is passed over by the loop and refused here.
  return args.size() % 2 == 1 && !table.empty() && !key.empty() && !fields.empty();
}

int MakeIndex(const std::vector<std::string>& args) {
  std::string table, key, fields;
  if (args.empty() || !ReadOptions(args, table, key, fields)) return tool::Fail(std::string("usage: ") + kUsage);
  // The index is opened before the clock starts, so the printed time covers the make alone.
  tool::ToolWordIndex index(args[0], tool::ToTableText(table));
  const auto start = std::chrono::steady_clock::now();
  index.index.Make(SplitList(fields), tool::ToTableText(key));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("records indexed: %d\n", index.index.rbMake1.RecordCounter());
  std::printf("words written: %d\n", index.index.rbMakeWordsFFLink1.RowsInserted());
  std::printf("elapsed: %.3f s\n", seconds);
  return 0;
}

int ListWords(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return tool::Fail(std::string("usage: ") + kUsage);
  tool::ToolDatabase db(args[0]);
  ff::TffTable words;
  db.Attach(words);
  words.SetTableName(rb::InventoryWordIndex::kWordsTableName);
  words.SetIndexName("rbWord");
  words.Open();
  std::string prefix = args.size() == 2 ? tool::ToTableText(args[1]) : std::string();
  // The prefix test in the loop below compares byte for byte, so the prefix goes to upper case
  // first: "ca" looks for words starting with "CA".
  rb::AnsiUpperInPlace(prefix.data(), prefix.size());
  if (prefix.empty()) {
    words.First();
  } else {
    words.SetKey();
    // The key is cut to what the field can hold, but the loop still compares with the whole
    // prefix. A prefix longer than the field therefore lists nothing.
    words.FieldByName("rbWord").SetAsString(prefix.substr(0, static_cast<size_t>(words.FieldByName("rbWord").Size())));
    words.GotoNearest();
  }
  // The rows come in word order from the first one at or after the prefix, so the first word
  // without the prefix ends the list instead of being skipped.
  for (; !words.Eof(); words.Next()) {
    // This test has to come before the prefix test, or the Properties row could end the walk
    // early.
    if (words.FieldByName("rbSize").AsInteger() == 0) continue;  // the Properties row
    const std::string word = words.FieldByName("rbWord").AsString();
    if (word.compare(0, prefix.size(), prefix) != 0) break;
    std::printf("%s\t%d\n", platform::Win1252ToUtf8(word).c_str(), words.FieldByName("rbCount").AsInteger());
  }
  return 0;
}

// The folder and text of a search or suggest, then --table NAME and, where allowed, --exact.
struct SearchArgs {
  std::string table = tool::ToolWordIndex::kInventoryTableName;
  bool exact = false;
};

// Reads what follows the folder and the text, in either order. It returns false for an unknown
// option, for --table without a name, and for --exact where the command does not take it; the
// caller then shows the usage.
bool ReadSearchArgs(const std::vector<std::string>& args, bool exactAllowed, SearchArgs& read) {
  if (args.size() < 2) return false;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--exact" && exactAllowed)
      read.exact = true;
    else if (args[i] == "--table" && i + 1 < args.size())
      read.table = args[++i];
    else
      return false;
  }
  return true;
}

int Search(const std::vector<std::string>& args) {
  SearchArgs options;
  if (!ReadSearchArgs(args, true, options)) return tool::Fail(std::string("usage: ") + kUsage);
  // A reader: it works while a writer has the inventory open.
  ff::BecomeSharedReader();
  // The callback opens its own index and hands back plain numbers, so nothing of the index is
  // needed afterwards. Printing waits until SettledRead has returned, which keeps half an answer
  // off the output.
  const std::vector<int> found = tool::SettledRead(args[0], [&] {
    tool::ToolWordIndex index(args[0], tool::ToTableText(options.table));
    index.ReadIndexFor(args[0]);
    rb::TrbSearch& search = index.index.rbSearch1;
    search.SetFoldAccents(!options.exact);
    search.SetSearchFor(tool::ToTableText(args[1]));
    search.Execute();
    // The match count leads the list and the record locations follow: matches at 4 and 9 print as
    // 2, 4, 9, one to a line.
    std::vector<int> answer{search.GetMatchCount()};
    for (int location : search.MatchingLocations()) answer.push_back(location);
    return answer;
  });
  for (int number : found) std::printf("%d\n", number);
  return 0;
}

int Suggest(const std::vector<std::string>& args) {
  SearchArgs options;
  if (!ReadSearchArgs(args, false, options)) return tool::Fail(std::string("usage: ") + kUsage);
  tool::ToolWordIndex index(args[0], tool::ToTableText(options.table));
  index.ReadIndexFor(args[0]);
  for (const std::string& word : index.index.Suggest(tool::ToTableText(args[1]))) {
    // The word is looked up in the table's own encoding and converted to UTF-8 only for printing.
    // A word the map does not hold is shown with a count of 0.
    const auto id = index.index.wordMap.Find(word);
    std::printf("%s\t%d\n", platform::Win1252ToUtf8(word).c_str(), id ? index.index.wordMap.At(*id).records : 0);
  }
  return 0;
}

int RunIndex(const std::vector<std::string>& args) {
  return tool::RunSubcommand(
      args, {{"make", MakeIndex}, {"words", ListWords}, {"search", Search}, {"suggest", Suggest}}, kUsage);
}

// Constructed during static initialisation, this object passes the command's name, usage and
// handler on; no other code here refers to RunIndex.
tool::CommandRegistrar registrar("index", kUsage, RunIndex);

}  // namespace
