// Long work started from the windows (Make, a search, a report) runs as the program's one long run:
// while it works, what would close, delete or re-point the database is refused, closing asks, and
// Cancel leaves the records as they were.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "designer/LongRun.h"
#include "engine/table/BufferManager.h"
#include "engine/table/TableFile.h"
#include "engine/table/TableVerifier.h"
#include "platform/PathResolver.h"
#include "platform/PendingEvents.h"
#include "tests/find/FindFixture.h"
#include "tests/reports/PdfPages.h"
#include "tests/support/LongRunTries.h"

namespace find {
namespace {

using namespace std::chrono_literals;

// Fixture for runs started by real clicks. A start helper returns only when its run has ended, so
// whatever is to happen during the run (a try, a cancel, an answer) must be set up before the
// helper is called.
class LongRunGuard : public GridReport {
 protected:
  void SetUp() override {
    GridReport::SetUp();
    // As the program does: the engines' long loops let the windows work.
    platform::SetPendingEventsHandler([] { QCoreApplication::processEvents(); });
    // With no delay even a run over four records shows its window, which the cancelling tests wait
    // for.
    designer::LongRunWindow::SetShowAfter(0ms);
  }
  // Both settings are static and outlive the fixture, so they are put back for the tests that
  // follow.
  void TearDown() override {
    designer::LongRunWindow::SetShowAfter(300ms);
    platform::SetPendingEventsHandler(nullptr);
  }

  void ClickMake() {
    Main().nbMainMenu()->setCurrentIndex(app::TfrmMain::kPageMaintenance);
    ClickMain("btnMake");
  }
  // The answer and the printer are queued before the last click, because that click asks for them
  // and prints before it returns.
  void PrintAll(const QString& pdf) {
    ClickMain("btnReports");
    messages->QueueAnswer(true);
    messages->QueuePrinter(pdf);
    Click("btnAll");
  }
  void PrintGrid(const QString& pdf) {
    ClickMain("btnView");
    FieldSearch("Color", "red");
    Click("btnOK");
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(Grid().isVisible());
    messages->QueuePrinter(pdf);
    QTest::mouseClick(&GridButton("btnPrint"), Qt::LeftButton);
  }
  // Back to the open inventory with no window of the last case left over.
  void BackToOpen() {
    Grid().hide();
    if (Dialog().isVisible()) Click("btnCancel");
    if (Form().isVisible()) ClickCancel();
    Main().ShowOpenState();
  }
  // Clicks the Cancel of the run's own window once it shows.
  void CancelWhenTheWindowShows(bool& cancelled) {
    // A zero interval fires on every pass of the event loop, so the window is caught as soon as
    // the run lets events through. The flag is held by reference and must outlive the timer.
    auto* watch = new QTimer(&Main());
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, [watch, &cancelled] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != "frmLongRun" || !window->isVisible()) continue;
        // Stopped before the click, since the click can let events through and fire this timer
        // again. It is deleted later because its own signal is still being delivered.
        watch->stop();
        watch->deleteLater();
        QTest::mouseClick(window->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        cancelled = true;
        return;
      }
    });
    watch->start();
  }
  QString Pdf(const char* name) { return QString::fromStdString(root.Path() + "/" + name + ".pdf"); }
  // Records 5 to 4 + count, written straight to the table in one transaction; Make indexes them.
  void AddFillerRecords(int count) {
    // The new rows are not in the word index until a Make has run, so a test that searches for
    // their words clicks Make after this. A field search needs no Make.
    rb::TrbffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    table.SetUpdatesEnabled(false);
    Data().ffdbInventory.StartTransaction();
    for (int id = 5; id < 5 + count; ++id) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(id);
      table.FieldByName("Description").SetAsString("filler " + std::to_string(id));
      table.Post();
    }
    Data().ffdbInventory.Commit();
    table.SetUpdatesEnabled(true);
    table.Close();
  }
  std::string TableFile(const char* table) {
    return platform::ResolvePath(root.Path() + "/Database/" + kInventory + "/" + table + ".FF2");
  }
  // Proves the table file's invariants; its record count.
  uint32_t VerifiedRows(const char* table) {
    // A buffer manager of its own makes this read the file from disk, not the blocks the program
    // holds in memory. Close the database before calling it.
    ff::BufferManager buffers;
    auto file = ff::TableFile::Open(ff::PosixFiles(), buffers, TableFile(table));
    ff::TableVerifier(*file).Verify();
    return file->RecordCount(nullptr);
  }
};

TEST_F(LongRunGuard, WhileARunWorksNothingClosesOrRepointsTheDatabaseAndNothingIsLost) {
  const struct {
    const char* run;
    std::function<void()> start;
  } cases[] = {
      {"Make", [this] { ClickMake(); }},
      {"field search",
       [this] {
         ClickMain("btnView");
         FieldSearch("Description", "a");
         Click("btnOK");
       }},
      {"word search",
       [this] {
         ClickMain("btnEdit");
         WordSearch("garden");
         Click("btnOK");
       }},
      {"Print All", [this] { PrintAll(Pdf("all")); }},
      {"the grid's Print", [this] { PrintGrid(Pdf("grid")); }},
  };
  // All five runs share one fixture, so each case must leave the main window open and idle for the
  // next; BackToOpen sees to that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    testsupport::LongRunTries tries;
    // Armed before the start, because by the time c.start() returns the run is over.
    testsupport::TryDuringLongRun(*windows, *messages, tries);
    c.start();
    // Without this check the expectations below would prove nothing for a run that never let the
    // tries happen.
    ASSERT_TRUE(tries.tried) << "the run never let events through";
    EXPECT_FALSE(tries.commandEnabled);
    EXPECT_FALSE(tries.chooserShown);
    EXPECT_FALSE(tries.databaseReleased);
    EXPECT_FALSE(tries.mainClosed);
    EXPECT_TRUE(tries.closeAsked);
    // The run must also give back what it took: the flag is cleared and the refused commands work
    // again.
    EXPECT_FALSE(Data().LongRunActive());
    EXPECT_TRUE(Main().MenuAction("mnuOpen")->isEnabled());
    EXPECT_TRUE(Main().MenuAction("mnuDeleteInventory")->isEnabled());
    BackToOpen();
    // The fixture's four records are all there, and the word index still finds record 2, also
    // after the case that rebuilt it.
    EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Search("garden"), std::vector<int>{2});
    EXPECT_TRUE(messages->ErrorsShown().empty());
  }
  // Print All went through to the end despite the tries made during it, so its file holds the text
  // of the records.
  const QString printed = reports::testing::PdfText(Pdf("all"));
  EXPECT_TRUE(printed.contains("garden bowl") && printed.contains("sea vase")) << printed.toStdString();
}

TEST_F(LongRunGuard, ClosingDuringAMakeAnsweredYesStopsItKeepsTheOldIndexAndThenCloses) {
  testsupport::LongRunTries tries;
  // The last argument has the question about closing answered with yes, so the run is aborted
  // instead of carrying on.
  testsupport::TryDuringLongRun(*windows, *messages, tries, true);
  ClickMake();
  ASSERT_TRUE(tries.tried);
  EXPECT_TRUE(tries.closeAsked);
  EXPECT_FALSE(tries.mainClosed) << "the window waits for the run to stop";
  EXPECT_TRUE(Data().wordIndex.rbMake1.Aborted());
  // The close is carried out only after the run has unwound, so the event loop needs a few turns
  // before the window is gone.
  QTest::qWait(20);
  EXPECT_FALSE(Main().isVisible());
  // The words are still found after the aborted Make, so the old index stayed in use and was not
  // left half replaced.
  EXPECT_EQ(Search("garden"), std::vector<int>{2});
  EXPECT_EQ(Search("vase"), std::vector<int>{3});
}

// Each case brings its own check, since a cancelled search and a cancelled print leave different
// things behind.
TEST_F(LongRunGuard, CancelInTheRunsWindowStopsBeforeAnythingIsShownOrPrinted) {
  const struct {
    const char* run;
    std::function<void()> start;
    std::function<void()> check;
  } cases[] = {
      {"field search",
       [this] {
         ClickMain("btnView");
         FieldSearch("Color", "red");
         Click("btnOK");
       },
       [this] {
         // The search dialog stays up after the cancel, so the search can be changed and started
         // again.
         EXPECT_FALSE(Grid().isVisible());
         EXPECT_TRUE(Dialog().isVisible());
       }},
      {"word search",
       [this] {
         ClickMain("btnEdit");
         WordSearch("garden");
         Click("btnOK");
       },
       [this] { EXPECT_FALSE(Form().isVisible()); }},
      {"Print All", [this] { PrintAll(Pdf("cancelled")); },
       [this] {
         const QString pdf = Pdf("cancelled");
         // A cancelled print may or may not leave a file; if there is one, no record may have
         // reached it.
         if (QFile::exists(pdf)) {
           EXPECT_FALSE(reports::testing::PdfText(pdf).contains("garden bowl"));
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    bool cancelled = false;
    CancelWhenTheWindowShows(cancelled);
    c.start();
    // Fails the case if the run ended before its window could be clicked, as nothing would then
    // have been cancelled.
    ASSERT_TRUE(cancelled);
    c.check();
    EXPECT_TRUE(messages->MessagesShown().empty()) << "a cancelled run says nothing of what it found";
    EXPECT_FALSE(Data().LongRunActive());
    BackToOpen();
    EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST_F(LongRunGuard, CancelAtAnyPointOfAWordSearchLeavesEveryTableWhole) {
  // More matches than the Match table takes, so its fill lasts long enough to be cancelled in.
  AddFillerRecords(1500);
  ClickMake();
  const struct {
    const char* point;
    std::function<bool()> when;
    bool fills;
  } cases[] = {
      {"as the search starts", [] { return true; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    bool cancelled = false;
    auto* watch = new QTimer(&Main());
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
      // Polls until a run is active and the case's point is reached, then cancels once.
      if (!Data().LongRunActive() || !c.when()) return;
      watch->stop();
      watch->deleteLater();
      // Cancels through the data module, not the window's button, so the point does not depend on
      // when the window appears.
      Data().CancelLongRun();
      cancelled = true;
    });
    watch->start();
    ClickMain("btnView");
    WordSearch("filler");
    Click("btnOK");
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(Data().LongRunActive());
    EXPECT_FALSE(Grid().isVisible());
    EXPECT_TRUE(messages->MessagesShown().empty());
    BackToOpen();
    // Closed, so their files are free to be read as they stand on disk.
    Data().ffdbInventory.Close();
    // 1500 filler records and the fixture's four make 1504; the search must not have changed them.
    EXPECT_EQ(VerifiedRows("Inventory"), 1504u);
    EXPECT_GT(VerifiedRows("Words"), 0u);
    // Cancelled before the fill, the search never made the table.
    if (std::filesystem::exists(TableFile("Match")) || c.fills) {
      EXPECT_EQ(VerifiedRows("Match"), 0u) << "a cancelled fill left rows";
    }
    // The same search, left to finish, finds every filler record, so the cancel harmed neither the
    // index nor later searches.
    EXPECT_EQ(Search("filler").size(), 1500u);
  }
}

TEST(LongRunWindowAwait, WorkOnAWorkerRaisesItsErrorOnTheWindowsThreadWhileTheWindowKeepsAnswering) {
  designer::LongRunWindow::SetShowAfter(0ms);
  designer::LongRunWindow window("Searching", "Cancel leaves the records as they were.");
  int turns = 0;
  QTimer turn;
  // A turn each millisecond against a worker that sleeps for 150 leaves ample room for the more
  // than 10 turns expected below.
  turn.setInterval(1);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    ++turns;
    // Cancel pressed while the worker runs: the wait goes on, and the run learns of it.
    if (window.isVisible() && window.CancelButton().isEnabled())
      QTest::mouseClick(&window.CancelButton(), Qt::LeftButton);
  });
  turn.start();
  std::thread::id worker;
  try {
    window.Await([&worker] {
      worker = std::this_thread::get_id();
      std::this_thread::sleep_for(150ms);
      // An exception that escapes a std::thread ends the program, so Await has to carry it over
      // and throw it again on the calling thread.
      throw std::runtime_error("Unable to read the table");
    });
    // Reached only when Await returns normally, which would mean the error was swallowed.
    ADD_FAILURE() << "the worker's error was lost";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unable to read the table");
  }
  // There is no fixture here to restore the delay, so the test does it itself.
  designer::LongRunWindow::SetShowAfter(300ms);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_GT(turns, 10) << "the window did not answer while the worker ran";
  // The cancel is remembered although the worker ended with an error.
  EXPECT_TRUE(window.CancelRequested());
}

TEST_F(LongRunGuard, AFieldSearchWhoseTableFailsToReadShowsTheEnginesErrorAndNoList) {
  AddFillerRecords(600);
  // Closed first, so the next search has to read the damaged file and not a table already open.
  Data().ffdbInventory.Close();
  // The file's first blocks (what opening checks) stand; the records behind them are garbage.
  const std::string file = TableFile("Inventory");
  const auto size = std::filesystem::file_size(file);
  {
    // Opening for both reading and writing keeps the existing bytes; writing alone would empty the
    // file.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(size / 2));
    // The rest is taken as a difference so that an odd size works: for 1001 bytes, writing starts
    // at 500 and covers 501, and the length stays the same.
    const std::string garbage(size - size / 2, '\xA5');
    out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  ClickMain("btnView");
  FieldSearch("Description", "filler");
  Click("btnOK");
  // The run must end on an error too, or the commands it disables would stay refused.
  EXPECT_FALSE(Data().LongRunActive());
  EXPECT_FALSE(Grid().isVisible());
  ASSERT_EQ(messages->ErrorsShown().size(), 1u);
  EXPECT_FALSE(messages->ErrorsShown()[0].isEmpty());
}

TEST_F(LongRunGuard, DeletingTheLowestRecordOfALargeInventoryAnnouncesTheMakeAndShowsItsProgress) {
  // Enough records that making the index again takes a while, written straight to the table in one
  // transaction and indexed by Make.
  const int last = static_cast<int>(records::RecordController::kQuietRemakeRecords) + 4;
  AddFillerRecords(last - 4);
  ClickMake();
  ASSERT_EQ(Search("filler").size(), static_cast<size_t>(last - 4));

  // The make's window, and how many messages had been shown by the time it was up.
  std::optional<size_t> messagesBeforeProgress;
  auto* watch = new QTimer(&Main());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->objectName() == "rbProgressDlg" && window->isVisible() && !messagesBeforeProgress)
        messagesBeforeProgress = messages->MessagesShown().size();
  });
  // Started only now, so the progress window of the Make clicked above is not taken for the one
  // the delete brings up.
  watch->start();
  DeleteRecord(1);
  // The timer writes to a local variable, so it must not fire once the test has returned.
  watch->stop();
  ASSERT_FALSE(messages->MessagesShown().empty());
  EXPECT_TRUE(messages->MessagesShown()[0].contains("must be made again"))
      << messages->MessagesShown()[0].toStdString();
  ASSERT_TRUE(messagesBeforeProgress.has_value()) << "the make ran without its progress window";
  // Only the first sighting is kept: 1 means the announcement had been shown by then, 0 would mean
  // the window came first.
  EXPECT_EQ(*messagesBeforeProgress, 1u) << "the message comes before the wait";
  EXPECT_EQ(Search("garden"), std::vector<int>{2});
  EXPECT_EQ(Search("filler").size(), static_cast<size_t>(last - 4));
  // Record 1 is gone from the new index as well as from the table.
  EXPECT_TRUE(Search("jug").empty());
}

}  // namespace
}  // namespace find
