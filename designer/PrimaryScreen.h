// The size of the screen the windows are placed on; a fixed usual size when there is none.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QSize>

namespace designer {

inline QSize PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

}  // namespace designer
