// An inventory's design in its definition table, InventoryDef, and the tables built from it.
//
// Reads and writes definition rows (plain values) through the main window's definition table and
// query objects, with the alias "Inventory" already pointing at the right folder. Qt-free, so the
// program, the command-line tool and the tests share it. Messages are the program's own texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inventory/DefinitionRow.h"
#include "inventory/DropDownLists.h"

namespace ff {
class TffBaseDatabase;
class TffQuery;
class TffTable;
}  // namespace ff

namespace inventory {

class InventoryDefinition {
 public:
  InventoryDefinition(ff::TffBaseDatabase& database, ff::TffTable& fftInventoryDef, ff::TffQuery& ffqInventory,
                      ff::TffTable& fftList, platform::UserMessages& messages);

  // --- writing a design ---
  // Creates InventoryDef, replacing any; raises the engine's error.
  void CreateDefinitionTable();
  // Opens InventoryDef through its "TabOrder" index; raises the engine's error.
  void OpenDefinitionTable();
  void EmptyDefinitionTable();
  // Appends and posts one row; a drop-down row also gets its list table with these items.
  void WriteDefinitionRow(const DefinitionRow& row, const std::vector<std::string>& listItems = {});
  void CloseDefinitionTable();
  // Builds Inventory from the stored rows (and Images when they hold a picture). False after
  // "Error, Cannot open Inventory Definition table." when the definition cannot be read; an
  // error of a table creation is raised.
  bool BuildInventoryTable();
  void CreateImagesTable();

  // --- reading a design ---
  // Points the definition table object at the table of fileName ("InventoryDef.FF2": the name
  // before the extension) with the index "TabOrder".
  void SelectDefinitionFile(const std::string& fileName);
  // Every row in ascending TabOrder; nothing, after "Error, Cannot open Inventory Definition
  // table." and "Error Opening Inventory definition table.", when the table cannot be opened.
  std::optional<DefinitionRows> ReadDefinition();
  // The label rows whose TabOrder is n (-1: the labels attached to nothing), found with the
  // query the program has always used; nothing after "Query Error Finding Labels." on an error.
  std::optional<DefinitionRows> FindLabels(int n);

  DropDownLists& Lists() { return lists_; }

 private:
  DefinitionRow ReadRow();
  bool ReadRowsInTabOrder(DefinitionRows& rows);

  ff::TffBaseDatabase& database_;
  ff::TffTable& fftInventoryDef_;
  ff::TffQuery& ffqInventory_;
  platform::UserMessages& messages_;
  DropDownLists lists_;
};

}  // namespace inventory
