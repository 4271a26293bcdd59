/*
 * Fetches one thumbnail by running a fresh statement on a borrowed query object, and leaves that
 * query open on the result. The order by SecID decides which picture counts as the first.
 */
#include "reports/ReportPictures.h"

#include "engine/client/TffQuery.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/MessageService.h"
#include "reports/DatabaseCall.h"
#include "reports/ReportMessages.h"

namespace reports {

std::string ImagesQueryPictures::PicturesStatement(int32_t recordID) {
  return std::string("SELECT * FROM Images where ") + "Images.ID = " + std::to_string(recordID) +
         " ORDER BY Images.ID, Images.SecID";
}

std::optional<std::string> ImagesQueryPictures::FirstThumbnail(int32_t recordID) {
  std::string thumbnail;
  const bool queried = DatabaseCall([&] {
    // The query may still hold the previous record's statement, so it is closed and unprepared
    // before its text is replaced.
    query_.Close();
    query_.Unprepare();
    query_.SetSQLText(PicturesStatement(recordID));
    query_.Prepare();
    query_.Open();
    if (!query_.IsEmpty()) {
      query_.First();
      thumbnail = query_.FieldByName(inventory::ImagesColumns::kThumbnail).AsString();
    }
  });
  if (!queried) {
    platform::Messages().ShowMessage(QString::fromUtf8(kMsgQueryImage));
    return std::nullopt;
  }
  // An empty thumbnail is treated like no picture, without a message.
  if (thumbnail.empty()) return std::nullopt;
  return thumbnail;
}

}  // namespace reports
