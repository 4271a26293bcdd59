// The layouts of the tables a design makes: the definition table, the record table, the pictures'
// table and a drop-down's list table. All have blocks of 8192 bytes; every index is in the first
// file, allows duplicates, ascends and ignores letter case.
#pragma once

#include <string>

#include "engine/table/DataDictionary.h"
#include "inventory/DefinitionRow.h"

namespace inventory {

inline constexpr int kTableBlockSize = 8192;
inline constexpr const char* kDefinitionTable = "InventoryDef";
inline constexpr const char* kDefinitionIndex = "TabOrder";
inline constexpr const char* kInventoryTable = "Inventory";
inline constexpr const char* kImagesTable = "Images";
inline constexpr const char* kListItemField = "Item";

// The Images table's columns and indexes, named once for every reader and writer of its rows.
struct ImagesColumns {
  static constexpr const char* kID = "ID";
  static constexpr const char* kSecID = "SecID";
  static constexpr const char* kGraphicType = "GraphicType";
  static constexpr const char* kThumbnail = "Thumbnail";
  static constexpr const char* kInvIDIndex = "InvID";      // on ID
  static constexpr const char* kImageIDIndex = "ImageID";  // on ID, SecID
};

class InventoryTableLayouts {
 public:
  // InventoryDef: Type, Name (30 characters), Length, XLoc, YLoc, Width, Height, TabOrder, all
  // required; index "TabOrder".
  static ff::TffDataDictionary Definition();
  // Inventory: ID, then one column per data row in the order given (ascending TabOrder), named
  // by the row's stored field name; index "ID". Pictures, labels, buttons and menus add nothing.
  static ff::TffDataDictionary Inventory(const DefinitionRows& rowsInTabOrder);
  // Images: ID, SecID, GraphicType (4 characters), Thumbnail; indexes "InvID" and "ImageID".
  static ff::TffDataDictionary Images();
  // A drop-down's list: Item, a string of the element's length; index "Item".
  static ff::TffDataDictionary List(int length);
};

}  // namespace inventory
