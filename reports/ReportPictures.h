// Where a report finds a record's first picture: the thumbnail stored with it, a JPEG.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace ff {
class TffQuery;
}

namespace reports {

class ReportPictures {
 public:
  virtual ~ReportPictures() = default;
  // The thumbnail of the record's first picture; nothing when it has none or it cannot be read.
  virtual std::optional<std::string> FirstThumbnail(int32_t recordID) = 0;
};

// A record's pictures as the picture store queries them, on the query object it is given (the
// main window's pictures query): "SELECT * FROM Images where Images.ID = <id> ORDER BY Images.ID,
// Images.SecID". A query error shows "Query Error Finding Image." and gives nothing.
class ImagesQueryPictures : public ReportPictures {
 public:
  explicit ImagesQueryPictures(ff::TffQuery& query) : query_(query) {}
  std::optional<std::string> FirstThumbnail(int32_t recordID) override;

  static std::string PicturesStatement(int32_t recordID);

 private:
  ff::TffQuery& query_;
};

}  // namespace reports
