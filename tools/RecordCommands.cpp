// quillery-tool record ...: add, edit and delete inventory records through the word-indexed
// table, so the word index stays current exactly as the record form keeps it.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "inventory/DraftPictures.h"
#include "inventory/RecordIds.h"
#include "inventory/RecordRemoval.h"
#include "platform/PathResolver.h"
#include "tools/InventoryFolders.h"
#include "tools/RecordValues.h"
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
  tool::FieldValues values;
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

// A record ID as typed: a whole number in the ID's 32 bits.
std::optional<int32_t> RecordId(const std::string& text) {
  int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return id;
}

void GotoRecord(tool::ToolWordIndex& index, const std::string& id) {
  if (!index.inventory.Locate(rb::InventoryWordIndex::kKeyFieldName, {id}))
    throw std::runtime_error("no record with " + std::string(rb::InventoryWordIndex::kKeyFieldName) + " " + id);
}

// The ID given among the values, taken out of them.
std::optional<std::string> TakeId(tool::FieldValues& values) {
  std::optional<std::string> id;
  std::erase_if(values, [&](const auto& pair) {
    if (!platform::SameNameNoCase(pair.first, rb::InventoryWordIndex::kKeyFieldName)) return false;
    id = pair.second;
    return true;
  });
  return id;
}

// The ID a new record gets, as the record form gives it: the highest + 1. Nothing when the table
// counts its IDs itself.
std::optional<int32_t> NextId(tool::ToolWordIndex& index) {
  ff::TffTable& table = index.inventory;
  ff::TField& key = table.FieldByName(rb::InventoryWordIndex::kKeyFieldName);
  if (key.DataType() == ff::ftAutoInc) return std::nullopt;
  const std::optional<int32_t> next = inventory::RecordIds::NextAfter(inventory::RecordIds::Highest(table));
  if (!next) throw std::runtime_error("no ID is left for a new record");
  return next;
}

// Removes the pictures a record form killed before Save or Cancel left above the highest record,
// and gives the next ID passed over every ID that still has pictures, so a new record never takes
// pictures it was not given.
std::optional<int32_t> ClearDeadDrafts(tool::ToolWordIndex& index, std::optional<int32_t> next) {
  if (!next || index.images.TableName().empty()) return next;
  inventory::DraftPictures drafts(index.db.database, index.images, index.Tables().imagesFolder);
  // A program that has the inventory open may be adding a record with pictures right now.
  inventory::DraftsLock lock(index.Tables().imagesFolder);
  const inventory::DraftPictures::Removed removed =
      lock.TryExclusive() ? drafts.RemoveAbove(*next - 1) : inventory::DraftPictures::Removed{};
  if (removed.Any())
    std::fprintf(stderr, "quillery-tool: removed %d picture file(s) of a record never saved\n", removed.files);
  const int32_t free = drafts.FirstIdWithoutPictures(*next);
  if (free < 1) throw std::runtime_error("no ID is left for a new record");
  return free;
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
  tool::RecordValues values(index);
  std::optional<int32_t> id = ClearDeadDrafts(index, NextId(index));
  if (const std::optional<std::string> given = TakeId(request.values)) {
    id = RecordId(*given);
    if (!id || *id < 1) return tool::Fail("\"" + *given + "\" is no record ID: a whole number from 1 up");
    if (index.inventory.Locate(rb::InventoryWordIndex::kKeyFieldName, {std::to_string(*id)}))
      return tool::Fail("a record with ID " + std::to_string(*id) + " exists");
  }
  Apply(index, [&] {
    index.inventory.Append();
    if (id) index.inventory.FieldByName(rb::InventoryWordIndex::kKeyFieldName).SetAsInteger(*id);
    values.Assign(request.values);
    values.CheckRequired();
    index.inventory.Post();
  });
  std::printf("added record %d\n", index.inventory.FieldByName(rb::InventoryWordIndex::kKeyFieldName).AsInteger());
  return 0;
}

int Edit(const std::vector<std::string>& args) {
  RecordRequest request;
  if (!Parse(args, true, true, request)) return tool::Fail(std::string("usage: ") + kUsage);
  if (TakeId(request.values)) return tool::Fail("a record keeps its ID");
  tool::ToolWordIndex index(request.folder, tool::ToTableText(request.table));
  Open(index, request);
  tool::RecordValues values(index);
  GotoRecord(index, request.id);
  Apply(index, [&] {
    index.inventory.Edit();
    values.Assign(request.values);
    values.CheckRequired();
    index.inventory.Post();
  });
  std::printf("edited record %s\n", request.id.c_str());
  return 0;
}

int Delete(const std::vector<std::string>& args) {
  RecordRequest request;
  if (!Parse(args, true, false, request)) return tool::Fail(std::string("usage: ") + kUsage);
  const std::optional<int32_t> id = RecordId(request.id);
  if (!id) return tool::Fail("no record with ID " + request.id);
  tool::ToolWordIndex index(request.folder, tool::ToTableText(request.table));
  Open(index, request);
  tool::ConsoleMessages messages(false);
  switch (inventory::RecordRemoval(index.Tables(), messages).Delete(*id)) {
    case inventory::Removal::kNoRecord:
      return tool::Fail("no record with ID " + request.id);
    case inventory::Removal::kPicturesKept:
      return tool::Fail("the pictures of record " + request.id + " cannot be deleted, so the record is kept");
    case inventory::Removal::kDeleted:
      break;
  }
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
