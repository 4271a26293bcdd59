/*
 * Drives the main window through its menu actions, buttons and state setters, with message boxes
 * replaced by scripted ones. A state setter decides which pages and buttons are enabled, and menu
 * commands and record buttons move the window between states. The window also owns the data
 * module, so some tests open a real database in a temporary folder and watch what the window
 * allows while it is in use. Answers, signal handlers and openers have to be in place before the
 * action that uses them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/QuilleryApplication.h"
#include "platform/DocumentOpener.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() {
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    options.programFolder = root.Path();
    options.screenDpi = 96;
    // The path is only named here and the file is not written, so help is missing unless a test
    // writes it.
    options.helpDocument = QString::fromStdString(root / "QuilrHelp.html");
    window = std::make_unique<TfrmMain>(options);
  }

  bool PageEnabled(int page) const { return window->nbMainMenu()->isTabEnabled(page); }
  // The button's own setting, whatever its page's.
  bool ButtonEnabled(const char* name) const {
    QPushButton* button = window->Button(name);
    // isEnabled() would report false for every button on a disabled page. Asking relative to the
    // parent leaves the page out, so a button switched on under a disabled page still reads as
    // enabled.
    return button->isEnabledTo(button->parentWidget());
  }

  // Members are destroyed in reverse order, so the window goes first, while the scripted messages
  // and the folder it uses still exist.
  testsupport::TempFolder root;
  platform::ScopedScriptedMessages messages;
  MainWindowOptions options;
  std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWindow, StartsClosedWithOnlyTheMenuUsable) {
  EXPECT_EQ(window->windowTitle(), "Pellworth Inventory");
  for (int page = 0; page < 3; ++page) EXPECT_FALSE(PageEnabled(page)) << page;
  EXPECT_EQ(window->nbMainMenu()->currentIndex(), TfrmMain::kPageOpen);
  EXPECT_TRUE(window->MenuAction("mnuOpen")->isEnabled());
}

TEST_F(MainWindow, EachStateEnablesItsPagesAndButtons) {
  struct Case {
    const char* name;
    // A pointer to the state's setter, so one loop can run every state against its row of expected
    // values.
    void (TfrmMain::*setter)();
    bool open, elements, maintenance, records, reports;
    int shown;
  } cases[] = {
      {"closed", &TfrmMain::ShowClosedState, false, false, false, false, false, TfrmMain::kPageOpen},
      {"adding", &TfrmMain::ShowAddingState, true, false, false, false, true, TfrmMain::kPageOpen},
      {"finding", &TfrmMain::ShowFindingState, true, false, false, false, false, TfrmMain::kPageOpen},
      {"open", &TfrmMain::ShowOpenState, true, false, true, true, true, TfrmMain::kPageOpen},
  };
  // The states follow one another on the same window, so a setter has to set all it is responsible
  // for: "adding" must switch on again the page that "closed" switched off.
  for (const Case& c : cases) {
    (window.get()->*c.setter)();
    EXPECT_EQ(PageEnabled(TfrmMain::kPageOpen), c.open) << c.name;
    EXPECT_EQ(PageEnabled(TfrmMain::kPageElements), c.elements) << c.name;
    EXPECT_EQ(PageEnabled(TfrmMain::kPageMaintenance), c.maintenance) << c.name;
    for (const char* b : {"btnAdd", "btnEdit", "btnDelete", "btnView"})
      EXPECT_EQ(ButtonEnabled(b), c.records) << c.name << b;
    EXPECT_EQ(ButtonEnabled("btnReports"), c.reports) << c.name;
    EXPECT_EQ(window->nbMainMenu()->currentIndex(), c.shown) << c.name;
  }
}

TEST_F(MainWindow, DesignStateLeavesTheRecordButtonsAsTheyWere) {
  // Coming from two states tests both values: the open state leaves the two buttons enabled, the
  // closed state leaves them disabled, and the design state must keep either.
  for (auto setter : {&TfrmMain::ShowOpenState, &TfrmMain::ShowClosedState}) {
    (window.get()->*setter)();
    bool records = ButtonEnabled("btnAdd");
    bool reports = ButtonEnabled("btnReports");
    window->ShowDesignState();
    EXPECT_FALSE(PageEnabled(TfrmMain::kPageOpen));
    EXPECT_TRUE(PageEnabled(TfrmMain::kPageElements));
    EXPECT_FALSE(PageEnabled(TfrmMain::kPageMaintenance));
    EXPECT_EQ(window->nbMainMenu()->currentIndex(), TfrmMain::kPageElements);
    EXPECT_EQ(ButtonEnabled("btnAdd"), records);
    EXPECT_EQ(ButtonEnabled("btnReports"), reports);
  }
}

TEST_F(MainWindow, OpenStateAsksTheDesignForListsAndPictures) {
  for (bool list : {false, true})
    for (bool picture : {false, true}) {
      // The facts are functions, asked when the open state is shown. The window is the same for
      // all four combinations, so an answer kept from an earlier round would fail here.
      window->SetDesignFacts([list] { return list; }, [picture] { return picture; });
      window->ShowOpenState();
      EXPECT_EQ(ButtonEnabled("btnEditDropdown"), list);
      EXPECT_EQ(ButtonEnabled("btnBulkLoad"), picture);
      EXPECT_TRUE(ButtonEnabled("btnMake"));
    }
}

TEST_F(MainWindow, IsAStrip793WideAndTallerOnLargeFontScreens) {
  struct Case {
    int dpi;
    int height;
  } cases[] = {{96, 120}, {120, 150}, {144, 120}, {72, 120}};
  // Of these screens only the one with 120 dpi gets the taller strip; 144 dpi has the same height
  // as 96.
  for (const Case& c : cases) {
    options.screenDpi = c.dpi;
    // Assigning the new window directly would build it while the old one still exists, so the old
    // one is destroyed first.
    window.reset();  // one main window at a time: the client objects are found by name
    window = std::make_unique<TfrmMain>(options);
    EXPECT_EQ(window->width(), 793) << c.dpi;
    EXPECT_EQ(window->height(), c.height) << c.dpi;
    EXPECT_EQ(window->pos(), QPoint(1, 1));
  }
}

TEST_F(MainWindow, ButtonsStandInOrderWithTheirHints) {
  struct Case {
    const char* name;
    const char* caption;
    const char* hint;
  } cases[] = {
      {"btnAdd", "Add", "Add records to the current  Inventory"},
      {"btnEdit", "Edit", "Change existing records in the current Inventory"},
      {"btnView", "View", ""},
      {"btnDropdown", "Dropdown List", "Field for selection lists"},
      {"btnMoney", "Money", "Field for value of Items"},
      {"btnDeleteElement", "Delete", "Delete the selected element"},
      {"btnBulkLoad", "Bulk Load Images", ""},
      {"btnMake", "Make", "Rebuild Words Search Table"},
  };
  for (const Case& c : cases) {
    QPushButton* button = window->Button(c.name);
    // Stops here on an unknown name, since the next lines use the pointer.
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->text(), c.caption);
    EXPECT_EQ(button->toolTip(), c.hint);
  }
  window->resize(793, 120);
  // The buttons compared below stand on the elements page, so that page must be current and the
  // window shown before their positions mean anything.
  window->ShowDesignState();
  window->show();
  // Positions are mapped to the window, so they can be compared whatever widget each button sits
  // in.
  auto x = [&](const char* name) { return window->Button(name)->mapTo(window.get(), QPoint(0, 0)).x(); };
  EXPECT_LT(x("btnText"), x("btnDropdown"));
  EXPECT_LT(x("btnDropdown"), x("btnMemo"));
  EXPECT_LT(x("btnTime"), x("btnDeleteElement"));
  window->hide();
}

TEST_F(MainWindow, CreatingADesignChangesTheCaptionAndState) {
  bool blankAsked = false;
  // Connected before the trigger, as the signal is sent while the action runs.
  QObject::connect(window.get(), &TfrmMain::BlankDesignRequested, [&] { blankAsked = true; });
  window->MenuAction("mnuCreateBlank")->trigger();
  EXPECT_EQ(window->windowTitle(), "Create an Inventory");
  EXPECT_TRUE(PageEnabled(TfrmMain::kPageElements));
  EXPECT_TRUE(blankAsked);
  window->MenuAction("mnuCreateTemplate")->trigger();
  EXPECT_EQ(window->windowTitle(), "Create an Inventory from a Template");
}

TEST_F(MainWindow, DeleteInventoryReleasesTheDatabaseBeforeTheChooserShows) {
  ASSERT_TRUE(window->ConnectInventoryFolder(root / "Database"));
  // Opened so that there is something to release; a closed database would pass the check below
  // without any work.
  window->Data().ffdbInventory.Open();
  bool releasedFirst = false;
  // The state is read at the moment the chooser is asked for. Reading it after the trigger would
  // not show which came first.
  QObject::connect(window.get(), &TfrmMain::InventoryChooserRequested, [&](bool deleteMode) {
    releasedFirst = deleteMode && !window->Data().ffdbInventory.Active() && !window->Data().ffsInventory.Active();
  });
  window->MenuAction("mnuDeleteInventory")->trigger();
  EXPECT_TRUE(releasedFirst);
}

TEST_F(MainWindow, ALongRunDisablesWhatWouldCloseItsDatabaseUntilItEnds) {
  ASSERT_TRUE(window->ConnectInventoryFolder(root / "Database"));
  inventory::InventoryDatabase& data = window->Data();
  data.rbfftCurInventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0}, {"Name", ff::ftString, 40, false, 0}};
  data.rbfftCurInventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
  data.rbfftCurInventory.CreateTable();
  data.rbfftCurInventory.Open();
  // With updates off, the posts leave the word index alone, and indexing both records is left to
  // the make below.
  data.rbfftCurInventory.SetUpdatesEnabled(false);
  for (const char* name : {"red car", "blue boat"}) {
    data.rbfftCurInventory.Append();
    data.rbfftCurInventory.FieldByName("Name").SetAsString(name);
    data.rbfftCurInventory.Post();
  }
  data.rbfftCurInventory.SetUpdatesEnabled(true);
  window->ShowOpenState();
  const char* commands[] = {"mnuOpen", "mnuCreateBlank",     "mnuCreateTemplate",
                            "mnuExit", "mnuDeleteInventory", "mnuDeleteTemplate"};
  int checks = 0;
  // Midway through the make, as a person clicking while the progress window runs would.
  data.wordIndex.rbMake1.OnAcceptWord = [&](rb::TrbEngine&, const std::string&) {
    // The count goes from 0 to 1 on the first word, which runs the checks; later words return at
    // once, so the question is asked only once.
    if (checks++ > 0) return true;
    for (const char* name : commands) EXPECT_FALSE(window->MenuAction(name)->isEnabled()) << name;
    EXPECT_FALSE(window->nbMainMenu()->isEnabled());
    // The answer no must be waiting before close() is called, because closing asks during a run.
    messages->QueueAnswer(false);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(messages->QuestionsAsked().size(), 1u) << "closing asks first";
    // Triggering a disabled action does nothing, so the database is still open afterwards.
    window->MenuAction("mnuDeleteInventory")->trigger();
    EXPECT_TRUE(data.ffdbInventory.Active());
    // A second make inside the first is refused with an exception; the outer one goes on.
    EXPECT_THROW(data.MakeWordIndex({"Name"}), std::logic_error);
    return true;
  };
  data.MakeWordIndex({"Name"});
  // The handler refers to local variables of this test, so it is removed before they go.
  data.wordIndex.rbMake1.OnAcceptWord = nullptr;
  // Shows that the handler was called; otherwise none of its checks would have run.
  EXPECT_GT(checks, 0);
  for (const char* name : commands) EXPECT_TRUE(window->MenuAction(name)->isEnabled()) << name;
  EXPECT_TRUE(window->nbMainMenu()->isEnabled());
  EXPECT_TRUE(ButtonEnabled("btnAdd"));
  data.wordIndex.rbSearch1.SetSearchFor("boat");
  data.wordIndex.rbSearch1.Execute();
  // "blue boat" was posted second and has ID 2. Finding it shows that the make finished properly
  // despite the interruptions.
  EXPECT_EQ(data.wordIndex.rbSearch1.MatchingLocations(), std::vector<int>{2});
}

TEST_F(MainWindow, MissingHelpShowsTheNineLineMessageAndGoesOn) {
  window->MenuAction("mnuUserGuide")->trigger();
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  const QString& text = messages->MessagesShown()[0];
  EXPECT_TRUE(text.startsWith("Quillery Help could not start.\nMicrosoft Internet Exployer must be installed\n"));
  EXPECT_TRUE(text.endsWith("Quillery Help may also be started from\nStart Menu and the Quillery folder.\n"));
  // The last line ends with a newline too, so nine newlines are nine lines.
  EXPECT_EQ(text.count('\n'), 9);
  EXPECT_TRUE(window->MenuAction("mnuOpen")->isEnabled());
}

TEST_F(MainWindow, PresentHelpIsOpenedWithoutAMessage) {
  root.Write("QuilrHelp.html", "<html></html>");
  QString opened;
  // Stands in for the system's opener, so no browser starts. Returning true reports success, which
  // is why no message is expected.
  platform::SetDocumentOpenerForTests([&](const QString& path) {
    opened = path;
    return true;
  });
  window->ShowHelp();
  // The opener is set for the whole process and refers to a local variable, so it is cleared
  // before the test ends.
  platform::SetDocumentOpenerForTests(nullptr);
  EXPECT_EQ(opened, QString::fromStdString(root / "QuilrHelp.html"));
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(MainWindow, RecordButtonsMoveToTheirStates) {
  window->ShowOpenState();
  window->Button("btnAdd")->click();
  // Add leads to the adding state, where reports stay available; View leads to the finding state,
  // where they do not.
  EXPECT_FALSE(ButtonEnabled("btnAdd"));
  EXPECT_TRUE(ButtonEnabled("btnReports"));
  window->ShowOpenState();
  window->Button("btnView")->click();
  EXPECT_FALSE(ButtonEnabled("btnReports"));
}

TEST(ErrorDisplay, AnEscapingErrorIsShownAndTheProgramGoesOn) {
  platform::ScopedScriptedMessages messages;
  EXPECT_FALSE(RunShowingErrors([]() -> bool { throw std::runtime_error("disk on fire"); }));
  // An int carries no text, unlike a std::exception, so the error is still shown, but with an
  // empty message.
  EXPECT_FALSE(RunShowingErrors([]() -> bool { throw 7; }));
  EXPECT_TRUE(RunShowingErrors([] { return true; }));
  // Two of the three calls threw; the one that returned normally adds no error and passes its own
  // result through.
  ASSERT_EQ(messages->ErrorsShown().size(), 2u);
  EXPECT_EQ(messages->ErrorsShown()[0], "disk on fire");
  EXPECT_EQ(messages->ErrorsShown()[1], "");
}

}  // namespace
}  // namespace app
