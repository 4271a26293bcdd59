/*
 * Forms the two paths where the user guide may be and picks the first that is a file.
 */
#include "app/HelpDocument.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {
constexpr const char* kGuideName = "QuilrHelp.html";
}  // namespace

QStringList HelpDocumentCandidates(const QString& executableFolder) {
  QDir folder(executableFolder);
  // QUILLERY_SHARE_FROM_BIN: the installed share folder relative to the installed executable.
  return {QDir::cleanPath(folder.filePath(kGuideName)),
          QDir::cleanPath(folder.filePath(QStringLiteral(QUILLERY_SHARE_FROM_BIN) + "/" + kGuideName))};
}

QString FindHelpDocument(const QString& executableFolder) {
  const QStringList candidates = HelpDocumentCandidates(executableFolder);
  // A folder with the guide's name does not count.
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile()) return candidate;
  // There are two candidates whatever the folder, so front() has an element to return.
  return candidates.front();
}

}  // namespace app
