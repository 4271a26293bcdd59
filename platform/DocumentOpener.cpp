/*
 * Hands an existing file to the desktop, or to a replacement held in one function-local slot when
 * one has been set.
 */
#include "platform/DocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}
}  // namespace

bool OpenDocument(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  if (Opener()) return Opener()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// An empty function brings the desktop request back.
void SetDocumentOpenerForTests(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace platform
