/*
 * Shows one engine run at a time, from the state change that enters a make or update to the one
 * that leaves it. Starting a run records the engine, its reading range and the start time; ticks
 * then redraw the figures at a limited rate and let events through. The engine pointer marks a
 * live run: it decides whether Cancel and closing stop the engine or merely deal with the window,
 * so it must be cleared before the window closes itself.
 */
#include "app/ProgressDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "designer/LongRun.h"
#include "wordindex/TrbEngine.h"
#include "wordindex/TrbMake.h"

namespace app {
namespace {

using rb::TEngineState;

const QString kBuilding = QStringLiteral("Building");
const QString kAppending = QStringLiteral("Appending");
const QString kIndexing = QStringLiteral("Indexing ...");
const QString kDone = QStringLiteral("Done");

bool InRun(rb::TEngineStates states) { return states.Has(TEngineState::esMake) || states.Has(TEngineState::esUpdate); }

// True only on the change that sets the flag. Swapping the first two arguments tests for leaving a
// state instead.
bool Entered(rb::TEngineStates before, rb::TEngineStates after, TEngineState state) {
  return after.Has(state) && !before.Has(state);
}

// Hours keep counting past a day rather than wrapping to 00.
QString FormatElapsed(std::chrono::milliseconds elapsed) {
  // 90,061,000 ms is 90,061 seconds and gives 25:01:01; a negative time gives 00:00:00.
  const long long seconds = std::max<long long>(0, elapsed.count() / 1000);
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QChar('0'))
      .arg(seconds / 60 % 60, 2, 10, QChar('0'))
      .arg(seconds % 60, 2, 10, QChar('0'));
}

// Whole numbers with the locale's thousands separator, even where the locale leaves it out.
QString FormatThousands(int64_t value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(static_cast<qlonglong>(value));
}

// With a maximum of 100, a value of 130 raises the maximum to 130 and shows a full gauge.
void SetGauge(QProgressBar& gauge, int value) {
  // A value outside the range would be dropped; an estimate that fell short grows instead.
  if (value > gauge.maximum()) gauge.setMaximum(value);
  gauge.setValue(std::max(value, gauge.minimum()));
}

}  // namespace

// The starting point of this clock is arbitrary, so only differences between two readings mean
// anything.
ProgressClock SteadyProgressClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  };
}

TrbProgressDlg::TrbProgressDlg(QWidget* screenOwner) : QDialog(nullptr), screenOwner_(screenOwner) {
  setObjectName("rbProgressDlg");
  setWindowTitle(kBuilding);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
  // While the make runs nothing else may be clicked: it lets pending events through for Cancel.
  designer::LongRun::HoldsTheProgram(*this);
  BuildControls();
  // These setters write to the widgets, so they must follow BuildControls. SetExpanded also gives
  // the expand button and menu item their first text.
  SetAutoClose(kAutoCloseDefault);
  SetExpanded(kExpandedDefault);
}

void TrbProgressDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  readingGauge_ = new QProgressBar(this);
  readingGauge_->setObjectName("pbReading");
  writingGauge_ = new QProgressBar(this);
  writingGauge_->setObjectName("pbWriting");
  auto* gauges = new QFormLayout;
  gauges->addRow(tr("Reading"), readingGauge_);
  gauges->addRow(tr("Writing"), writingGauge_);
  layout->addLayout(gauges);

  statistics_ = new QWidget(this);
  statistics_->setObjectName("pnlStatistics");
  auto* figures = new QFormLayout(statistics_);
  figures->setContentsMargins(0, 0, 0, 0);
  elapsed_ = AddFigure(*figures, "Elapsed Time");
  memory_ = AddFigure(*figures, "Memory (kb)");
  maxMemory_ = AddFigure(*figures, "Max Mem (kb)");
  wordCount_ = AddFigure(*figures, "Word Count");
  layout->addWidget(statistics_);

  auto* buttons = new QHBoxLayout;
  autoCloseBox_ = new QCheckBox("Auto Close", this);
  expandButton_ = new QPushButton(this);
  cancelButton_ = new QPushButton("Cancel", this);
  closeButton_ = new QPushButton("Close", this);
  // Close and Cancel take turns: Cancel shows during a run, Close once there is nothing left to
  // stop.
  closeButton_->hide();
  buttons->addWidget(autoCloseBox_);
  buttons->addStretch();
  buttons->addWidget(expandButton_);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(closeButton_);
  layout->addLayout(buttons);

  popupMenu_ = new QMenu(this);
  autoCloseAction_ = popupMenu_->addAction("Auto Close");
  autoCloseAction_->setCheckable(true);
  expandAction_ = popupMenu_->addAction(QString());

  // The check box and the menu item are two views of one setting.
  connect(autoCloseBox_, &QCheckBox::toggled, autoCloseAction_, &QAction::setChecked);
  // The two connections do not loop, because toggled is emitted only when the checked state really
  // changes.
  connect(autoCloseAction_, &QAction::toggled, autoCloseBox_, &QCheckBox::setChecked);
  connect(expandButton_, &QPushButton::clicked, this, &TrbProgressDlg::ToggleExpanded);
  connect(expandAction_, &QAction::triggered, this, &TrbProgressDlg::ToggleExpanded);
  connect(cancelButton_, &QPushButton::clicked, this, &TrbProgressDlg::Cancel);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
}

QLabel* TrbProgressDlg::AddFigure(QFormLayout& layout, const QString& caption) {
  auto* value = new QLabel(statistics_);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Reserves room for nine digits with separators, so the panel keeps its width as the figures
  // grow.
  value->setMinimumWidth(fontMetrics().horizontalAdvance("000,000,000"));
  layout.addRow(caption, value);
  return value;
}

bool TrbProgressDlg::AutoClose() const { return autoCloseBox_->isChecked(); }

// The check box stores the setting; the menu item follows through its toggled signal.
void TrbProgressDlg::SetAutoClose(bool on) { autoCloseBox_->setChecked(on); }

// Blocks only the user's switching. The panel stays as it is, and SetExpanded still works from
// code.
void TrbProgressDlg::SetCanExpand(bool on) {
  canExpand_ = on;
  expandButton_->setEnabled(on);
  expandAction_->setEnabled(on);
}

// The button and menu item name the opposite of the present state, and the window is resized to
// fit the panel's appearance or absence.
void TrbProgressDlg::SetExpanded(bool on) {
  expanded_ = on;
  statistics_->setVisible(on);
  const QString offer = on ? QStringLiteral("Shrink") : QStringLiteral("Expand");
  expandButton_->setText(offer);
  expandAction_->setText(offer);
  adjustSize();
}

void TrbProgressDlg::ToggleExpanded() {
  // Checked here too, since a double click on the window arrives without passing through the
  // disabled button or menu item.
  if (canExpand_) SetExpanded(!expanded_);
}

QString TrbProgressDlg::ElapsedText() const { return elapsed_->text(); }
QString TrbProgressDlg::MemoryText() const { return memory_->text(); }
QString TrbProgressDlg::MaxMemText() const { return maxMemory_->text(); }
QString TrbProgressDlg::WordCountText() const { return wordCount_->text(); }

// Compares the engine's current state with the coming one to find which flags are being set or
// cleared. StartRun goes first because the later steps need engine_, reading_ and runCaption_;
// FinishRun goes last because it clears engine_.
void TrbProgressDlg::StateChanged(rb::TrbEngine& engine, rb::TEngineStates newState) {
  const rb::TEngineStates oldState = engine.State();
  if (!InRun(oldState) && InRun(newState)) StartRun(engine);
  // Drops changes outside a run, when engine_ is null, and those of an engine other than the one
  // shown.
  if (engine_ != &engine) return;
  // The maximum is worked out on entering the writing state, from the words then in the cache. At
  // least 1, because QProgressBar shows a range of 0 to 0 as a busy indicator.
  if (Entered(oldState, newState, TEngineState::esWriting))
    writingGauge_->setRange(0, std::max(1, WritingMaximum(engine, reading_)));
  if (Entered(oldState, newState, TEngineState::esIndexing)) setWindowTitle(kIndexing);
  // The arguments are swapped: this is the end of indexing, which brings back the run's own
  // caption.
  if (Entered(newState, oldState, TEngineState::esIndexing)) setWindowTitle(runCaption_);
  if (InRun(oldState) && !InRun(newState)) FinishRun();
}

void TrbProgressDlg::StartRun(rb::TrbEngine& engine) {
  engine_ = &engine;
  for (QLabel* label : {elapsed_, memory_, maxMemory_, wordCount_}) label->clear();
  // An engine that is a make gets "Building"; any other kind gets "Appending".
  runCaption_ = dynamic_cast<rb::TrbCustomMake*>(&engine) ? kBuilding : kAppending;
  setWindowTitle(runCaption_);
  // Kept for the whole run: ShowFigures clamps to it and the writing estimate uses it to judge how
  // much has been read.
  reading_ = ReadingRange(engine);
  readingGauge_->setRange(reading_.minimum, reading_.maximum);
  readingGauge_->setValue(reading_.minimum);
  // An empty placeholder until the writing state supplies a real maximum.
  writingGauge_->setRange(0, 1);
  writingGauge_->setValue(0);
  cancelButton_->show();
  closeButton_->hide();
  started_ = Now();
  // Makes the first tick draw at once instead of waiting for an interval to pass.
  refreshed_ = false;
  CentreOnScreen();
  show();
}

void TrbProgressDlg::FinishRun() {
  // Must come before engine_ is cleared, since ShowFigures dereferences it.
  ShowFigures(false);
  // Cleared before close(), which leads to reject(): with a live engine there, reject() would
  // cancel the run instead of closing the window.
  engine_ = nullptr;
  if (AutoClose()) {
    close();
    return;
  }
  setWindowTitle(kDone);
  ShowCloseInsteadOfCancel();
}

void TrbProgressDlg::Tick() {
  if (!engine_ || isMinimized()) return;
  const std::chrono::milliseconds now = Now();
  // With an interval of 500 and a refresh at 1000 ms, a tick at 1400 is dropped and one at 1500
  // draws. An interval of 0 lets every tick draw.
  if (refreshed_ && now - lastRefresh_ < std::chrono::milliseconds(refreshInterval_)) return;
  refreshed_ = true;
  lastRefresh_ = now;
  ShowFigures(true);
  // Runs the handlers of waiting clicks inside the engine's own callback, so Cancel may call Abort
  // before this returns.
  QCoreApplication::processEvents();
}

// Needs a run in progress: engine_ is used without a check.
void TrbProgressDlg::ShowFigures(bool withWordCount) {
  rb::TrbEngine& engine = *engine_;
  elapsed_->setText(FormatElapsed(Now() - started_));
  memory_->setText(FormatThousands(CacheMemoryKb(engine)));
  maxMemory_->setText(FormatThousands(CachePeakMemoryKb(engine)));
  if (withWordCount) wordCount_->setText(FormatThousands(CachedWordCount(engine)));
  // Clamped because QProgressBar ignores values outside its range, which would leave the gauge
  // standing still.
  readingGauge_->setValue(std::clamp(ReadingPosition(engine), reading_.minimum, reading_.maximum));
  SetGauge(*writingGauge_, WritingPosition(engine));
}

// The first call during a run asks the engine to abort and leaves the buttons alone. A further
// call, with the abort already requested or no run at all, swaps Cancel for Close.
void TrbProgressDlg::Cancel() {
  if (engine_ && !engine_->Aborted())
    engine_->Abort();
  else
    ShowCloseInsteadOfCancel();
}

void TrbProgressDlg::ShowCloseInsteadOfCancel() {
  cancelButton_->hide();
  closeButton_->show();
}

// Closing the window (and Escape) come here.
void TrbProgressDlg::reject() {
  // Closing the window of a live run would leave it running unseen and unstoppable: stop it.
  if (engine_ && !engine_->Aborted())
    Cancel();
  else
    QDialog::reject();
}

// popup() returns at once, unlike exec(), so an open menu does not hold up the run.
void TrbProgressDlg::contextMenuEvent(QContextMenuEvent* event) { popupMenu_->popup(event->globalPos()); }

void TrbProgressDlg::mouseDoubleClickEvent(QMouseEvent*) { ToggleExpanded(); }

void TrbProgressDlg::CentreOnScreen() {
  // The size must be settled first, as the centring is worked out from the frame.
  adjustSize();
  // The guarded pointer turns null if the owner is destroyed, and the primary screen is used then.
  QScreen* screen = screenOwner_ ? screenOwner_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

}  // namespace app
