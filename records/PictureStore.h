// The pictures of records: their rows in the Images table (a JPEG thumbnail each) and their
// copies in the inventory's Images folder. Works on the main window's Images table and pictures
// query; shows its messages through the given sink and knows nothing of windows.
//
// A picture is copied before its row is posted, through a temporary file that is flushed and
// renamed into place, so a row never names a missing or half-written file because of a failed
// store, and a failed copy posts no row.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
class TffQuery;
class TffTable;
}  // namespace ff
namespace platform {
class UserMessages;
}

namespace records {

struct PictureRow {
  int32_t id = 0;
  int32_t secID = 0;
  std::string graphicType;
};

class PictureStore {
 public:
  PictureStore(ff::TffTable& images, ff::TffQuery& query, platform::UserMessages& messages);

  void SetImagesFolder(std::string folder) { imagesFolder_ = std::move(folder); }
  const std::string& ImagesFolder() const { return imagesFolder_; }

  static std::string DeletePictureStatement(int32_t id, int32_t secID);
  static std::string DeleteRecordPicturesStatement(int32_t id);

  // Runs the record's pictures query (in SecID order) and leaves it open for navigation; true
  // when it found a row. A database error shows "Query Error Finding Image.".
  bool QueryRecordPictures(int32_t id);
  void CloseQuery();
  ff::TffQuery& Query() { return query_; }
  // Rows of the open query; 0 when it is not open.
  int PictureCount();
  // The open query's current row, and its thumbnail.
  PictureRow CurrentRow();
  std::string CurrentThumbnail();
  // The SecID of the open query's last row.
  std::optional<int32_t> HighestSecID();

  // The picture's copy in the Images folder, spelt as it is on disk; nothing for a type that
  // names no file there.
  std::optional<std::string> PictureFile(int32_t id, int32_t secID, std::string_view graphicType) const;

  // Copies path into the Images folder as picture secID of record id and adds its row with the
  // thumbnail; false after a message when the file cannot be opened, the table cannot be opened,
  // or the copy or the row cannot be made (then neither is left behind).
  bool StorePicture(const std::string& path, int32_t id, int32_t secID, const std::vector<uint8_t>& thumbnail);

  enum class Deleted { kDeleted, kFileKept, kFailed };
  // Deletes the picture's file, then its row. A file that cannot be deleted (gone already, say)
  // keeps the row, without a message; a failed row delete shows "Query Error Deleting Image.".
  Deleted DeletePicture(const PictureRow& picture);

  // When the highest record ID in the Images table belongs to no record (pictures added in Add
  // mode to a record never saved), deletes those pictures, files and rows. False after "Query
  // Error Deleting Image records." when the rows cannot be deleted.
  bool CleanUpOrphanPictures(const std::function<bool(int32_t)>& recordExists);

 private:
  bool OpenImagesTable(bool showError);
  void CloseImagesTable();
  bool PostRow(int32_t id, int32_t secID, const std::string& graphicType, const std::vector<uint8_t>& thumbnail);
  bool RunStatement(const std::string& statement);
  // Unlinks the picture's copy; false when there is none to unlink or it cannot be.
  bool DeleteFile(const PictureRow& picture) const;

  ff::TffTable& images_;
  ff::TffQuery& query_;
  platform::UserMessages& messages_;
  std::string imagesFolder_;
};

}  // namespace records
