/*
 * Puts a command's name and value pairs into the current record of the inventory table object held
 * by the index. The constructor settles which rules apply: when that table is the inventory table
 * and the folder has a definition table, the column rules are loaded into columns_, otherwise
 * columns_ stays empty. Assign looks each name up there and falls back to plain text assignment,
 * and CheckRequired then judges the record as Assign left it.
 */
#include "tools/RecordValues.h"

#include <stdexcept>

#include "engine/client/TffQuery.h"
#include "engine/table/DataDictionary.h"
#include "inventory/InventoryDefinition.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"
#include "tools/InventoryFolders.h"
#include "tools/TextCells.h"
#include "tools/ToolWordIndex.h"
#include "transfer/CellValues.h"

namespace tool {

namespace {

constexpr const char* kDefinitionTable = "InventoryDef";

}  // namespace

RecordValues::RecordValues(ToolWordIndex& index) : index_(index) {
  if (!platform::SameNameNoCase(index.inventory.TableName(), ToolWordIndex::kInventoryTableName) ||
      !index.db.database.TableExists(kDefinitionTable))
    return;
  ff::TffTable definitionTable;
  ff::TffTable listTable;
  ff::TffQuery query;
  index.db.Attach(definitionTable);
  index.db.Attach(listTable);
  index.db.Attach(query);
  ConsoleMessages messages(false);
  inventory::InventoryDefinition definition(index.db.database, definitionTable, query, listTable, messages);
  definition.SelectDefinitionFile(std::string(kDefinitionTable) + ".FF2");
  std::optional<inventory::DefinitionRows> rows = definition.ReadDefinition();
  if (!rows) throw std::runtime_error("the inventory's design cannot be read");
  // Reached only with a design in hand: an unreadable one raises above instead of leaving columns_
  // empty, which would let values in without their element's checks.
  columns_.emplace(*rows);
}

void RecordValues::Assign(const FieldValues& values) {
  for (const auto& [name, value] : values) {
    const std::optional<size_t> column = columns_ ? columns_->Find(ToTableText(name)) : std::nullopt;
    if (!column) {
      index_.inventory.FieldByName(ToTableText(name)).SetAsString(ToTableText(value));
      continue;
    }
    // The element parses the value as it was given, before any conversion to table text. When a
    // value is refused, the pairs ahead of it are already in the record.
    const transfer::RecordColumn& element = columns_->Columns()[*column];
    std::string problem;
    const std::optional<transfer::CellValue> cell = transfer::ParseCell(element, value, problem);
    if (!cell) throw std::runtime_error("field " + name + ": " + transfer::QuotedCell(value) + " " + problem);
    transfer::StoreCell(*cell, index_.inventory.FieldByName(element.field));
  }
}

void RecordValues::CheckRequired() {
  ff::TffTable& table = index_.inventory;
  const ff::TffDataDictionary& dictionary = *table.Dictionary();
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i) {
    const ff::TffFieldDescriptor& field = dictionary.Field(i);
    if (!field.required || field.type == ff::fftAutoInc) continue;
    if (table.FieldByName(field.name).IsNull())
      throw std::runtime_error("field " + platform::Win1252ToUtf8(field.name) + ": Field value required.");
  }
}

}  // namespace tool
