// Bulk load from the main window's "Bulk Load Images": each chosen photo becomes a new record
// with its picture, the note in its note element, and the count running in the message window.
#include <QProgressBar>
#include <QTimer>

#include "platform/PendingEvents.h"
#include "records/BulkLoadNote.h"
#include "records/MyMessage.h"
#include "tests/records/PictureFixture.h"
#include "tests/support/LongRunTries.h"

namespace records::testing {
namespace {

// Runs the load through the real windows. The click on the main window's button does not return
// until the load is over, so whatever a person would do meanwhile is prepared beforehand: the
// chosen files are queued, a timer answers the note window, and the pending-events handler watches
// the count and may press Cancel.
class BulkLoadTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    // Long work lets the windows catch up; here that is where the count is watched.
    platform::SetPendingEventsHandler([this] {
      TfrmMyMessage& message = windows->frmMyMessage();
      if (message.isVisible() && message.lblCount.isVisible()) {
        const QString count = message.lblCount.text();
        // The handler can run several times while one file is being added, so a count is stored
        // when it differs from the last one. Three files give 1, 2, 3 however often it is called.
        if (!count.isEmpty() && (counts.empty() || counts.back() != count)) counts.push_back(count);
        if (!cancelAt.isEmpty() && count == cancelAt) QTest::mouseClick(&message.btnCancel, Qt::LeftButton);
      }
      // Lets Qt deliver waiting events, timers among them, while the load is still running.
      QCoreApplication::processEvents();
    });
  }
  // The handler captures this fixture, so it must be gone before the fixture is.
  void TearDown() override { platform::SetPendingEventsHandler(nullptr); }

  // The note window, once it is up, answers with the note typed and OK, or with Cancel.
  void AnswerNote(const QString& note, bool ok = true) {
    // With the note window as parent, a timer that never gets to answer is deleted along with that
    // window.
    auto* watch = new QTimer(windows.get() ? &windows->frmBulkLoadNote() : nullptr);
    watch->setInterval(10);
    // The window opens later, from within the click on the main window, so the timer looks for it
    // every 10 ms.
    QObject::connect(watch, &QTimer::timeout, [this, watch, note, ok] {
      TfrmBulkLoadNote& window = windows->frmBulkLoadNote();
      if (!window.isVisible()) return;
      // Stopped before any typing, so that events handled during the answer cannot start a second
      // one. The timer is inside its own signal here, hence deleteLater and not delete.
      watch->stop();
      watch->deleteLater();
      // Read before the button is clicked, because the click closes the window. An empty string
      // stands for a hidden label.
      valuesShown = window.lblValues.isVisible() ? window.lblValues.text() : QString();
      QTest::keyClicks(&window.sfNote, note);
      QTest::mouseClick(ok ? &window.btnOK : &window.btnCancel, Qt::LeftButton);
    });
    watch->start();
  }
  // The file answer and the timer must both be in place before the click, which blocks until the
  // load has ended.
  void BulkLoad(const std::vector<std::string>& files, const QString& note = {}, bool ok = true) {
    QStringList paths;
    for (const std::string& file : files) paths << QString::fromStdString(file);
    messages->QueueFiles(paths);
    AnswerNote(note, ok);
    ClickMain("btnBulkLoad");
  }

  QString Column(int id, const char* column) {
    ff::TffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    table.SetKey();
    table.FieldByName("ID").SetAsInteger(id);
    const QString value = table.GotoKey() ? QString::fromStdString(table.FieldByName(column).AsString()) : "<none>";
    table.Close();
    return value;
  }

  // The element of that name, not its label.
  QWidget& Editable(const char* name) {
    for (const auto& element : Form().ElementList())
      if (element->ElementName() == name && element->Kind() != ekLabel) return element->Widget();
    // Throwing makes a misspelt name fail the test at once, where a reference could not stand for
    // nothing.
    throw std::runtime_error(std::string("no element ") + name);
  }

  // Counts in the order seen, without repeats in a row; they are not cleared between two loads in
  // one test.
  std::vector<QString> counts;
  // The count at which Cancel is pressed; while empty, the load is left alone.
  QString cancelAt;
  // The values the note window said every new record gets.
  QString valuesShown;
};

TEST_F(BulkLoadTest, ThreeFilesIntoAnEmptyInventoryBecomeRecordsOneTwoThree) {
  ASSERT_TRUE(MainButtonEnabled("btnBulkLoad"));
  // The form's values go into every record.
  Type(Description(), "Harbour photos");
  // The files become records in the order given, each with its picture as number 1, which gives
  // 1_1.jpg to 3_1.jpg.
  BulkLoad({Photo("a.jpg"), Photo("b.jpg"), Photo("c.jpg")}, "Summer");
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(ImageFiles(), (std::vector<std::string>{"1_1.jpg", "2_1.jpg", "3_1.jpg"}));
  EXPECT_EQ(counts, (std::vector<QString>{"1", "2", "3"}));
  EXPECT_EQ(Column(2, "Notes"), "b.jpg\r\nSummer");
  EXPECT_EQ(Column(3, "Description"), "Harbour photos");
  // The index was made for the empty inventory, and every record's words are in it.
  EXPECT_EQ(Search("summer"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Search("harbour"), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(windows->frmMyMessage().isVisible());
  // Inside a hidden window isVisible would be false for any label. isVisibleTo asks whether the
  // label would show if the window did, so it proves that the label itself was hidden again.
  EXPECT_FALSE(windows->frmMyMessage().lblCount.isVisibleTo(&windows->frmMyMessage()));
  EXPECT_EQ(windows->frmMyMessage().lblMessage.text(), "Bulk Load Processing, Please Wait.");
  EXPECT_EQ(windows->frmMyMessage().pbProgress.maximum(), 3);
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"3 pictures were added as new records."});
  EXPECT_TRUE(messages->ErrorsShown().empty()) << messages->ErrorsShown().front().toStdString();
  EXPECT_EQ(messages->Unanswered(), 0);
}

TEST_F(BulkLoadTest, TheNoteGoesToTheFirstMemoElseTheFirstTextAndTheFileDateToTheLastDate) {
  const std::string photo = Photo("pier.jpg");
  // 400 days back, so the file's date cannot be mistaken for today's.
  const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  std::filesystem::last_write_time(photo, stamp);
  // Read back through Qt as a local date, which avoids converting the file clock's time by hand.
  const QDate fileDate = QFileInfo(QString::fromStdString(photo)).lastModified().date();

  // Each design leaves the note a different place: the first of two memos, the first text when
  // there is no memo (the quantity before it is passed over), or none. The untouched column would
  // show a note or a date that went to the wrong element.
  const struct {
    const char* name;
    inventory::DesignModel design;
    const char* noteColumn;  // "" when nothing takes the note
    const char* untouched;   // a column that keeps what was typed
  } cases[] = {
      {"TwoMemos",
       testsupport::DesignBuilder()
           .Add(ekText, "Title", 30, 16, 16, 200, 21)
           .Add(ekMemo, "Story", 0, 16, 62, 200, 60)
           .Add(ekMemo, "Remarks", 0, 16, 150, 200, 60)
           .Add(ekDate, "Taken", 0, 240, 16, 104, 24)
           .Add(ekPicture, "Photo", 0, 240, 62, 174, 116)
           .Finish(420, 320),
       "Story", "Remarks"},
      {"NoMemo",
       testsupport::DesignBuilder()
           .Add(ekQuantity, "Count", 5, 16, 16, 50, 21)
           .Add(ekText, "Title", 30, 16, 62, 200, 21)
           .Add(ekText, "Place", 30, 16, 108, 200, 21)
           .Add(ekDate, "Taken", 0, 240, 16, 104, 24)
           .Add(ekPicture, "Photo", 0, 240, 62, 174, 116)
           .Finish(420, 320),
       "Title", "Place"},
      {"Neither",
       testsupport::DesignBuilder()
           .Add(ekDate, "Bought", 0, 16, 16, 104, 24)
           .Add(ekDate, "Taken", 0, 16, 62, 104, 24)
           .Add(ekPicture, "Photo", 0, 240, 62, 174, 116)
           .Finish(420, 320),
       "", "Bought"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // OpenInventory gets a copy because the table of cases is const.
    OpenInventory(inventory::DesignModel(c.design), c.name);
    // Bought is a date element and is set as a date; the other untouched columns take typed text.
    if (std::string(c.untouched) == "Bought")
      Find<TInventoryDateField>("Bought").SetDate(QDate(2001, 2, 3));
    else
      Type(Editable(c.untouched), "kept");
    BulkLoad({photo}, "Summer");
    ASSERT_EQ(RecordIDs(), std::vector<int>{1});
    if (*c.noteColumn) {
      EXPECT_EQ(Column(1, c.noteColumn), "pier.jpg\r\nSummer");
    }
    if (std::string(c.untouched) == "Bought") {
      EXPECT_EQ(Find<TInventoryDateField>("Bought").Date(), QDate(2001, 2, 3));
    } else {
      EXPECT_EQ(Column(1, c.untouched), "kept");
    }
    EXPECT_EQ(Find<TInventoryDateField>("Taken").Date(), fileDate);
    EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"1 picture was added as a new record."});
    // Each round expects exactly one message, so those of the round before must go.
    messages->Clear();
  }
}

TEST_F(BulkLoadTest, TheNoteWindowShowsTheValuesEveryNewRecordGets) {
  const std::vector<std::string> photos = {Photo("a.jpg"), Photo("b.jpg")};
  // Nothing has been typed yet, so the list names just the two fields the load fills itself and
  // says the rest stay empty.
  BulkLoad(photos);
  EXPECT_EQ(valuesShown,
            "Purchase Date: the picture file's date\n"
            "Notes: the picture's file name and the note\n"
            "Every other field is left empty.");
  // What the hidden form holds, as a person typed it before.
  Type(Description(), "Harbour photos");
  Type(Price(), "12.50");
  Colour().setFocus();
  Colour().setEditText("Red");
  BulkLoad(photos);
  EXPECT_EQ(valuesShown,
            "Description: Harbour photos\n"
            "Price: 12.50\n"
            "Purchase Date: the picture file's date\n"
            "Colour: Red\n"
            "Notes: the picture's file name and the note");
  // The first load made records 1 and 2, the second 3 and 4, so record 4 carries the values typed
  // in between.
  EXPECT_EQ(Column(4, "Description"), "Harbour photos");
  EXPECT_EQ(Column(4, "Colour"), "Red");
}

TEST_F(BulkLoadTest, ACancelledNoteIsAnEmptyNoteAndTheLoadGoesOn) {
  // The text is typed before Cancel is clicked, so its absence shows that Cancel discards it. The
  // file name and line break are written all the same.
  BulkLoad({Photo("a.jpg")}, "never seen", false);
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_EQ(Column(1, "Notes"), "a.jpg\r\n");
}

TEST_F(BulkLoadTest, NoFilesNoLoad) {
  // No value stands for a cancelled file dialog, the empty list below for one accepted without
  // files; each has its own message. No timer is set to answer a note window, as none may open.
  messages->QueueFiles(std::nullopt);
  ClickMain("btnBulkLoad");
  messages->QueueFiles(QStringList());
  ClickMain("btnBulkLoad");
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"Error in Bulk Load, No pictures added.", "No files were selected for Bulk Load."}));
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_FALSE(windows->frmBulkLoadNote().isVisible());
}

TEST_F(BulkLoadTest, CancelStopsAfterTheFileBeingAddedAndKeepsWhatWasAdded) {
  // Cancel is pressed while the count shows 2. The second file is still finished, and the third
  // and fourth are not begun.
  cancelAt = "2";
  BulkLoad({Photo("a.jpg"), Photo("b.jpg"), Photo("c.jpg"), Photo("d.jpg")});
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
  EXPECT_EQ(messages->MessagesShown(),
            std::vector<QString>{"Bulk load cancelled: 2 of 4 pictures were added as new records."});
  EXPECT_FALSE(windows->frmMyMessage().isVisible());
}

TEST_F(BulkLoadTest, AFileThatCannotBeAddedStopsTheLoadAndKeepsTheRecordsBefore) {
  // This record takes ID 1 and has no picture, so the load starts at 2 and the picture keys hold
  // {2, 1} alone.
  AddRecord("Already here");
  ClickCancel();
  // The second file does not exist. Its record must not remain, and c.jpg is not tried after the
  // failure.
  BulkLoad({Photo("a.jpg"), root / "photos/gone.jpg", Photo("c.jpg")});
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ImagesKeys(), (std::vector<std::pair<int, int>>{{2, 1}}));
  ASSERT_EQ(messages->MessagesShown().size(), 3u);
  EXPECT_TRUE(messages->MessagesShown()[0].startsWith("Cannot open file"));
  EXPECT_EQ(messages->MessagesShown()[1], "Error Adding Image, All selected were not added.");
  EXPECT_EQ(messages->MessagesShown()[2], "Bulk load stopped: 1 of 3 pictures was added as a new record.");
}

TEST_F(BulkLoadTest, PicturesThatCannotBeDecodedAreLoadedWithAWhiteThumbnail) {
  // Content that is no picture does not stop the load, unlike the missing file above; it is copied
  // under its own type as 1_1.png.
  BulkLoad({File("notes.png", "not really a png"), Photo("b.jpg")});
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(ImageFiles(), (std::vector<std::string>{"1_1.png", "2_1.jpg"}));
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"2 pictures were added as new records."});
}

TEST_F(BulkLoadTest, WhileALoadRunsNothingClosesTheDatabaseAndClosingStopsItKeepingWhatWasLoaded) {
  // True while the count shows the first file, so the attempts fall in the middle of a load with
  // files still to come.
  const auto loading = [this] { return windows->frmMyMessage().lblCount.text() == "1"; };
  const std::vector<std::string> photos = {Photo("a.jpg"), Photo("b.jpg"), Photo("c.jpg"), Photo("d.jpg")};
  {
    testsupport::LongRunTries tries;
    // The false answers No to the question about closing, so the load goes on and all four photos
    // become records.
    testsupport::TryDuringLongRun(*windows, *messages, tries, false, loading);
    BulkLoad(photos);
    ASSERT_TRUE(tries.tried);
    EXPECT_FALSE(tries.commandEnabled);
    EXPECT_FALSE(tries.chooserShown);
    EXPECT_FALSE(tries.databaseReleased);
    EXPECT_FALSE(tries.mainClosed);
    EXPECT_TRUE(tries.closeAsked);
    EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3, 4}));
  }
  // Yes: the load stops after the file being added, what it added stays, and the program closes.
  testsupport::LongRunTries tries;
  testsupport::TryDuringLongRun(*windows, *messages, tries, true, loading);
  BulkLoad(photos);
  ASSERT_TRUE(tries.tried);
  // Four records from the first run and one from the second: Yes came during its first file, which
  // was still completed.
  EXPECT_EQ(RecordIDs(), (std::vector<int>{1, 2, 3, 4, 5}));
  // Gives the event loop a moment to carry out the close before the window is checked.
  QTest::qWait(20);
  EXPECT_FALSE(Main().isVisible());
}

}  // namespace
}  // namespace records::testing
