// Where the user guide is: beside the executable in a build tree, or in the program's share folder
// of the prefix it was installed into.
#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The places looked at, in order, for an executable in executableFolder.
QStringList HelpDocumentCandidates(const QString& executableFolder);

// The first candidate that exists; the first one when none does, so that opening it fails and the
// program says the guide is missing.
QString FindHelpDocument(const QString& executableFolder);

}  // namespace app
