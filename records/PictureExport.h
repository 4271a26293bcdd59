// Export: a copy of the current picture's file wherever the person chooses, through the save
// dialog of the message service. The dialog starts in the folder "Export" of the person's home
// folder, made when it is missing.
#pragma once

#include <QString>

namespace records {

class PictureExport {
 public:
  // The save dialog's filter for a picture's extension, compared exactly (a ".JPG" picture gets
  // none); empty when there is none.
  static QString FilterFor(const QString& extension);
  // homeFolder + "/Export".
  static QString ExportFolder(const QString& homeFolder);

  // Offers the dialog for source and copies it to the chosen name; the messages for no name and a
  // missing source. True when a copy was made.
  static bool ExportPicture(const QString& source, const QString& homeFolder);
};

}  // namespace records
