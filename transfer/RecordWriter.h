// Writes imported rows as records, inside the transaction the import holds: the record into the
// inventory table (whose words the import indexes afterwards, all records at once), a drop-down
// value its list lacks into the list (as "Add To List?" answered Yes would), and each picture as
// its Images row with a thumbnail, its copy left to the staging.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/client/TffTable.h"
#include "inventory/DesignPlacement.h"
#include "transfer/ImportRows.h"
#include "transfer/PictureFiles.h"
#include "transfer/RecordColumns.h"

namespace inventory {
class InventoryDatabase;
}
namespace ff {
class TField;
}
namespace platform {
class UserMessages;
}

namespace transfer {

// The thumbnail size: the record form's picture element.
inline constexpr int kThumbnailWidth = inventory::DesignPlacement::kPictureWidth;
inline constexpr int kThumbnailHeight = inventory::DesignPlacement::kPictureHeight;

class RecordWriter {
 public:
  // Opens the record table (and, with a pictures folder, the Images table).
  RecordWriter(inventory::InventoryDatabase& data, const RecordColumns& columns,
               std::optional<std::string> picturesFrom, PictureStaging& staging, platform::UserMessages& messages);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Adds the row as record id; rows names a picture that has gone since the check.
  void Write(const ImportRow& row, int32_t id, const ImportRows& rows);

  int64_t Pictures() const { return pictures_; }
  int64_t ListItems() const { return listItems_; }

 private:
  void AddToLists(const ImportRow& row);
  void StorePictures(const ImportRow& row, int32_t id, const ImportRows& rows);

  inventory::InventoryDatabase& data_;
  const RecordColumns& columns_;
  std::optional<std::string> picturesFrom_;
  PictureStaging& staging_;
  platform::UserMessages& messages_;
  ff::TField* idField_ = nullptr;
  std::vector<ff::TField*> fields_;
  // Each drop-down column's entries, upper-cased and trimmed as the element compares them.
  std::vector<std::unordered_set<std::string>> lists_;
  ff::TffTable images_;
  int64_t pictures_ = 0;
  int64_t listItems_ = 0;
};

}  // namespace transfer
