// LongRun: the one way long work runs on the open inventory (a make, a bulk load, a report, a search
// over many records). While it runs, pending events keep the windows painted and its progress
// window's Cancel working; the main window holds back every command that would close, delete or
// re-point the database or start a second run, and asks before it closes. A progress window that
// shows a run blocks input to every other window of the program.
//
//   LongRunWindow window("Searching", "Cancel leaves the records as they were.");
//   LongRun::Command(data, [&] { ... window.Step(done, total); if (window.CancelRequested()) ... },
//                    [&] { window.Cancel(); });
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <chrono>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace inventory {
class InventoryDatabase;
}

namespace designer {

class LongRun {
 public:
  // Work a person's command started: refused (false, nothing run) while another run is under way.
  static bool Command(inventory::InventoryDatabase& data, const std::function<void()>& work,
                      std::function<void()> cancel = {});
  // Work that is part of other work (the make before a first save or a bulk load): it joins the run
  // under way, its cancel standing in while it lasts, or else runs as one of its own.
  static void Within(inventory::InventoryDatabase& data, const std::function<void()>& work,
                     std::function<void()> cancel = {});
  // Makes a window that shows a run block input to all others while it is shown.
  static void HoldsTheProgram(QWidget& window);
};

// The progress window of a run that has none of its own: what is done and what is left, what
// Cancel leaves behind, and Cancel. It appears only once the run has lasted ShowAfter, so quick
// work does not flash a window.
class LongRunWindow : public QDialog {
  Q_OBJECT

 public:
  static std::chrono::milliseconds ShowAfter();
  // Tests see the window at once.
  static void SetShowAfter(std::chrono::milliseconds delay);

  LongRunWindow(const QString& caption, const QString& cancelNote);
  ~LongRunWindow() override;

  // done of total steps (total 0: not known); redraws and lets pending events through now and then,
  // so calling it for every step costs little.
  void Step(int64_t done, int64_t total = 0);
  // Lets pending events through without a new figure, for work between counted steps.
  void Breathe();
  bool CancelRequested() const { return cancelled_; }
  void Cancel();
  // Runs work on a thread of its own while this thread waits in an event loop, so the windows keep
  // answering however long one engine call takes; work's exception is raised here. work must touch
  // nothing this thread uses meanwhile (the progress window holds every other window meanwhile).
  // Cancel cannot cut such a call short: the run still waits for it, and the caller drops what it
  // gave.
  void Await(const std::function<void()>& work);

  QString DoneText() const;
  QString NoteText() const;
  QPushButton& CancelButton() const { return *btnCancel_; }

 protected:
  // Escape and the close box mean Cancel; the window stays until the run ends.
  void reject() override;

 private:
  void Refresh();

  QLabel* lblDone_ = nullptr;
  QLabel* lblNote_ = nullptr;
  QProgressBar* pbDone_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QElapsedTimer started_;
  QElapsedTimer lastBreath_;
  int64_t done_ = 0;
  int64_t total_ = 0;
  bool cancelled_ = false;
};

}  // namespace designer
