// quillery-tool table ...: create, fill, read and check table files.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/common/Exceptions.h"
#include "engine/common/FileAccess.h"
#include "engine/common/SharedReadFiles.h"
#include "engine/table/BufferManager.h"
#include "engine/table/DataDictionary.h"
#include "engine/table/FieldText.h"
#include "engine/table/TableFile.h"
#include "engine/table/TableVerifier.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"
#include "tools/BlobCells.h"
#include "tools/SettledRead.h"
#include "tools/TextCells.h"
#include "tools/ToolCommand.h"

namespace {

using namespace ff;

// Shown when a subcommand is missing or unknown, and also handed to the registrar at the end as
// the command's help.
const char* kUsage =
    "table create FILE.FF2 [--block-size N] --field NAME:TYPE[:UNITS[:DECIMALS]][:required] ...\n"
    "             [--index NAME:FIELD[;FIELD...][:unique][:desc][:nocase] ...]\n"
    "table import FILE.FF2 [--commit-each]   (tab-separated UTF-8 rows on standard input; memo text as\n"
    "             it stands, other BLOBs as base64:BYTES-IN-BASE64)\n"
    "table export FILE.FF2 [--index NAME]\n"
    "table info FILE.FF2\n"
    "table verify FILE.FF2\n"
    "table dump FILE.FF2 [--block N]";

// Splits at every separator and keeps empty parts, except that an empty text gives no parts at
// all, which Import has to allow for.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline reports nothing after a final separator, so the empty last part is added here: "a:"
  // gives "a" and "", not just "a".
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// The whole text must be a decimal number, so "8k" is refused. A minus sign is accepted, and
// strtoll clamps a number too large for 64 bits to the limit, so callers check the range
// themselves.
bool ParseNumber(const std::string& text, int64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == 't')
      out += '\t';
    else if (text[i] == 'n')
      out += '\n';
    else if (text[i] == '\\')
      out += '\\';
    else
      return false;
  }
  return true;
}

// An existing table file, found whatever the letter case of its name, as the engine finds tables.
struct OpenTable {
  // Declared before table because members are built in this order and destroyed in reverse: the
  // buffers exist when Open uses them and outlive the table.
  BufferManager buffers;
  std::unique_ptr<TableFile> table;
  explicit OpenTable(const std::string& path)
      : table(TableFile::Open(PosixFiles(), buffers, platform::ResolvePath(path))) {}
};

// The options after FILE: each known flag alone, each known option with its value; anything else
// is refused.
bool ReadOptions(const std::vector<std::string>& args, std::initializer_list<const char*> flags,
                 std::initializer_list<const char*> valued, std::map<std::string, std::string>& options,
                 std::string& refused) {
  // Starts at 1 because args[0] is FILE.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      options[arg] = "";
    } else if (std::find(valued.begin(), valued.end(), arg) != valued.end() && i + 1 < args.size()) {
      // The next word is taken as the value whatever it looks like, and a repeated option keeps
      // its last value. An option standing last has no value and ends up in the refusal below.
      options[arg] = args[++i];
    } else {
      refused = arg;
      return false;
    }
  }
  return true;
}

// A field or index name as the table will hold it: Windows-1252, 1 to 31 characters.
std::string TableName(const std::string& utf8, const char* what) {
  // Converted before it is measured, so the limit counts table characters: an accented letter that
  // takes two bytes in UTF-8 counts once.
  std::string name = tool::ToTableText(utf8);
  if (name.empty() || name.size() > size_t(TffDataDictionary::kMaxNameLength))
    throw std::runtime_error(std::string(what) + " name \"" + utf8 + "\" is not 1 to " +
                             std::to_string(TffDataDictionary::kMaxNameLength) + " characters");
  return name;
}

// Builds the whole dictionary in memory from the options first and creates the file only when
// every option has been accepted, so a bad definition leaves nothing on disk.
int Create(const std::vector<std::string>& args) {
  if (args.empty()) return tool::Fail(kUsage);
  const std::string path = platform::ResolvePath(args[0]);
  int64_t blockSize = 8192;
  std::vector<std::string> fieldDefinitions, indexDefinitions;
  for (size_t i = 1; i < args.size(); ++i) {
    // Each option of create takes a value, so one check serves them all; an unknown word standing
    // last is reported as lacking its value.
    if (i + 1 >= args.size()) return tool::Fail("missing value after " + args[i]);
    if (args[i] == "--block-size") {
      if (!ParseNumber(args[++i], blockSize)) return tool::Fail("bad block size " + args[i]);
    } else if (args[i] == "--field") {
      fieldDefinitions.push_back(args[++i]);
    } else if (args[i] == "--index") {
      indexDefinitions.push_back(args[++i]);
    } else {
      return tool::Fail("unknown option " + args[i]);
    }
  }
  // Nothing is cut to fit: a value the file cannot hold as given is refused.
  if (!TffDataDictionary::IsValidBlockSize(blockSize))
    return tool::Fail("bad block size " + std::to_string(blockSize) + ": one of 4096, 8192, 16384, 32768, 65536");
  TffDataDictionary dictionary(static_cast<int32_t>(blockSize));
  for (const auto& definition : fieldDefinitions) {
    auto parts = Split(definition, ':');
    if (parts.size() < 2) return tool::Fail("bad field " + definition);
    auto type = FieldTypeFromName(parts[1]);
    if (!type) return tool::Fail("unknown field type " + parts[1]);
    // Units first, then decimals; one not given stays 0. With NAME:TYPE:10:2:required the numbers
    // become 10 and 2 and required is set. The word required may stand anywhere after the type,
    // but a third number or an empty part is refused, so decimals cannot be given without units.
    int64_t numbers[2] = {0, 0};
    size_t count = 0;
    bool required = false;
    for (size_t p = 2; p < parts.size(); ++p) {
      if (parts[p] == "required")
        required = true;
      else if (count < 2 && ParseNumber(parts[p], numbers[count]))
        ++count;
      else
        return tool::Fail("bad field " + definition);
    }
    // Must come before the casts to 32 bits below, which would otherwise change a large number
    // silently.
    for (int64_t number : numbers)
      if (number < 0 || number > INT32_MAX)
        return tool::Fail("bad field " + definition + ": " + std::to_string(number) + " is out of range");
    dictionary.AddField(TableName(parts[0], "field"), "", *type, int32_t(numbers[0]), int32_t(numbers[1]), required);
  }
  // Indexes are resolved after all fields are in the dictionary, so on the command line --index
  // may come before the --field it names.
  for (const auto& definition : indexDefinitions) {
    auto parts = Split(definition, ':');
    if (parts.size() < 2) return tool::Fail("bad index " + definition);
    std::vector<int32_t> fields;
    for (const auto& name : Split(parts[1], ';')) {
      int32_t field = dictionary.GetFieldFromName(tool::ToTableText(name));
      if (field < 0) return tool::Fail("index " + parts[0] + " names an unknown field " + name);
      fields.push_back(field);
    }
    bool unique = false, descending = false, noCase = false;
    for (size_t p = 2; p < parts.size(); ++p) {
      if (parts[p] == "unique")
        unique = true;
      else if (parts[p] == "desc")
        descending = true;
      else if (parts[p] == "nocase")
        noCase = true;
      else
        return tool::Fail("bad index option " + parts[p]);
    }
    // Unique and descending are passed inverted, while nocase goes as it is: an index without
    // options passes true, true, false.
    dictionary.AddIndex(TableName(parts[0], "index"), "", 0, int32_t(fields.size()), fields, {}, !unique, !descending,
                        noCase);
  }
  BufferManager buffers;
  auto tx = buffers.StartTransaction(1);
  // Declared outside the try so that the handler can tell the cases apart: it is still null if
  // Create itself raised, and set if the commit failed afterwards.
  std::unique_ptr<TableFile> table;
  try {
    table = TableFile::Create(PosixFiles(), buffers, path, dictionary, *tx);
    buffers.Commit(*tx);
  } catch (...) {
    // The failure may come from the commit, so the transaction is rolled back only if it has not
    // already ended.
    if (!tx->Ended()) buffers.Rollback(*tx);
    // Only a file this call made may go: a create refused because the name is taken (a table, a
    // text file, a link) leaves it as it was.
    if (table) {
      // The table object is let go before its file is deleted.
      table.reset();
      PosixFiles().Delete(path);
    }
    throw;
  }
  return 0;
}

int Import(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  std::string refused;
  if (args.empty()) return tool::Fail(kUsage);
  if (!ReadOptions(args, {"--commit-each"}, {}, options, refused)) return tool::Fail("unknown option " + refused);
  bool commitEach = options.count("--commit-each") != 0;
  OpenTable open(args[0]);
  TableFile& table = *open.table;
  const TffDataDictionary& dictionary = table.Dictionary();
  std::vector<uint8_t> record(size_t(dictionary.GetRecordLength()));
  std::unique_ptr<Transaction> tx;
  std::string line, cell;
  int64_t row = 0;
  try {
    while (std::getline(std::cin, line)) {
      ++row;
      if (!line.empty() && line.back() == '\r') line.pop_back();  // rows saved on Windows
      auto cells = Split(line, '\t');
      // Split gives no cells for an empty line, yet in a table of one field that line is a row
      // with an empty cell. With more fields the count check below refuses it.
      if (line.empty()) cells.assign(1, "");
      if (int32_t(cells.size()) != dictionary.FieldCount())
        throw std::runtime_error("line " + std::to_string(row) + ": " + std::to_string(cells.size()) + " cells for " +
                                 std::to_string(dictionary.FieldCount()) + " fields");
      // Started only when a row needs it: the first row, or the next one after --commit-each has
      // ended the last transaction. Empty input therefore starts none.
      if (!tx) tx = table.StartTransaction();
      // The buffer is shared by all rows and still holds the previous one, so it is reset before
      // defaults and cells go in.
      dictionary.InitRecord(record.data());
      dictionary.SetDefaultFieldValues(record.data());
      for (int32_t f = 0; f < dictionary.FieldCount(); ++f) {
        const auto& field = dictionary.Field(f);
        // Unescaping follows the split into cells; done earlier, a tab written as \t inside a cell
        // would count as a separator.
        if (!Unescape(cells[size_t(f)], cell))
          throw std::runtime_error("line " + std::to_string(row) + ": field " + field.name + ": bad escape");
        // The terminal speaks UTF-8; tables hold Windows-1252.
        char32_t bad = 0;
        auto stored = platform::Utf8ToWin1252(cell, &bad);
        if (!stored) {
          throw std::runtime_error("line " + std::to_string(row) + ": field " + field.name + ": character " +
                                   tool::CodePointName(bad) + " cannot be stored");
        }
        cell = *stored;
        // Both ways return a problem text, empty on success. A BLOB is written under the row's
        // transaction, so a rollback covers it together with the record.
        std::string problem = IsBlobType(field.type) ? tool::WriteBlobCell(table, *tx, f, cell, record.data())
                                                     : ParseFieldText(dictionary, f, cell, record.data());
        if (!problem.empty())
          throw std::runtime_error("line " + std::to_string(row) + ": field " + field.name + ": " + problem);
        // A given number is kept (the table moves its counter past it); none takes the next.
        if (field.type == fftAutoInc && dictionary.IsRecordFieldNull(f, record.data())) {
          uint32_t next;
          try {
            next = table.TakeAutoInc(*tx);
          } catch (const std::exception& e) {
            throw std::runtime_error("line " + std::to_string(row) + ": " + e.what());
          }
          dictionary.SetRecordField(f, record.data(), reinterpret_cast<const uint8_t*>(&next));
        }
        // Checked after the counter has been filled, so a required counter field with an empty
        // cell passes.
        if (field.required && dictionary.IsRecordFieldNull(f, record.data()))
          throw std::runtime_error("line " + std::to_string(row) + ": field " + field.name + ": Field value required.");
      }
      try {
        table.AddRecord(*tx, record.data());
      } catch (const std::exception& e) {
        throw std::runtime_error("line " + std::to_string(row) + ": " + e.what());
      }
      if (commitEach) {
        // The line is printed after the commit and flushed at once, so a program reading the
        // output learns of each row when it is stored. Clearing tx makes the next row start a new
        // transaction and the final commit skip.
        open.buffers.Commit(*tx);
        tx.reset();
        std::printf("committed %lld\n", static_cast<long long>(row));
        std::fflush(stdout);
      }
    }
    if (tx) open.buffers.Commit(*tx);
  } catch (...) {
    // Undoes only the open transaction; rows already reported as committed remain.
    if (tx && !tx->Ended()) open.buffers.Rollback(*tx);
    throw;
  }
  return 0;
}

// Writes one line per record with the cells in dictionary order, tab-separated and without a
// header line, which is the layout Import expects.
int Export(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  std::string refused;
  if (args.empty()) return tool::Fail(kUsage);
  if (!ReadOptions(args, {}, {"--index"}, options, refused)) return tool::Fail("unknown option " + refused);
  OpenTable open(args[0]);
  TableFile& table = *open.table;
  const TffDataDictionary& dictionary = table.Dictionary();
  // Index 0 gives the row order unless --index names another.
  int32_t index = 0;
  if (options.count("--index")) {
    index = dictionary.GetIndexFromName(tool::ToTableText(options["--index"]));
    if (index < 0) return tool::Fail("no index " + options["--index"] + " in " + table.Name());
  }
  std::vector<uint8_t> record(size_t(dictionary.GetRecordLength()));
  IndexPosition position;
  std::string out;
  // position carries the walk: First sets it, ReadRecord uses its ref, and Next moves on from it,
  // so nothing else in the loop may change it.
  for (bool more = table.First(nullptr, index, position); more; more = table.Next(nullptr, index, position)) {
    table.ReadRecord(nullptr, position.ref, record.data());
    out.clear();
    for (int32_t f = 0; f < dictionary.FieldCount(); ++f) {
      if (f > 0) out += '\t';
      std::string text = IsBlobType(dictionary.GetFieldType(f)) ? tool::ReadBlobCell(table, f, record.data())
                                                                : FormatFieldText(dictionary, f, record.data());
      out += tool::EscapeCell(platform::Win1252ToUtf8(text));
    }
    out += '\n';
    // Written by length, so a zero byte in the text would not cut the row short.
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return 0;
}

int Info(const std::vector<std::string>& args) {
  // Exactly one argument is allowed; the second of several is reported as the unknown option.
  if (args.size() != 1) return tool::Fail(args.empty() ? kUsage : "unknown option " + args[1]);
  OpenTable open(args[0]);
  TableVerifier verifier(*open.table);
  verifier.PrintHeader(std::cout);
  verifier.PrintDictionary(std::cout);
  verifier.PrintBlockMap(std::cout);
  return 0;
}

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) return tool::Fail(args.empty() ? kUsage : "unknown option " + args[1]);
  // A reader: it works while a writer has the table open.
  BecomeSharedReader();
  // The table is opened inside the callback so that each attempt starts with fresh buffers. The
  // answer is returned, not printed, because an attempt during which the file changed is thrown
  // away. OK is reached only if Verify returns without raising.
  const std::string said = tool::SettledRead(args[0], [&] {
    OpenTable open(args[0]);
    TableVerifier verifier(*open.table);
    verifier.Verify();
    return "OK: " + std::to_string(open.table->RecordCount(nullptr)) + " records, " +
           std::to_string(open.table->UsedBlocks(nullptr)) + " blocks\n";
  });
  std::cout << said;
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  std::map<std::string, std::string> options;
  std::string refused;
  if (args.empty()) return tool::Fail(kUsage);
  if (!ReadOptions(args, {}, {"--block"}, options, refused)) return tool::Fail("unknown option " + refused);
  OpenTable open(args[0]);
  TableVerifier verifier(*open.table);
  if (options.count("--block")) {
    int64_t block;
    const std::string& text = options["--block"];
    // ParseNumber stands first, so block has a value before it is compared. Blocks count from 0:
    // with 12 in use, 11 is the last one accepted.
    if (!ParseNumber(text, block) || block < 0 || block >= open.table->UsedBlocks(nullptr))
      return tool::Fail("no block " + text + " in " + open.table->Name());
    verifier.DumpBlock(std::cout, uint32_t(block));
  } else {
    verifier.DumpRecords(std::cout);
  }
  return 0;
}

int Table(const std::vector<std::string>& args) {
  if (args.empty()) return tool::Fail(kUsage);
  // Drops the subcommand's name, so that each handler finds FILE in args[0] and its options from
  // args[1] on.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  const std::string& command = args[0];
  if (command == "create") return Create(rest);
  if (command == "import") return Import(rest);
  if (command == "export") return Export(rest);
  if (command == "info") return Info(rest);
  if (command == "verify") return Verify(rest);
  if (command == "dump") return Dump(rest);
  return tool::Fail(kUsage);
}

// Being a namespace-scope object, it registers the command during static initialisation, with no
// call from elsewhere in this code.
const tool::CommandRegistrar kRegister("table", kUsage, Table);

}  // namespace
