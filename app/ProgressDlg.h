// TrbProgressDlg: the window that shows how a word index build is getting on and lets the user
// stop it.
//
// It is driven from inside the engine's run on the UI thread: state changes and ticks arrive
// through TrbProgressDialog. Ticks refresh the figures at most once per RefreshInterval, so a
// fast run is not slowed by painting, and each refresh lets pending events through so the
// Cancel button works.
#pragma once

#include <QDialog>
#include <QPointer>
#include <chrono>
#include <functional>

#include "app/ProgressFigures.h"
#include "wordindex/EngineState.h"

class QAction;
class QCheckBox;
class QFormLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;

namespace rb {
class TrbEngine;
}

namespace app {

// Milliseconds on a clock that never goes back; tests replace it.
using ProgressClock = std::function<std::chrono::milliseconds()>;
ProgressClock SteadyProgressClock();

class TrbProgressDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kRefreshInterval = 500;
  static constexpr bool kAutoCloseDefault = true;
  static constexpr bool kCanExpandDefault = true;
  static constexpr bool kExpandedDefault = false;

  // The window centres itself on screenOwner's screen (the primary screen without one).
  explicit TrbProgressDlg(QWidget* screenOwner = nullptr);

  void SetClock(ProgressClock clock) { clock_ = std::move(clock); }
  int RefreshInterval() const { return refreshInterval_; }
  void SetRefreshInterval(int milliseconds) { refreshInterval_ = milliseconds < 0 ? 0 : milliseconds; }
  bool AutoClose() const;
  void SetAutoClose(bool on);
  bool CanExpand() const { return canExpand_; }
  void SetCanExpand(bool on);
  // Whether the statistics panel is shown.
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool on);
  // Expand or Shrink, when CanExpand allows it.
  void ToggleExpanded();

  // Called with the engine's new state while its old state is still current.
  void StateChanged(rb::TrbEngine& engine, rb::TEngineStates newState);
  // A record read or a Words row posted.
  void Tick();
  bool Running() const { return engine_ != nullptr; }

  // What the user sees.
  QString Caption() const { return windowTitle(); }
  QString ElapsedText() const;
  QString MemoryText() const;
  QString MaxMemText() const;
  QString WordCountText() const;
  const QProgressBar& ReadingGauge() const { return *readingGauge_; }
  const QProgressBar& WritingGauge() const { return *writingGauge_; }
  QPushButton& CancelButton() const { return *cancelButton_; }
  QPushButton& CloseButton() const { return *closeButton_; }
  QPushButton& ExpandButton() const { return *expandButton_; }
  QCheckBox& AutoCloseBox() const { return *autoCloseBox_; }
  const QWidget& StatisticsPanel() const { return *statistics_; }
  QMenu& PopupMenu() const { return *popupMenu_; }
  QAction& AutoCloseAction() const { return *autoCloseAction_; }
  QAction& ExpandAction() const { return *expandAction_; }

  // Cancel: stops the run; once it is stopping, offers Close instead.
  void Cancel();

 protected:
  void reject() override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void BuildControls();
  QLabel* AddFigure(QFormLayout& layout, const QString& caption);
  void StartRun(rb::TrbEngine& engine);
  void FinishRun();
  // Final figures leave the word count alone: the cache is emptied before the run ends.
  void ShowFigures(bool withWordCount);
  void ShowCloseInsteadOfCancel();
  void CentreOnScreen();
  std::chrono::milliseconds Now() const { return clock_(); }

  ProgressClock clock_ = SteadyProgressClock();
  int refreshInterval_ = kRefreshInterval;
  bool canExpand_ = kCanExpandDefault;
  bool expanded_ = kExpandedDefault;
  QPointer<QWidget> screenOwner_;

  // The engine of the run in progress; none between runs.
  rb::TrbEngine* engine_ = nullptr;
  QString runCaption_;
  ProgressRange reading_;
  std::chrono::milliseconds started_{0};
  std::chrono::milliseconds lastRefresh_{0};
  bool refreshed_ = false;

  QProgressBar* readingGauge_ = nullptr;
  QProgressBar* writingGauge_ = nullptr;
  QWidget* statistics_ = nullptr;
  QLabel* elapsed_ = nullptr;
  QLabel* memory_ = nullptr;
  QLabel* maxMemory_ = nullptr;
  QLabel* wordCount_ = nullptr;
  QCheckBox* autoCloseBox_ = nullptr;
  QPushButton* expandButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  QAction* autoCloseAction_ = nullptr;
  QAction* expandAction_ = nullptr;
};

}  // namespace app
