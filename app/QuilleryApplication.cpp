#include "app/QuilleryApplication.h"

#include <QIcon>
#include <exception>

#include "platform/MessageService.h"

namespace app {

QuilleryApplication::QuilleryApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Quillery");
  setApplicationDisplayName("Quillery");
  // Ties the windows to the desktop entry and its icon, once the program is installed.
  setDesktopFileName("quillery");
  setWindowIcon(QIcon::fromTheme("quillery"));
}

bool RunShowingErrors(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (const std::exception& e) {
    platform::Messages().ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    // An error object of a foreign type has no message of its own.
    platform::Messages().ShowError(QString());
  }
  return false;
}

bool QuilleryApplication::notify(QObject* receiver, QEvent* event) {
  return RunShowingErrors([&] { return QApplication::notify(receiver, event); });
}

}  // namespace app
