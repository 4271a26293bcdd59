// TrbProgressDialog: watches a word index engine and shows its runs in a TrbProgressDlg.
//
// It chains itself after whatever handlers the engine's OnStateChange, the text link's
// AfterProcess and the words link's AfterPost already had, so other listeners keep working.
// The window is made at the engine's first state change (or when a setting is first changed).
// Once this component is destroyed or attached elsewhere, its handlers stay in the chains but
// only pass calls on, so the engine and its links never call into a dead object.
//
//   TrbProgressDialog progress(mainWindow);
//   progress.SetEngine(&make);
#pragma once

#include <memory>

#include "app/ProgressDlg.h"
#include "wordindex/EngineState.h"

class QWidget;

namespace rb {
class TrbEngine;
class TrbTextDataSetLink;
class TrbWordsDataSetLink;
}  // namespace rb

namespace app {

class TrbProgressDialog {
 public:
  // The window centres on owner's screen; it is a top-level window of its own, owned here.
  explicit TrbProgressDialog(QWidget* owner = nullptr);
  ~TrbProgressDialog();
  TrbProgressDialog(const TrbProgressDialog&) = delete;
  TrbProgressDialog& operator=(const TrbProgressDialog&) = delete;

  rb::TrbEngine* Engine() const { return engine_; }
  // Attaches to an engine (nullptr detaches).
  void SetEngine(rb::TrbEngine* engine);

  // Whether the window shows its statistics panel; the user may change it in the window.
  bool Expanded() const;
  void SetExpanded(bool on);
  bool AutoClose() const;
  void SetAutoClose(bool on);
  bool CanExpand() const;
  void SetCanExpand(bool on);
  int RefreshInterval() const;
  void SetRefreshInterval(int milliseconds);
  void SetClock(ProgressClock clock);

  // None before the engine's first state change or the first setting.
  TrbProgressDlg* Form() const { return form_.get(); }

 private:
  // Shared with the chained handlers; cleared when they must stop reaching this object.
  using Liveness = std::shared_ptr<TrbProgressDialog*>;

  void StateChanged(rb::TrbEngine& engine, rb::TEngineStates newState);
  void ReadingTick(rb::TrbTextDataSetLink& link);
  void WritingTick(rb::TrbWordsDataSetLink& link);
  void HookLinks(rb::TrbEngine& engine);
  void Detach();
  TrbProgressDlg& TheForm();

  QPointer<QWidget> owner_;
  rb::TrbEngine* engine_ = nullptr;
  rb::TrbTextDataSetLink* hookedText_ = nullptr;
  rb::TrbWordsDataSetLink* hookedWords_ = nullptr;
  Liveness alive_;
  std::unique_ptr<TrbProgressDlg> form_;
};

}  // namespace app
