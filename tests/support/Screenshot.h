// Saving a window as a person sees it, as a PNG file in the build folder's screenshots/ (the test
// target defines QUILLERY_SCREENSHOT_DIR).
#pragma once

#include <QDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <iostream>

namespace testsupport {

inline void SaveScreenshot(QWidget& window, const QString& fileName) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  QDir().mkpath(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  const QString path = QDir(QStringLiteral(QUILLERY_SCREENSHOT_DIR)).filePath(fileName);
  ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

}  // namespace testsupport
