// The program's log: Qt's logging categories written to "Logs/quillery.log" under the data
// folder, so a person reporting a problem can send what lay behind a message the window showed.
// The file is rotated when it grows past a limit, keeping a few older files beside it.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <cstdint>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)  // the engines' errors behind a fixed message
Q_DECLARE_LOGGING_CATEGORY(lcPictures)  // pictures that could not be read, drawn or stored
Q_DECLARE_LOGGING_CATEGORY(lcWindows)   // everything else the windows caught

class ProgramLog {
 public:
  static constexpr std::int64_t kRotateAt = 1024 * 1024;
  static constexpr int kKeptFiles = 3;

  // Sends every message of the program, the engines' logged errors included, to
  // `folder`/quillery.log from now on (as well as to the standard error stream). False, with the reason in `error`,
  // when the folder cannot be made.
  static bool Start(const QString& folder, QString* error = nullptr);
  // Back to Qt's own handler; the file is closed.
  static void Stop();
  // The file written to, empty when the log was not started.
  static QString File();
};

}  // namespace platform
