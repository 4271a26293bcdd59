/*
 * Guards changes to a word-indexed table: ReadIndexFor loads the folder's index and throws unless
 * it belongs to the chosen table, and Tables bundles what a record change works on.
 */
#include "tools/ToolWordIndex.h"

#include <stdexcept>

#include "platform/PathResolver.h"
#include "platform/Win1252.h"

namespace tool {

namespace {

bool Fits(ff::TffTable& table, const rb::TrbTextDataSetLink& link) {
  if (!table.Active()) table.Open();
  if (table.FindField(link.IndexFieldName()) == nullptr) return false;
  for (const std::string& name : link.FieldNames())
    if (table.FindField(name) == nullptr) return false;
  return true;
}

}  // namespace

void ToolWordIndex::ReadIndexFor(const std::string& folder) {
  if (!index.HasIndex()) throw std::runtime_error("the folder has no word index; run 'quillery-tool index make' first");
  index.Reinitialize();
  const rb::TrbTextDataSetLink& link = index.rbTextFFLink1;
  bool fits = Fits(inventory, link);
  // Matching field names do not settle it, since a copy of the inventory table has the same
  // fields. Such a copy is refused while the folder's "Inventory" table fits the index, and
  // accepted when that table is absent or lacks a field.
  if (fits && !platform::SameNameNoCase(inventory.TableName(), kInventoryTableName) &&
      db.database.TableExists(kInventoryTableName)) {
    ff::TffTable owner;
    db.Attach(owner);
    owner.SetTableName(kInventoryTableName);
    fits = !Fits(owner, link);
  }
  if (!fits)
    throw std::runtime_error("the word index of " + folder + " was not made for the table " +
                             platform::Win1252ToUtf8(inventory.TableName()));
}

inventory::RecordTables ToolWordIndex::Tables() {
  return {db.database, inventory, index, images, platform::ResolvePath(platform::JoinPath(folder_, "Images"))};
}

}  // namespace tool
