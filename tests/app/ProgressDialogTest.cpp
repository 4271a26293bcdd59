/*
 * Runs index builds over in-memory tables and checks what the progress window shows before, during
 * and after them. The fixture joins a fake text table and a fake words table into one make;
 * SetEngine ties the window to an engine, and Execute then reads records, writes words and fires
 * the callbacks the window listens to. Tests look at the form from inside those callbacks, because
 * Execute returns only when the run is over. Time comes from a field the tests set, so refresh
 * timing and elapsed time do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgressDialog.h"
#include "tests/wordindex/EngineHelpers.h"
#include "tests/wordindex/FakeTables.h"
#include "tests/wordindex/MakeRig.h"

namespace app {
namespace {

using rb::TEngineState;
using rb::TEngineStates;
using std::chrono::milliseconds;

class ProgressWindow : public ::testing::Test {
 protected:
  ProgressWindow() {
    // The window reads this field instead of real time, so elapsed time stands still until a test
    // assigns now.
    progress.SetClock([this] { return now; });
  }

  void Add(int id, const std::string& name) { inventory.AddRow({{"ID", std::to_string(id)}, {"Name", name}}); }

  // Runs before the window's own reading tick: k is the number of the record just read.
  void BeforeEachTick(std::function<void(int k)> step) {
    // Plain assignment: a second call replaces the earlier step instead of adding to it, which
    // lets a loop install a new step for each case.
    text.AfterProcess = [this, step = std::move(step)](rb::TrbTextDataSetLink&) { step(make.RecordCounter()); };
  }

  // Chains after the window's handler, as any later listener would.
  void AfterEachStateChange(std::function<void(TEngineStates oldState, TEngineStates newState)> step) {
    // The handler present at this moment is captured and called first, so SetEngine must come
    // before this helper; otherwise the window's handler would not be part of the chain.
    make.OnStateChange = [ours = make.OnStateChange, step = std::move(step)](rb::TrbEngine& engine,
                                                                             TEngineStates next) {
      // Read before the window's handler runs, while the engine still reports the state it is
      // leaving. The step then gets both states and sees a form that has already reacted to the
      // change.
      const TEngineStates old = engine.State();
      ours(engine, next);
      step(old, next);
    };
  }

  // Dereferences without a check, so the form must exist. The tests call it only from callbacks of
  // a run or after an engine has changed state.
  TrbProgressDlg& Form() { return *progress.Form(); }

  rbtest::FakeTextTable inventory{{{"ID", rb::TextFieldKind::tfValue}, {"Name", rb::TextFieldKind::tfString}}, "ID"};
  rbtest::FakeWordsTable words;
  // Built from the two tables above, so it has to stay below them: members are initialised in the
  // order they are declared.
  rbtest::MakeRig rig{inventory, words, {"Name"}};
  rb::TrbTextDataSetLink& text = rig.text;
  rb::TrbWordsDataSetLink& wordsLink = rig.wordsLink;
  rb::TrbCache& cache = rig.cache;
  rb::TrbMake& make = rig.make;
  milliseconds now{0};
  // Declared last so that it is destroyed first, while the make, the links and the clock field it
  // was connected to are still alive.
  TrbProgressDialog progress;
};

TEST_F(ProgressWindow, CaptionsFollowTheRunAndItEndsWithDone) {
  for (int id = 1; id <= 3; ++id) Add(id, "red car");
  // Without this the end of the run could hide the window, and the button checks after Execute
  // would have nothing visible to look at.
  progress.SetAutoClose(false);
  progress.SetEngine(&make);
  std::vector<QString> captions;
  std::vector<bool> shown;
  AfterEachStateChange([&](TEngineStates, TEngineStates) {
    // Adds a caption only when it differs from the last one, so state changes that keep the
    // caption do not lengthen the list. "Building" still appears twice because "Indexing ..."
    // comes between.
    if (captions.empty() || captions.back() != Form().Caption()) captions.push_back(Form().Caption());
    shown.push_back(Form().isVisible());
  });
  make.Execute();

  EXPECT_EQ(captions, (std::vector<QString>{"Building", "Indexing ...", "Building", "Done"}));
  // Comparing with an all-true vector of the same length makes a failure print the whole sequence,
  // which shows at which state change the window was hidden.
  EXPECT_EQ(shown, std::vector<bool>(shown.size(), true)) << "shown from the start of the run to its end";
  EXPECT_FALSE(Form().CancelButton().isVisible());
  EXPECT_TRUE(Form().CloseButton().isVisible());
  EXPECT_EQ(words.indexes.size(), 2u) << "the window does not disturb the run";

  Form().CloseButton().click();
  EXPECT_FALSE(Form().isVisible());

  // A second run shows the window afresh, with Cancel back.
  captions.clear();
  // The state hook is still attached and fills the cleared list again, so front() is the first
  // caption of this second run.
  make.Execute();
  EXPECT_EQ(captions.front(), "Building");
  EXPECT_TRUE(Form().isVisible());
}

TEST_F(ProgressWindow, AnEngineOtherThanAMakeIsAppending) {
  // This engine is not a make and processes no records; SetState alone fires the state change the
  // window reacts to.
  rbtest::RecordingEngine update;
  progress.SetAutoClose(false);
  progress.SetEngine(&update);
  update.SetState(TEngineStates{TEngineState::esUpdate});
  EXPECT_EQ(Form().Caption(), "Appending");
  EXPECT_TRUE(Form().isVisible());
  // An empty set of states is what the window takes as the end of the run.
  update.SetState(TEngineStates{});
  EXPECT_EQ(Form().Caption(), "Done");
}

TEST_F(ProgressWindow, AutoCloseDecidesWhatTheEndLeavesOnScreen) {
  // The two rows share one window and one make, so the second also shows that a form hidden by the
  // first run comes back for the next.
  struct Case {
    bool autoClose;
    bool visibleAtEnd;
  } cases[] = {{true, false}, {false, true}};
  Add(1, "red");
  progress.SetEngine(&make);
  for (const Case& c : cases) {
    progress.SetAutoClose(c.autoClose);
    make.Execute();
    EXPECT_EQ(Form().isVisible(), c.visibleAtEnd) << c.autoClose;
    EXPECT_EQ(Form().AutoCloseBox().isChecked(), c.autoClose);
    EXPECT_EQ(Form().AutoCloseAction().isChecked(), c.autoClose) << "menu item and check box agree";
  }
  // The user's choice in the pop-up menu is the one the next run obeys.
  Form().AutoCloseAction().trigger();
  // The loop ended with auto-close off, so a single trigger turns it on; the run below must then
  // hide the window.
  EXPECT_TRUE(progress.AutoClose());
  make.Execute();
  EXPECT_FALSE(Form().isVisible());
}

TEST_F(ProgressWindow, ReadingGaugeSpansTheRangeTheRunWillCover) {
  struct Case {
    const char* name;
    int counterLimit;
    int segmentSize;
    int firstSegment;
    int lastSegment;
    // With IDs 5 to 104 the gauge starts one below the first ID, at 4. Segments of 16 count from
    // there: segments 1 to 2 give a minimum of 4 + 1 * 16 = 20 and a maximum of 4 + 3 * 16 = 52. A
    // record limit of 3 counts records instead, from 0 to 3.
    int minimum, maximum, finalValue;
  } cases[] = {
      {"key range", 0, rb::TrbEngine::kUnsegmented, 0, 32767, 4, 104, 104},
      {"record limit", 3, rb::TrbEngine::kUnsegmented, 0, 32767, 0, 3, 3},
      {"first to last segment", 0, 16, 1, 2, 20, 52, 53},
      {"first segment to the end", 0, 16, 1, 32767, 20, 104, 104},
      {"segments of a million run on the key range", 0, 1000000, 0, 32767, 4, 104, 104},
  };
  // IDs start at 5 rather than 1 so that a gauge ignoring the lowest key would give different
  // numbers.
  for (int id = 5; id <= 104; ++id) Add(id, "w" + std::to_string(id % 7));
  progress.SetAutoClose(false);
  progress.SetEngine(&make);
  for (const Case& c : cases) {
    make.SetCounterLimit(c.counterLimit);
    make.SetSegmentSize(c.segmentSize);
    // The last segment is raised before the first is set, because the previous case may have left
    // it low. This way the first segment is never above the last between two calls.
    make.SetLastSegment(32767);
    make.SetFirstSegment(c.firstSegment);
    make.SetLastSegment(c.lastSegment);
    make.Execute();
    EXPECT_EQ(Form().ReadingGauge().minimum(), c.minimum) << c.name;
    EXPECT_EQ(Form().ReadingGauge().maximum(), c.maximum) << c.name;
    // The run stops on the first location past its last segment.
    EXPECT_EQ(Form().ReadingGauge().value(), std::min(c.finalValue, c.maximum)) << c.name;
  }
}

TEST_F(ProgressWindow, RefreshesAtMostOncePerInterval) {
  for (int id = 1; id <= 10; ++id) Add(id, "red");
  progress.SetAutoClose(false);
  progress.SetExpanded(true);
  progress.SetEngine(&make);
  std::vector<int> shownBefore;
  // Record k is read at k * 250 ms; what the window shows then is what its last refresh showed.
  BeforeEachTick([&](int k) {
    // The gauge is read before the clock moves, so entry k shows the refresh made at an earlier
    // record. Record 2 sees the 1 drawn at 250 ms, and record 3 still sees 1 because 500 ms was
    // too soon.
    shownBefore.push_back(Form().ReadingGauge().value());
    now = milliseconds(250 * k);
  });
  make.Execute();
  // Refreshed at 250 (first tick), 750, 1250, 1750 and 2250 ms: never within 500 ms of the last,
  // and again once 500 ms have passed.
  EXPECT_EQ(shownBefore, (std::vector<int>{0, 1, 1, 3, 3, 5, 5, 7, 7, 9}));
  // The clock stops at 10 * 250 = 2500 ms, which is shown as whole seconds.
  EXPECT_EQ(Form().ElapsedText(), "00:00:02") << "the end shows the final figures";
  // Record 10 comes only 250 ms after the refresh at 2250 ms, so its own tick draws nothing; the
  // value 10 has to come from the refresh at the end of the run.
  EXPECT_EQ(Form().ReadingGauge().value(), 10);
}

TEST_F(ProgressWindow, NoRefreshWhileMinimized) {
  for (int id = 1; id <= 5; ++id) Add(id, "red");
  progress.SetAutoClose(false);
  progress.SetEngine(&make);
  std::vector<int> shownBefore;
  BeforeEachTick([&](int k) {
    // Minimized before the window's first tick, so the gauge has never left 0. The ticks are 1000
    // ms apart, long enough for a refresh each time, which leaves the window state as the only
    // thing holding it back.
    if (k == 1) Form().setWindowState(Qt::WindowMinimized);
    shownBefore.push_back(Form().ReadingGauge().value());
    now = milliseconds(1000 * k);
  });
  make.Execute();
  EXPECT_EQ(shownBefore, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(ProgressWindow, FiguresShowWordsMemoryAndRowsWritten) {
  cache.SetMemoryLimit(0);
  // The omit word still takes a place in the cache, so the counts below show whether the window
  // leaves it out.
  make.SetOmitList({"the"});
  std::string many = "the";
  for (int n = 0; n < 120; ++n) many += " w" + std::to_string(n);
  Add(1, many);
  Add(2, "the red");
  Add(100000, "z");
  progress.SetAutoClose(false);
  progress.SetExpanded(true);
  progress.SetRefreshInterval(0);
  progress.SetEngine(&make);
  std::vector<QString> wordCounts;
  std::vector<QString> memory;
  BeforeEachTick([&](int k) {
    // 3 * 3600 + 62 = 10862 seconds, that is 3 hours, 1 minute and 2 seconds. The jump comes at
    // the last record, so the final figures must pick it up.
    if (k == 3) now = milliseconds((3 * 3600 + 62) * 1000);
    // Taken before the window handles record k, so each entry describes the cache after record k -
    // 1; the first is empty because nothing has been drawn yet.
    wordCounts.push_back(Form().WordCountText());
    memory.push_back(Form().MemoryText());
  });
  // A value the expected maximum cannot equal, so a run that never enters the writing state fails
  // the check.
  int writingMaximum = -1;
  AfterEachStateChange([&](TEngineStates old, TEngineStates next) {
    // True only on entry to the writing state, not on later changes made while it is still set.
    if (next.Has(TEngineState::esWriting) && !old.Has(TEngineState::esWriting))
      writingMaximum = Form().WritingGauge().maximum();
  });
  make.Execute();

  // Before record 2 the cache holds THE (an omit word) and the 120 words of record 1.
  ASSERT_EQ(wordCounts.size(), 3u);
  EXPECT_EQ(wordCounts[0], "");
  EXPECT_EQ(wordCounts[1], "120");
  EXPECT_EQ(wordCounts[2], "121");
  // 120 record sets of 100000 bits each pass a megabyte: shown in KB with a thousands separator.
  const QString separator = QLocale().groupSeparator();
  // 100000 bits are 12,500 bytes, and 120 such sets make 1,500,000 bytes or about 1,465 KB: a 1,
  // the separator and three digits. The separator is escaped because in some locales it is a dot,
  // which a pattern would match with any character.
  EXPECT_TRUE(QRegularExpression("^1" + QRegularExpression::escape(separator) + "\\d{3}$").match(memory[1]).hasMatch())
      << memory[1].toStdString();
  // remove() edits memory[1] in place, so this check must stay after the pattern match. Without
  // the separators both texts parse as numbers, and the peak may not be below an earlier reading.
  EXPECT_GE(Form().MaxMemText().remove(separator).toLongLong(), memory[1].remove(separator).toLongLong());
  // The words w0 to w119 plus "red" and "z" make 122; "the" is left out.
  EXPECT_EQ(writingMaximum, 122) << "cached words less omit words";
  // The words table ends up with one row more than the gauge counts.
  EXPECT_EQ(Form().WritingGauge().value(), static_cast<int>(words.rows.size()) - 1) << "every word row written";
  EXPECT_EQ(Form().ElapsedText(), "03:01:02");
}

TEST_F(ProgressWindow, WritingTotalOfAnEarlySegmentIsScaledByReadingDone) {
  make.SetSegmentSize(16);
  // id % 4 gives the same four words in every segment of 16 records, so each segment has 4 words
  // to write.
  for (int id = 1; id <= 64; ++id) Add(id, "w" + std::to_string(id % 4));
  progress.SetEngine(&make);
  std::vector<int> maxima;
  AfterEachStateChange([&](TEngineStates old, TEngineStates next) {
    // Runs once for each segment, 64 / 16 = 4 times. After the first, 4 rows for 16 of 64 records
    // scale to 16; at the halfway point, 8 rows for 32 records scale to 16 again.
    if (next.Has(TEngineState::esWriting) && !old.Has(TEngineState::esWriting))
      maxima.push_back(Form().WritingGauge().maximum());
  });
  make.Execute();
  // Four words a segment: a quarter read with 4 words to write foretells 16 rows, and so on.
  EXPECT_EQ(maxima, (std::vector<int>{16, 16, 16, 16}));
}

TEST_F(ProgressWindow, StoppingDuringARunAbortsTheMake) {
  struct Case {
    const char* name;
    std::function<void(TrbProgressDlg&)> stop;
  } cases[] = {
      {"Cancel", [](TrbProgressDlg& form) { form.CancelButton().click(); }},
      {"closing the window", [](TrbProgressDlg& form) { form.close(); }},
  };
  for (int id = 1; id <= 10; ++id) Add(id, "word" + std::to_string(id));
  progress.SetAutoClose(false);
  progress.SetEngine(&make);
  // Both cases use the same make, so the second also shows that an aborted make can be run again
  // and starts counting from the first record.
  for (const Case& c : cases) {
    BeforeEachTick([&](int k) {
      // The stop is asked for while record 3 of 10 is being handled, so a counter of 3 means that
      // no further record was read.
      if (k == 3) c.stop(Form());
    });
    make.Execute();
    EXPECT_TRUE(make.Aborted()) << c.name;
    EXPECT_EQ(make.RecordCounter(), 3) << c.name << ": stops after the current record";
    EXPECT_TRUE(words.indexes.empty()) << c.name << ": an aborted table gets no indexes";
    EXPECT_EQ(Form().Caption(), "Done") << c.name;
    // Holds for the second case too: closing the window during a run stops the make, yet the form
    // is on screen at the end.
    EXPECT_TRUE(Form().isVisible()) << c.name;
  }
}

TEST_F(ProgressWindow, CancelOnAStoppingRunOffersClose) {
  for (int id = 1; id <= 5; ++id) Add(id, "red");
  progress.SetEngine(&make);
  std::vector<std::pair<bool, bool>> buttons;  // Cancel, Close visible
  BeforeEachTick([&](int k) {
    // Both clicks happen inside the callback for record 2, before the make can act on the first
    // one.
    if (k != 2) return;
    Form().CancelButton().click();
    buttons.emplace_back(Form().CancelButton().isVisible(), Form().CloseButton().isVisible());
    // The first click only asks the run to stop and leaves Cancel in place; this second one, on a
    // run already stopping, swaps Cancel for Close.
    Form().CancelButton().click();
    buttons.emplace_back(Form().CancelButton().isVisible(), Form().CloseButton().isVisible());
  });
  make.Execute();
  EXPECT_EQ(buttons, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST_F(ProgressWindow, ExpandAndShrinkShowAndHideTheStatistics) {
  Add(1, "red");
  progress.SetAutoClose(false);
  progress.SetEngine(&make);
  make.Execute();
  TrbProgressDlg& form = Form();
  EXPECT_FALSE(progress.Expanded());
  EXPECT_FALSE(form.StatisticsPanel().isVisible());
  EXPECT_EQ(form.ExpandButton().text(), "Expand");

  // Each step starts from the state the previous one left, so their order matters: expand, shrink,
  // expand. The last leaves the panel open for the CanExpand check.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool expanded;
  } steps[] = {
      {"button", [&] { form.ExpandButton().click(); }, true},
      {"menu", [&] { form.ExpandAction().trigger(); }, false},
      {"double-click",
       [&] {
         // Sent straight to the form, so the double-click lands on the window itself and not on a
         // child widget.
         QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), form.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&form, &click);
       },
       true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(progress.Expanded(), step.expanded) << step.name;
    EXPECT_EQ(form.StatisticsPanel().isVisible(), step.expanded) << step.name;
    // The label names what the next click will do, so it is the opposite of the current state.
    const QString offer = step.expanded ? "Shrink" : "Expand";
    EXPECT_EQ(form.ExpandButton().text(), offer) << step.name;
    EXPECT_EQ(form.ExpandAction().text(), offer) << step.name;
  }

  progress.SetCanExpand(false);
  // Called directly because a click on a disabled button does nothing and would not reach the
  // check for CanExpand.
  form.ToggleExpanded();
  EXPECT_TRUE(progress.Expanded()) << "CanExpand off keeps the panel as it is";
  EXPECT_FALSE(form.ExpandButton().isEnabled());
}

TEST_F(ProgressWindow, HandlersAlreadyAssignedKeepWorkingBeforeAndAfterTheWindow) {
  Add(1, "red");
  Add(2, "blue");
  int stateChanges = 0;
  int recordsRead = 0;
  int rowsPosted = 0;
  // These three handlers are set before SetEngine, so the window has to call them along with its
  // own work.
  make.OnStateChange = [&](rb::TrbEngine&, TEngineStates) { ++stateChanges; };
  text.AfterProcess = [&](rb::TrbTextDataSetLink&) { ++recordsRead; };
  wordsLink.AfterPost = [&](rb::TrbWordsDataSetLink&) { ++rowsPosted; };
  {
    // A window of its own, destroyed at the end of this block, so the second run below takes place
    // after it is gone. The fixture's window is never attached in this test.
    TrbProgressDialog scoped;
    scoped.SetEngine(&make);
    make.Execute();
    ASSERT_NE(scoped.Form(), nullptr);
    EXPECT_EQ(scoped.Form()->WritingGauge().value(), 2) << "two words written";
  }
  EXPECT_EQ(recordsRead, 2);
  EXPECT_EQ(rowsPosted, 2);
  const int changesOfOneRun = stateChanges;
  // Without this, a listener that is never called would pass the doubling check below as 0 == 2 *
  // 0.
  EXPECT_GT(changesOfOneRun, 0);

  // With the window gone the run goes on and the earlier listeners still hear it.
  make.Execute();
  // Exactly twice the first count: a lost listener would give less, and one called twice for a
  // change would give more.
  EXPECT_EQ(stateChanges, 2 * changesOfOneRun);
  EXPECT_EQ(recordsRead, 4);
  EXPECT_EQ(rowsPosted, 4);
}

}  // namespace
}  // namespace app
