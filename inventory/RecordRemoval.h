// Deleting records of an inventory with everything that hangs on them, the one way the program's
// Delete, quillery-tool's record delete and its SQL deletes all take:
//
//  1. The record, its Images rows and the words the index loses are one transaction: all or none.
//  2. The picture copies go after the commit (PictureRows), so a rollback keeps every file a row
//     names.
//  3. A delete that shifts the index's bit numbers (the record with the lowest ID, or records
//     deleted behind the updater's back) marks the index in the same transaction, so searches
//     refuse with "Dictionary invalidated" rather than answer with other records; the index is
//     then made again at once, which clears the mark. A make that fails leaves the mark, and the
//     refusal, until a make succeeds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ff {
class TffDatabase;
class TffTable;
}  // namespace ff
namespace rb {
class InventoryWordIndex;
class TrbffTable;
}  // namespace rb
namespace platform {
class UserMessages;
}

namespace inventory {

// The objects record work goes through: the main window's, or a tool's own over one folder.
struct RecordTables {
  ff::TffDatabase& database;
  rb::TrbffTable& inventory;  // word-indexed, opened by the caller
  rb::InventoryWordIndex& index;
  ff::TffTable& images;  // named "Images"; the inventory may have no such table
  std::string imagesFolder;
};

enum class Removal {
  kDeleted,
  kNoRecord,
  // The record's pictures could not be deleted: nothing was.
  kPicturesKept,
};

class RecordRemoval {
 public:
  // A make that fails after the commit is reported to messages: the delete itself stands.
  RecordRemoval(RecordTables tables, platform::UserMessages& messages);

  // Deletes the record with this ID, its pictures and its words. Any other failure is raised
  // with nothing changed.
  Removal Delete(int32_t id);

  // Runs a change that deletes records without the updater (an SQL statement) in one
  // transaction with what follows from it: the pictures of every record it deleted go, and the
  // index, which no longer matches, is marked and made again.
  void AroundBulkChange(const std::function<void()>& change);

  // How the make again runs: the program runs it as a long run with its window; by default it is
  // simply called.
  using MakeRunner = std::function<void(const std::function<void()>& make)>;
  void SetMakeRunner(MakeRunner runner) { runMake_ = std::move(runner); }

 private:
  std::vector<int32_t> RecordIds();
  // Commits, unlinks the copies of the deleted rows, and makes the index again when marked.
  void Finish(class PictureRows& pictures, bool remake);
  void RollBack();

  RecordTables tables_;
  platform::UserMessages& messages_;
  MakeRunner runMake_ = [](const std::function<void()>& make) { make(); };
};

}  // namespace inventory
