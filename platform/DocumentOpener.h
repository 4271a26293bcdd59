// Opens a document with the desktop's registered viewer, without waiting for it.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// Returns false when the file does not exist or the desktop could not start a viewer.
bool OpenDocument(const QString& path);

// Tests replace the desktop request; the opener still refuses a missing file first.
void SetDocumentOpenerForTests(std::function<bool(const QString&)> opener);

}  // namespace platform
