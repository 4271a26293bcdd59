/*
 * Copies the program's log messages to a file. Start opens the file, routes the engines' errors
 * into the database category and installs Write as Qt's message handler; Write adds a line,
 * rotating the file first if needed, then passes the message to the handler that was there before.
 * All of this shares one LogState, whose mutex guards the file, and Stop puts the former handler
 * back before closing it.
 */
#include "platform/ProgramLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

#include "platform/ErrorLog.h"

namespace platform {

Q_LOGGING_CATEGORY(lcDatabase, "quillery.database")
Q_LOGGING_CATEGORY(lcPictures, "quillery.pictures")
Q_LOGGING_CATEGORY(lcWindows, "quillery.windows")

namespace {

struct LogState {
  QMutex mutex;  // worker threads log too
  QFile file;
  QtMessageHandler previous = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* KindName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "critical";
    case QtFatalMsg:
      return "fatal";
  }
  return "message";
}

// quillery.log -> quillery.log.1 -> ... -> quillery.log.N, the oldest dropped.
void Rotate(QFile& file) {
  // The caller holds the mutex. The file must be closed before it is renamed and given its name
  // again.
  const QString path = file.fileName();
  file.close();
  // QFile::rename does not overwrite, so each target name must be free first. With three kept
  // files, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2", and the log itself becomes ".1".
  QFile::remove(path + "." + QString::number(ProgramLog::kKeptFiles));
  for (int i = ProgramLog::kKeptFiles - 1; i >= 1; --i)
    QFile::rename(path + "." + QString::number(i), path + "." + QString::number(i + 1));
  QFile::rename(path, path + ".1");
  file.setFileName(path);
  file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void Write(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LogState& state = State();
  {
    QMutexLocker lock(&state.mutex);
    if (state.file.isOpen()) {
      // The size is checked before the write, so a file can pass the limit by the length of its
      // last line.
      if (state.file.size() >= ProgramLog::kRotateAt) Rotate(state.file);
      // One arg call with all four values fills the places in a single pass, so a "%1" inside the
      // message is left alone.
      const QString line = QStringLiteral("%1 %2 %3: %4\n")
                               .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), KindName(type),
                                    QString::fromUtf8(context.category ? context.category : "default"), message);
      state.file.write(line.toUtf8());
      // Flushed per line because Qt aborts the program after a fatal message, and buffered text
      // would be lost.
      state.file.flush();
    }
  }
  if (state.previous) state.previous(type, context, message);
}

}  // namespace

bool ProgramLog::Start(const QString& folder, QString* error) {
  if (!QDir().mkpath(folder)) {
    if (error) *error = QStringLiteral("The log folder \"%1\" could not be made.").arg(folder);
    return false;
  }
  LogState& state = State();
  {
    QMutexLocker lock(&state.mutex);
    // Closing first lets Start be called again with another folder.
    state.file.close();
    state.file.setFileName(QDir(folder).filePath("quillery.log"));
    if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
      if (error) *error = QStringLiteral("The log \"%1\" could not be opened.").arg(state.file.fileName());
      return false;
    }
  }
  // The views need not end in a null character, so their lengths are passed along. noquote keeps
  // QDebug from putting quotes around the text.
  SetErrorLogHandler([](std::string_view source, std::string_view text) {
    qCWarning(lcDatabase).noquote() << QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())) + ": " +
                                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  });
  QtMessageHandler previous = qInstallMessageHandler(Write);
  // On a second Start the handler replaced is Write itself; storing it would make Write call
  // itself without end.
  if (previous != Write) state.previous = previous;
  return true;
}

void ProgramLog::Stop() {
  LogState& state = State();
  SetErrorLogHandler(nullptr);
  qInstallMessageHandler(state.previous);
  QMutexLocker lock(&state.mutex);
  state.previous = nullptr;
  state.file.close();
}

QString ProgramLog::File() {
  LogState& state = State();
  QMutexLocker lock(&state.mutex);
  return state.file.isOpen() ? state.file.fileName() : QString();
}

}  // namespace platform
