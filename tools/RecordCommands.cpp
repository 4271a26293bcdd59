// quillery-tool record ...: add, edit and delete inventory records through the word-indexed
// table, so the word index stays current exactly as the record form keeps it.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/TextCells.h"
#include "tools/ToolCommand.h"
#include "tools/ToolWordIndex.h"
#include "wordindex/EScrivel.h"

namespace {

const char* kUsage =
    "record add FOLDER --table NAME FIELD=VALUE ...\n"
    "record edit FOLDER --table NAME --id N FIELD=VALUE ...\n"
    "record delete FOLDER --table NAME --id N";

struct RecordRequest {
  std::string folder;
  std::string table;
  std::string id;
  std::vector<std::pair<std::string, std::string>> values;
};

bool Parse(const std::vector<std::string>& args, bool wantsId, bool wantsValues, RecordRequest& request) {
  if (args.empty()) return false;
  request.folder = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "--table" || args[i] == "--id") && i + 1 < args.size()) {
      (args[i] == "--table" ? request.table : request.id) = args[i + 1];
      ++i;
      continue;
    }
    const size_t equals = args[i].find('=');
    if (equals == std::string::npos || equals == 0 || !wantsValues) return false;
    request.values.emplace_back(args[i].substr(0, equals), args[i].substr(equals + 1));
  }
  return !request.table.empty() && wantsId == !request.id.empty() && (!wantsValues || !request.values.empty());
}

// Opens the table with its index; a folder whose inventory was never indexed is refused, since
// the record form always makes the index before the first record is added, and so is a table
// the index was not made for.
void Open(tool::ToolWordIndex& index, const RecordRequest& request) {
  index.ReadIndexFor(request.folder);
  if (!index.inventory.Active()) index.inventory.Open();
}

void GotoRecord(tool::ToolWordIndex& index, const std::string& id) {
  if (!index.inventory.Locate(rb::InventoryWordIndex::kKeyFieldName, {id}))
    throw std::runtime_error("no record with " + std::string(rb::InventoryWordIndex::kKeyFieldName) + " " + id);
}

void Assign(tool::ToolWordIndex& index, const RecordRequest& request) {
  for (const auto& [field, value] : request.values)
    index.inventory.FieldByName(tool::ToTableText(field)).SetAsString(tool::ToTableText(value));
}

// A change that fails leaves the record as it was.
template <typename Change>
void Apply(tool::ToolWordIndex& index, Change&& change) {
  try {
    change();
  } catch (...) {
    if (index.inventory.Active()) index.inventory.Cancel();
    throw;
  }
}

int Add(const std::vector<std::string>& args) {
  RecordRequest request;
  if (!Parse(args, false, true, request)) return tool::Fail(std::string("usage: ") + kUsage);
  tool::ToolWordIndex index(request.folder, tool::ToTableText(request.table));
  Open(index, request);
  Apply(index, [&] {
    index.inventory.Append();
    Assign(index, request);
    index.inventory.Post();
  });
  std::printf("added record %d\n", index.inventory.FieldByName(rb::InventoryWordIndex::kKeyFieldName).AsInteger());
  return 0;
}

int Edit(const std::vector<std::string>& args) {
  RecordRequest request;
  if (!Parse(args, true, true, request)) return tool::Fail(std::string("usage: ") + kUsage);
  tool::ToolWordIndex index(request.folder, tool::ToTableText(request.table));
  Open(index, request);
  GotoRecord(index, request.id);
  Apply(index, [&] {
    index.inventory.Edit();
    Assign(index, request);
    index.inventory.Post();
  });
  std::printf("edited record %s\n", request.id.c_str());
  return 0;
}

int Delete(const std::vector<std::string>& args) {
  RecordRequest request;
  if (!Parse(args, true, false, request)) return tool::Fail(std::string("usage: ") + kUsage);
  tool::ToolWordIndex index(request.folder, tool::ToTableText(request.table));
  Open(index, request);
  GotoRecord(index, request.id);
  index.inventory.Delete();
  std::printf("deleted record %s\n", request.id.c_str());
  return 0;
}

int RunRecord(const std::vector<std::string>& args) {
  try {
    return tool::RunSubcommand(args, {{"add", Add}, {"edit", Edit}, {"delete", Delete}}, kUsage);
  } catch (const rb::EScrivel& e) {
    // The change itself is written; only the index no longer lines up with the records.
    if (e.ErrorCode() != rb::msg::kDictionaryInvalidated) throw;
    return tool::Fail(std::string(e.what()) + ": the word index must be made again ('quillery-tool index make')");
  }
}

tool::CommandRegistrar registrar("record", kUsage, RunRecord);

}  // namespace
