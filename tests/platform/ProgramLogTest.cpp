/*
 * Writes through the program's logging and reads the log file back as text. Start directs the log
 * to a folder, then both LogError-style calls and Qt's category warnings end up in the same file.
 * Start and Stop act on the whole process, so the fixture pairs them around each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <stdexcept>

#include "platform/ErrorLog.h"
#include "platform/ProgramLog.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

// A file that cannot be opened reads as empty text, so the contains checks fail instead of the
// helper.
QString Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

class ProgramLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ProgramLog::Start(Logs()));
    // Only the file is under test; the console stays quiet.
    QLoggingCategory::setFilterRules(QStringLiteral("quillery.*=true"));
  }
  // Runs before the folder member is destroyed, so logging has stopped by the time its folder goes
  // away.
  void TearDown() override { ProgramLog::Stop(); }
  QString Logs() const { return QString::fromStdString(folder / "Logs"); }
  QString Log() const { return QDir(Logs()).filePath("quillery.log"); }

  testsupport::TempFolder folder;
};

TEST_F(ProgramLogTest, AnEngineErrorThatIsNotPassedOnReachesTheFileWithItsSource) {
  try {
    throw std::runtime_error("Error when deleting file Inventory.FF$");
  } catch (...) {
    // Has to be called inside the catch block, since it takes no exception and works from the one
    // being handled.
    LogCurrentError("closing a session");
  }
  qCWarning(lcPictures) << "photo.jpg could not be read";
  const QString text = Read(Log());
  EXPECT_TRUE(text.contains("quillery.database: closing a session: Error when deleting file Inventory.FF$"))
      << qPrintable(text);
  EXPECT_TRUE(text.contains("warning quillery.pictures: photo.jpg could not be read")) << qPrintable(text);
}

TEST_F(ProgramLogTest, ForeignErrorObjectsAreNamedNotDropped) {
  try {
    // An int has no what() to ask, so the log must fall back to a fixed text and still keep the
    // context "settings".
    throw 42;
  } catch (...) {
    LogCurrentError("settings");
  }
  EXPECT_TRUE(Read(Log()).contains("settings: an error of a type the program does not know"));
}

TEST_F(ProgramLogTest, AFullFileIsRotatedKeepingTheNewestLines) {
  const std::string line(1000, 'x');
  // About kRotateAt / 1000 lines of 1000 characters fill one file. Writing kKeptFiles + 2 times
  // that many fills the live file and every kept one, with enough over to force the oldest out.
  const int lines = static_cast<int>(ProgramLog::kRotateAt / 1000) * (ProgramLog::kKeptFiles + 2);
  for (int i = 0; i < lines; ++i) LogError("filler", line);
  LogError("last", "the newest line");
  EXPECT_TRUE(Read(Log()).contains("last: the newest line"));
  // The slack of 2000 bytes leaves room for a line that carries the file past the limit.
  EXPECT_LE(QFile(Log()).size(), ProgramLog::kRotateAt + 2000);
  for (int i = 1; i <= ProgramLog::kKeptFiles; ++i) EXPECT_TRUE(QFile::exists(Log() + "." + QString::number(i))) << i;
  // One number past the last kept file shows that old files are dropped and do not pile up.
  EXPECT_FALSE(QFile::exists(Log() + "." + QString::number(ProgramLog::kKeptFiles + 1)));
}

TEST(ProgramLogStart, AFolderThatCannotBeMadeIsReportedNotIgnored) {
  testsupport::TempFolder folder;
  QFile blocker(QString::fromStdString(folder / "Logs"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder belongs
  blocker.close();
  QString error;
  EXPECT_FALSE(ProgramLog::Start(QString::fromStdString(folder / "Logs"), &error));
  EXPECT_TRUE(error.contains("Logs")) << qPrintable(error);
}

}  // namespace
}  // namespace platform
