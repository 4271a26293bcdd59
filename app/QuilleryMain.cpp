// The start-up entry: choose the data root, start the engine, create the windows, run.
#include <QCoreApplication>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "app/QuilleryApplication.h"
#include "app/Windows.h"
#include "backup/RestoreStaging.h"
#include "platform/PathResolver.h"
#include "platform/PendingEvents.h"
#include "platform/ProgramFolder.h"

int main(int argc, char** argv) {
  app::QuilleryApplication application(argc, argv);

  std::vector<std::string> args;
  for (const QString& arg : application.arguments().mid(1)) args.push_back(arg.toStdString());
  std::string root = platform::ProgramFolder::Choose(platform::ProgramFolder::FromEnvironment(args));
  std::string error;
  if (!platform::ProgramFolder::EnsureLayout(root, &error)) {
    std::fprintf(stderr, "quillery: %s\n", error.c_str());
    return 1;
  }
  // Releasing the database makes the root the current folder, so every path must be absolute.
  root = std::filesystem::absolute(root).lexically_normal().string();
  // A restore killed among its renames would otherwise leave its inventory hidden.
  try {
    backup::FinishInterruptedRestores(platform::JoinPath(root, "Database"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quillery: %s\n", e.what());
  }
  platform::ProgramFolder::Set(root);
  platform::SetPendingEventsHandler([] { QCoreApplication::processEvents(); });

  app::MainWindowOptions options;
  options.programFolder = root;
  app::AppWindows windows(options);
  windows.frmMain().show();

  // --screenshot FILE: save a picture of the main window once it is on screen, then quit.
  int shot = application.arguments().indexOf("--screenshot");
  if (shot > 0 && shot + 1 < application.arguments().size()) {
    QString file = application.arguments().at(shot + 1);
    QTimer::singleShot(500, &application, [&windows, file] {
      bool saved = windows.frmMain().grab().save(file);
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  return application.exec();
}
