// Pictures of a draft that was never saved. The record form stores a picture the moment it is
// attached, under the ID it reserved for the record (the highest + 1); a program killed before
// Save or Cancel leaves those rows and copies behind, and the next record would take that ID and
// with it the dead draft's pictures. So, when an inventory is opened (by the program or the tool):
// every Images row and copy of an ID above the highest record, a copy no row names above it
// (killed between the copy and its row), and a half-written temporary copy are removed. And a new
// record's ID passes over every ID that still has pictures.
//
// Only a draft of a process that is gone can be meant: the program cleans up when it opens an
// inventory, before its own record form reserves anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ff {
class TffDatabase;
class TffTable;
}  // namespace ff

namespace inventory {

class DraftPictures {
 public:
  // images is named "Images" and opened when needed; an inventory without that table has no
  // pictures. imagesFolder is the inventory's Images folder, as spelt on disk.
  DraftPictures(ff::TffDatabase& database, ff::TffTable& images, std::string imagesFolder);

  struct Removed {
    std::vector<int32_t> ids;  // the drafts' IDs, ascending
    int rows = 0;
    int files = 0;
    bool Any() const { return rows > 0 || files > 0; }
  };

  // Removes the pictures of every ID above highestRecordId (0 in an empty inventory): the rows in
  // one transaction, then the copies. A database error is raised with nothing removed; a copy
  // that cannot be unlinked is left and reported in the raised error after the rows are gone.
  Removed RemoveAbove(int32_t highestRecordId);

  // nextId (the highest record + 1) moved past every ID that has a row in the Images table; 0
  // when no ID is left.
  int32_t FirstIdWithoutPictures(int32_t nextId);

  // The Images folder's name of a picture copy, ID and all, or of the temporary file a copy is
  // written to first: the ID it is for, or 0 for any other name.
  static int32_t IdOfCopyName(const std::string& name);

 private:
  bool OpenImages();

  ff::TffDatabase& database_;
  ff::TffTable& images_;
  std::string imagesFolder_;
};

}  // namespace inventory
