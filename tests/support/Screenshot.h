// Saving a window, or the screen, as a person sees it, as a PNG file in the build folder's
// screenshots/ (the test target defines QUILLERY_SCREENSHOT_DIR; $QUILLERY_SCREENSHOT_DIR, when set,
// names another folder for a second run of the same test).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <iostream>

namespace testsupport {

// Where pictures go, made when missing.
inline QString ScreenshotFolder() {
  const QString folder = qEnvironmentVariable("QUILLERY_SCREENSHOT_DIR", QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  QDir().mkpath(folder);
  return folder;
}

inline void SaveScreenshot(QWidget& window, const QString& fileName) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  const QString path = QDir(ScreenshotFolder()).filePath(fileName);
  ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

// The whole screen with every window shown on it. Under a real X server that is the screen itself;
// elsewhere the shown windows are painted where they stand, the active one last.
inline void SaveScreen(const QString& fileName) {
  QTest::qWait(100);
  QScreen* screen = QGuiApplication::primaryScreen();
  QPixmap picture;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    picture = screen->grabWindow(0);
  } else {
    picture = QPixmap(screen->size());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window != QApplication::activeWindow()) shown << window;
    if (QApplication::activeWindow()) shown << QApplication::activeWindow();
    for (QWidget* window : shown) painter.drawPixmap(window->geometry().topLeft(), window->grab());
  }
  const QString path = QDir(ScreenshotFolder()).filePath(fileName);
  ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

}  // namespace testsupport
