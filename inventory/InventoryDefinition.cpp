/*
 * Stores a design as rows of the definition table, reads it back, and builds the inventory's table
 * from what was stored. Writing runs in the order create, open, one call per row, close; reading
 * opens the table through its TabOrder index, so rows arrive in tab order without sorting. A
 * definition that cannot be opened gives a message and an empty result, whereas a table that
 * cannot be created raises the engine's error. The table and query objects are borrowed from the
 * caller and must outlive this object.
 */
#include "inventory/InventoryDefinition.h"

#include "engine/client/TffDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffTable.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/PathResolver.h"
#include "platform/UserMessages.h"

namespace inventory {

namespace {

constexpr const char* kCannotOpenDefinition = "Error, Cannot open Inventory Definition table.";

// Pairs a column name with the member that holds it, so reading and writing walk the same list and
// cannot drift apart. Another integer column needs an entry here and a field of the same name in
// InventoryTableLayouts::Definition.
struct RowField {
  const char* name;
  int DefinitionRow::*value;
};

// The integer columns of a definition row; Name is the one string.
constexpr RowField kIntegerFields[] = {
    {"Type", &DefinitionRow::type},         {"Length", &DefinitionRow::length}, {"XLoc", &DefinitionRow::xLoc},
    {"YLoc", &DefinitionRow::yLoc},         {"Width", &DefinitionRow::width},   {"Height", &DefinitionRow::height},
    {"TabOrder", &DefinitionRow::tabOrder},
};

// Takes the common dataset base, so it serves the table in ReadRowsInTabOrder and the query in
// FindLabels. It reads the current row and does not move the cursor.
DefinitionRow RowFrom(ff::TDataSet& dataset) {
  DefinitionRow row;
  row.name = dataset.FieldByName("Name").AsString();
  for (const RowField& field : kIntegerFields) row.*field.value = dataset.FieldByName(field.name).AsInteger();
  return row;
}

}  // namespace

InventoryDefinition::InventoryDefinition(ff::TffBaseDatabase& database, ff::TffTable& fftInventoryDef,
                                         ff::TffQuery& ffqInventory, ff::TffTable& fftList,
                                         platform::UserMessages& messages)
    : database_(database),
      fftInventoryDef_(fftInventoryDef),
      ffqInventory_(ffqInventory),
      messages_(messages),
      lists_(database, fftList, messages) {}

void InventoryDefinition::CreateDefinitionTable() {
  ff::Ffdbbase::Check(database_.CreateTable(true, kDefinitionTable, InventoryTableLayouts::Definition()));
}

void InventoryDefinition::OpenDefinitionTable() {
  // The object may still be open from earlier use; closing it first lets the index be chosen
  // before the table is opened again.
  fftInventoryDef_.Close();
  fftInventoryDef_.SetIndexName(kDefinitionIndex);
  fftInventoryDef_.Open();
}

void InventoryDefinition::EmptyDefinitionTable() { fftInventoryDef_.EmptyTable(); }

void InventoryDefinition::WriteDefinitionRow(const DefinitionRow& row, const std::vector<std::string>& listItems) {
  fftInventoryDef_.Append();
  fftInventoryDef_.FieldByName("Name").SetAsString(row.name);
  for (const RowField& field : kIntegerFields) fftInventoryDef_.FieldByName(field.name).SetAsInteger(row.*field.value);
  fftInventoryDef_.Post();
  // Runs after the post, so the row is stored before its list table is made. The length handed on
  // is the one that also sizes the drop-down's field in the Inventory table.
  if (row.type == ekDropDown) lists_.CreateListTable(row.name, row.length, listItems);
}

void InventoryDefinition::CloseDefinitionTable() { fftInventoryDef_.Close(); }

bool InventoryDefinition::ReadRowsInTabOrder(DefinitionRows& rows) {
  // Only the opening is guarded: an error while stepping through the rows goes on to the caller.
  // Rows are appended to the vector, so callers pass an empty one.
  if (!WithoutDatabaseError([&] { OpenDefinitionTable(); })) return false;
  for (fftInventoryDef_.First(); !fftInventoryDef_.Eof(); fftInventoryDef_.Next())
    rows.push_back(RowFrom(fftInventoryDef_));
  CloseDefinitionTable();
  return true;
}

bool InventoryDefinition::BuildInventoryTable() {
  DefinitionRows rows;
  if (!ReadRowsInTabOrder(rows)) {
    messages_.ShowMessage(kCannotOpenDefinition);
    return false;
  }
  bool hasPicture = false;
  for (const DefinitionRow& row : rows) hasPicture = hasPicture || row.type == ekPicture;
  // Images is created before Inventory, so when it fails the error leaves here with the Inventory
  // table not yet replaced. Several picture rows still share one Images table.
  if (hasPicture) CreateImagesTable();
  ff::Ffdbbase::Check(database_.CreateTable(true, kInventoryTable, InventoryTableLayouts::Inventory(rows)));
  return true;
}

void InventoryDefinition::CreateImagesTable() {
  ff::Ffdbbase::Check(database_.CreateTable(true, kImagesTable, InventoryTableLayouts::Images()));
}

void InventoryDefinition::SelectDefinitionFile(const std::string& fileName) {
  fftInventoryDef_.Close();
  std::string table = platform::BaseName(fileName);
  // Cuts at the last dot only: "InventoryDef.FF2" becomes "InventoryDef" and "A.B.FF2" becomes
  // "A.B". A name without a dot is kept whole.
  if (size_t dot = table.rfind('.'); dot != std::string::npos) table.resize(dot);
  fftInventoryDef_.SetTableName(table);
  fftInventoryDef_.SetIndexName(kDefinitionIndex);
}

std::optional<DefinitionRows> InventoryDefinition::ReadDefinition() {
  DefinitionRows rows;
  if (ReadRowsInTabOrder(rows)) return rows;
  messages_.ShowMessage(kCannotOpenDefinition);
  messages_.ShowMessage("Error Opening Inventory definition table.");
  return std::nullopt;
}

std::optional<DefinitionRows> InventoryDefinition::FindLabels(int n) {
  DefinitionRows labels;
  const bool found = WithoutDatabaseError([&] {
    ffqInventory_.Close();
    // Both values are integers written out as digits, so no quoting is needed; n = -1 gives
    // "(InventoryDef.TabOrder = -1)".
    ffqInventory_.SetSQLText("SELECT * FROM InventoryDef where " + std::string("(InventoryDef.Type = ") +
                             std::to_string(ekLabel) + ") AND " + "(InventoryDef.TabOrder = " + std::to_string(n) +
                             ")");
    ffqInventory_.Open();
    for (ffqInventory_.First(); !ffqInventory_.Eof(); ffqInventory_.Next()) labels.push_back(RowFrom(ffqInventory_));
  });
  // Reached after success and after an error alike, so the shared query is left closed and
  // unprepared for its next user. Labels gathered before an error are dropped.
  ffqInventory_.Close();
  if (ffqInventory_.Prepared()) ffqInventory_.Unprepare();
  if (found) return labels;
  messages_.ShowMessage("Query Error Finding Labels.");
  return std::nullopt;
}

}  // namespace inventory
