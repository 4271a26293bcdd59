// A small inventory for the report tests, made directly with the engine's tables: its definition
// (the InventoryDef layout the designer writes), its Inventory table built from that definition,
// and an Images table with thumbnails. Kept apart so the designer's own table builder can replace
// it.
#pragma once

#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/client/TffQuery.h"
#include "engine/client/TffTable.h"
#include "imaging/JpegCodec.h"
#include "imaging/RgbImage.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryDatabase.h"
#include "platform/Win1252.h"
#include "tests/support/TempFolder.h"

namespace reports::testing {

struct DefinitionRow {
  int type;
  std::string name;
  int length;
  int tabOrder;
};

class ReportInventory {
 public:
  ReportInventory() : data(root.Path()) {
    const std::string folder = root / "Database/Shop";
    std::filesystem::create_directories(folder);
    if (!data.ConnectInventoryFolder(folder)) throw std::runtime_error("cannot connect the inventory folder");
    for (ff::TffDataSet* dataset : {static_cast<ff::TffDataSet*>(&images), static_cast<ff::TffDataSet*>(&imagesQuery),
                                    static_cast<ff::TffDataSet*>(&recordQuery)}) {
      dataset->SetDatabaseName("dbInventory");
      dataset->SetSessionName("sInventory");
    }
  }

  // InventoryDef with the rows, and (unless told not to) the Inventory table their data elements
  // make.
  void Create(const std::vector<DefinitionRow>& rows, bool withInventory = true) {
    ff::TffTable definition;
    definition.SetDatabaseName("dbInventory");
    definition.SetSessionName("sInventory");
    definition.SetTableName("InventoryDef");
    definition.FieldDefs() = {{"Type", ff::ftInteger, 0, true, 0},   {"Name", ff::ftString, 30, true, 0},
                              {"Length", ff::ftInteger, 0, true, 0}, {"XLoc", ff::ftInteger, 0, true, 0},
                              {"YLoc", ff::ftInteger, 0, true, 0},   {"Width", ff::ftInteger, 0, true, 0},
                              {"Height", ff::ftInteger, 0, true, 0}, {"TabOrder", ff::ftInteger, 0, true, 0}};
    definition.IndexDefs() = {{"TabOrder", "TabOrder", ff::ixCaseInsensitive}};
    definition.CreateTable();
    definition.Open();
    ff::TffTable& inventory = data.rbfftCurInventory;
    inventory.FieldDefs() = {{"ID", ff::ftInteger, 0, true, 0}};
    for (const DefinitionRow& row : rows) {
      definition.Append();
      definition.FieldByName("Type").SetAsInteger(row.type);
      definition.FieldByName("Name").SetAsString(Stored(row.name));
      for (const char* field : {"XLoc", "YLoc", "Width", "Height"}) definition.FieldByName(field).SetAsInteger(10);
      definition.FieldByName("Length").SetAsInteger(row.length);
      definition.FieldByName("TabOrder").SetAsInteger(row.tabOrder);
      definition.Post();
      if (const std::optional<ff::TFieldType> type = ColumnType(row.type)) {
        std::string column = Stored(row.name);
        std::erase(column, ' ');
        inventory.FieldDefs().push_back({column, *type, *type == ff::ftString ? row.length : 0, false, 0});
      }
    }
    definition.Close();
    inventory.IndexDefs() = {{"ID", "ID", ff::ixCaseInsensitive}};
    if (withInventory) inventory.CreateTable();
  }

  void CreateImages() {
    images.SetTableName("Images");
    images.FieldDefs() = {{"ID", ff::ftInteger, 0, true, 0},
                          {"SecID", ff::ftInteger, 0, true, 0},
                          {"GraphicType", ff::ftString, 4, true, 0},
                          {"Thumbnail", ff::ftGraphic, 0, true, 0}};
    images.IndexDefs() = {{"InvID", "ID", ff::ixCaseInsensitive}, {"ImageID", "ID;SecID", ff::ixCaseInsensitive}};
    images.CreateTable();
  }

  // values: column name (UTF-8) to value text (UTF-8), set through the field's text conversion.
  void AddRecord(int id, const std::map<std::string, std::string>& values) {
    rb::TrbffTable& inventory = data.rbfftCurInventory;
    inventory.Open();
    // The word index is not what these tests are about.
    inventory.SetUpdatesEnabled(false);
    inventory.Append();
    inventory.FieldByName("ID").SetAsInteger(id);
    for (const auto& [column, value] : values) inventory.FieldByName(Stored(column)).SetAsString(Stored(value));
    inventory.Post();
    inventory.SetUpdatesEnabled(true);
    inventory.Close();
  }

  // A thumbnail of one colour, as the picture store keeps it (174 x 116, JPEG).
  void AddPicture(int id, int secID, imaging::Rgb colour, int width = 174, int height = 116) {
    imaging::RgbImage picture;
    picture.Allocate(width, height, colour);
    AddPicture(id, secID, picture);
  }

  void AddPicture(int id, int secID, const imaging::RgbImage& picture) {
    std::vector<uint8_t> jpeg;
    imaging::EncodeJpeg(picture, jpeg, 95);
    images.Open();
    images.Append();
    images.FieldByName("ID").SetAsInteger(id);
    images.FieldByName("SecID").SetAsInteger(secID);
    images.FieldByName("GraphicType").SetAsString(".jpg");
    images.FieldByName("Thumbnail").SetAsString(std::string(jpeg.begin(), jpeg.end()));
    images.Post();
    images.Close();
  }

  static std::string Stored(const std::string& utf8) { return platform::Utf8ToWin1252(utf8).value(); }

  testsupport::TempFolder root;
  inventory::InventoryDatabase data;
  ff::TffTable images;
  ff::TffQuery imagesQuery;  // the picture store's query
  ff::TffQuery recordQuery;  // the record form's query

 private:
  static std::optional<ff::TFieldType> ColumnType(int type) {
    switch (type) {
      case inventory::ekText:
      case inventory::ekDropDown:
        return ff::ftString;
      case inventory::ekMoney:
        return ff::ftCurrency;
      case inventory::ekQuantity:
        return ff::ftInteger;
      case inventory::ekDate:
      case inventory::ekTime:
        return ff::ftDateTime;
      case inventory::ekMemo:
        return ff::ftMemo;
      default:
        return std::nullopt;
    }
  }
};

}  // namespace reports::testing
