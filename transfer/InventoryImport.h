// Importing a file of records into an inventory as one unit: every row becomes a record with the
// next ID, through the word-indexed table, with its new drop-down entries and its pictures; or, on
// any refusal or failure, nothing changes.
//
// Invariants:
//  1. The whole file is read and checked (header, every cell, every picture file) before anything
//     is written; a refusal leaves every file of the inventory as it was.
//  2. Records, their words, new list entries and picture rows are written in one explicit
//     transaction. Nothing reaches a table file before the commit, and the engine's journal makes
//     the commit wholly in or wholly out after a crash; a failure rolls it back.
//  3. Picture copies follow the rules of PictureFiles.h: staged before the commit, published
//     after it, removed on failure, settled by the next import after a crash.
//  4. An inventory never indexed gets its word index made first, as the record form makes it before
//     the first record is saved; that index (of the records already there) stays even when the
//     import then fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "transfer/RecordColumns.h"
#include "transfer/TransferProgress.h"

namespace inventory {
class InventoryDatabase;
}
namespace platform {
class UserMessages;
}

namespace transfer {

struct ImportOptions {
  char delimiter = ',';
  // The folder whose files the Pictures column names; without it the column is not read.
  std::optional<std::string> picturesFrom;
};

struct ImportSummary {
  int64_t records = 0;
  int32_t firstId = 0;
  int32_t lastId = 0;
  int64_t pictures = 0;
  int64_t listItems = 0;        // entries added to drop-down lists
  int64_t picturesSkipped = 0;  // names in a Pictures column read without a folder to take them from
  bool indexMade = false;
};

class InventoryImport {
 public:
  // The program's database objects, connected to the inventory's folder. Notes (a picture stored
  // with a plain thumbnail) go to messages.
  InventoryImport(inventory::InventoryDatabase& data, std::string inventoryFolder, platform::UserMessages& messages);

  // Raises ImportRefused for a fault of the file, EScrivel when the word index no longer matches
  // the records, and the engine's or the file system's error otherwise; in every case nothing of
  // the file was added.
  ImportSummary Run(const std::string& file, const ImportOptions& options, TransferProgress* progress = nullptr);

 private:
  RecordColumns ReadColumns();
  int64_t CheckFile(const std::string& file, const ImportOptions& options, const RecordColumns& columns,
                    TransferProgress& progress, ImportSummary& summary);
  int32_t NextRecordId(int64_t rows);
  void SettleStagedPictures();
  bool EnsureWordIndex(const RecordColumns& columns);
  void WriteFile(const std::string& file, const ImportOptions& options, const RecordColumns& columns, int64_t rows,
                 class PictureStaging& staging, ImportSummary& summary, TransferProgress& progress);
  std::string ImagesFolder() const;

  inventory::InventoryDatabase& data_;
  std::string folder_;
  platform::UserMessages& messages_;
};

}  // namespace transfer
