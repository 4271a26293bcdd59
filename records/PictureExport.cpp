/*
 * Asks where a picture file should go and has PictureFileCopy copy it there. ExportPicture
 * prepares the dialog from the source path alone and tests for the file only after a name is
 * chosen, so a missing picture is reported after the dialog, not before it.
 */
#include "records/PictureExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "inventory/PictureFileCopy.h"
#include "platform/MessageService.h"

namespace records {

QString PictureExport::FilterFor(const QString& extension) {
  static const struct {
    const char* extension;
    const char* filter;
  } kFilters[] = {
      {".jpg", "JPEG Image File (*.jpg)"},
      {".gif", "Gif Image File (*.gif)"},
      {".bmp", "Bitmap (*.bmp)"},
      {".ico", "Icon (*.ico)"},
      {".wmf", "Windows Meta File (*.wmf)"},
      {".emf", "Windows Enhanced Meta File (*.emf)"},
  };
  for (const auto& entry : kFilters)
    if (extension == QLatin1String(entry.extension)) return QString::fromLatin1(entry.filter);
  return {};
}

QString PictureExport::ExportFolder(const QString& homeFolder) { return homeFolder + QStringLiteral("/Export"); }

bool PictureExport::ExportPicture(const QString& source, const QString& homeFolder) {
  const QString folder = ExportFolder(homeFolder);
  // The dialog can still go elsewhere when the folder cannot be made.
  QDir().mkpath(folder);
  const QFileInfo sourceInfo(source);
  platform::FileDialogRequest request;
  request.startFolder = folder;
  request.fileName = sourceInfo.fileName();
  const QString suffix = sourceInfo.suffix();
  // suffix() gives what follows the last dot, without the dot: "a.b.gif" gives "gif" and so the
  // ".gif" filter. A name without a suffix passes an empty string, which matches no entry.
  request.filter = FilterFor(suffix.isEmpty() ? QString() : "." + suffix);
  const std::optional<QString> chosen = platform::Messages().SaveFile(request);
  // No value ends quietly, while a blank name gets a message.
  if (!chosen) return false;
  if (chosen->trimmed().isEmpty()) {
    platform::Messages().ShowMessage("File Name and location not selected, Picture not exported.");
    return false;
  }
  if (!sourceInfo.exists()) {
    platform::Messages().ShowMessage("File - " + source + " - Does Not exist!");
    return false;
  }
  std::string error;
  // The name is trimmed here as well, so blanks typed around it do not become part of the file
  // name.
  if (!inventory::PictureFileCopy::Copy(QFile::encodeName(source).toStdString(),
                                        QFile::encodeName(chosen->trimmed()).toStdString(), error)) {
    platform::Messages().ShowMessage(QString::fromStdString(error));
    return false;
  }
  return true;
}

}  // namespace records
