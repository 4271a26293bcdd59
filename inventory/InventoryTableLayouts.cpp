/*
 * Describes in memory the fields and indexes of the tables an inventory uses; nothing is created
 * until a caller hands the dictionary to the database. The definition and images layouts are
 * fixed, a list varies only in its item length, and the inventory's own layout follows the rows of
 * its design. In each one the fields come before the indexes, because an index is given as field
 * numbers looked up by name.
 */
#include "inventory/InventoryTableLayouts.h"

#include "inventory/ElementKind.h"
#include "inventory/FieldName.h"

namespace inventory {

namespace {

using ff::TffDataDictionary;

void AddIndex(TffDataDictionary& dictionary, const std::string& name, const std::string& description,
              std::initializer_list<const char*> fields) {
  std::vector<int32_t> numbers;
  // The order of the names is the order of the key, and each field must already be in the
  // dictionary. Duplicates are allowed, so an index made here does not keep two records from
  // sharing an ID.
  for (const char* field : fields) numbers.push_back(dictionary.GetFieldFromName(field));
  dictionary.AddIndex(name, description, 0, static_cast<int32_t>(numbers.size()), numbers, {},
                      /*allowDuplicates=*/true, /*ascending=*/true, /*caseInsensitive=*/true);
}

}  // namespace

TffDataDictionary InventoryTableLayouts::Definition() {
  TffDataDictionary dictionary(kTableBlockSize);
  dictionary.SetBaseName(kDefinitionTable);
  // All eight columns are required, which is why WriteDefinitionRow sets the name and every
  // integer column before it posts.
  dictionary.AddField("Type", "Field Type", ff::fftInt32, 0, 0, true);
  dictionary.AddField("Name", "Field Name,Label Caption", ff::fftNullAnsiStr, 30, 0, true);
  dictionary.AddField("Length", "Field Length", ff::fftInt32, 0, 0, true);
  dictionary.AddField("XLoc", "X coord upper left of field", ff::fftInt32, 0, 0, true);
  dictionary.AddField("YLoc", "Y coord upper left of field", ff::fftInt32, 0, 0, true);
  dictionary.AddField("Width", "Width of Field in pixels", ff::fftInt32, 0, 0, true);
  dictionary.AddField("Height", "Height of Field in pixels", ff::fftInt32, 0, 0, true);
  dictionary.AddField("TabOrder", "TabOrder of Field", ff::fftInt32, 0, 0, true);
  AddIndex(dictionary, kDefinitionIndex, "Tab Order", {"TabOrder"});
  return dictionary;
}

TffDataDictionary InventoryTableLayouts::Inventory(const DefinitionRows& rowsInTabOrder) {
  TffDataDictionary dictionary(kTableBlockSize);
  dictionary.SetBaseName(kInventoryTable);
  dictionary.AddField("ID", "Record ID", ff::fftInt32, 0, 0, true);
  // Fields follow ID in the order of the rows. A text, a label and a money row, in that order,
  // give three fields: ID, the text and the amount.
  for (const DefinitionRow& row : rowsInTabOrder) {
    const std::string field = StoredFieldNameOf(row.name);
    switch (row.type) {
      case ekText:
      case ekDropDown:
        dictionary.AddField(field, "", ff::fftNullAnsiStr, row.length, 0, false);
        break;
      case ekMoney:
        // Amounts carry two decimals.
        dictionary.AddField(field, "", ff::fftCurrency, row.length, 2, false);
        break;
      case ekQuantity:
        dictionary.AddField(field, "", ff::fftInt32, row.length, 0, false);
        break;
      case ekDate:
      case ekTime:
        // Dates and times share one field type, so the stored type alone does not tell which of
        // the two the design asked for.
        dictionary.AddField(field, "", ff::fftDateTime, row.length, 0, false);
        break;
      case ekMemo:
        dictionary.AddField(field, "", ff::fftBLOBMemo, 0, 0, false);
        break;
      default:
        // Other kinds, such as labels and pictures, get no field here; a picture row instead makes
        // BuildInventoryTable create the Images table.
        break;
    }
  }
  AddIndex(dictionary, "ID", "Record ID", {"ID"});
  return dictionary;
}

TffDataDictionary InventoryTableLayouts::Images() {
  TffDataDictionary dictionary(kTableBlockSize);
  dictionary.SetBaseName(kImagesTable);
  using C = ImagesColumns;
  dictionary.AddField(C::kID, "Record ID", ff::fftInt32, 0, 0, true);
  dictionary.AddField(C::kSecID, "Image ID", ff::fftInt32, 0, 0, true);
  dictionary.AddField(C::kGraphicType, "Graphic Type", ff::fftNullAnsiStr, 4, 0, true);
  dictionary.AddField(C::kThumbnail, "Thumbnail of Image", ff::fftBLOBGraphic, 0, 0, true);
  AddIndex(dictionary, C::kInvIDIndex, "Inventory Record ID", {C::kID});
  // The leading record ID keeps one record's pictures together, ordered by image ID within it.
  AddIndex(dictionary, C::kImageIDIndex, "Image ID", {C::kID, C::kSecID});
  return dictionary;
}

// Sets no base name, unlike the other layouts, because each drop-down has a list table of its own
// name.
TffDataDictionary InventoryTableLayouts::List(int length) {
  TffDataDictionary dictionary(kTableBlockSize);
  dictionary.AddField(kListItemField, "List Item", ff::fftNullAnsiStr, length, 0, true);
  AddIndex(dictionary, "Item", "Item Name", {kListItemField});
  return dictionary;
}

}  // namespace inventory
