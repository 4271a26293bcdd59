// The pictures of records as rows of the Images table and copies in the Images folder, when
// records go: the rows are deleted inside the caller's transaction, and the copies they named are
// unlinked only once that transaction is committed, so a rollback never leaves a row naming a
// file that is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ff {
class TffDatabase;
class TffTable;
}  // namespace ff

namespace inventory {

class PictureRows {
 public:
  // Posts one picture's row into an open Images table: the record form's store and the import's
  // both go through here. A failed post is cancelled and raised.
  static void Append(ff::TffTable& images, int32_t id, int32_t secID, const std::string& graphicType,
                     const std::vector<uint8_t>& thumbnail);

  // The table object is opened when needed (along its "InvID" index) and left open; an inventory
  // without an Images table has no pictures.
  PictureRows(ff::TffDatabase& database, ff::TffTable& images, std::string imagesFolder);

  // Deletes the rows of record id; their copies are kept for RemoveFiles.
  void DeleteRowsOf(int32_t id);
  // Deletes the rows of every ID from first up: pictures that belong to no record when no record
  // has such an ID (left by a delete that kept them, or an Add never saved).
  void DeleteRowsFrom(int32_t first);
  // Unlinks the copies of the rows deleted so far; one already gone is passed over.
  void RemoveFiles();
  // The copies RemoveFiles would unlink.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  bool Open();
  // Deletes rows from the first with ID >= first while their ID passes wanted.
  void DeleteRows(int32_t first, bool (*wanted)(int32_t id, int32_t first));

  ff::TffDatabase& database_;
  ff::TffTable& images_;
  std::string imagesFolder_;
  std::vector<std::string> files_;
};

}  // namespace inventory
