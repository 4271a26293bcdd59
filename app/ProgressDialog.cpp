/*
 * Connects a word index engine to its progress window by wrapping callbacks. Attaching wraps the
 * engine's state callback; each state change then makes the window if needed and wraps the
 * callbacks of the current links, which reach the window as ticks. The wrappers find the component
 * through a weak pointer to a shared cell, and detaching empties that cell.
 */
#include "app/ProgressDialog.h"

#include <functional>
#include <utility>

#include "wordindex/TrbEngine.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace app {
namespace {

// Calls previous (if any), then handler on the component while it is still alive.
template <typename... Args>
std::function<void(Args...)> ChainAfter(std::function<void(Args...)> previous, std::weak_ptr<TrbProgressDialog*> alive,
                                        void (TrbProgressDialog::*handler)(Args...)) {
  return [previous = std::move(previous), alive = std::move(alive), handler](Args... args) {
    if (previous) previous(args...);
    if (const auto self = alive.lock(); self && *self) ((*self)->*handler)(args...);
  };
}

}  // namespace

TrbProgressDialog::TrbProgressDialog(QWidget* owner) : owner_(owner) {}

TrbProgressDialog::~TrbProgressDialog() { Detach(); }

void TrbProgressDialog::SetEngine(rb::TrbEngine* engine) {
  // Attaching the same engine again would chain a second handler and report every state change
  // twice.
  if (engine == engine_) return;
  Detach();
  engine_ = engine;
  if (!engine_) return;
  // A fresh cell for each attachment: going from one engine to another and back must not revive
  // the handlers left from the first time.
  alive_ = std::make_shared<TrbProgressDialog*>(this);
  engine_->OnStateChange =
      ChainAfter(std::move(engine_->OnStateChange), std::weak_ptr(alive_), &TrbProgressDialog::StateChanged);
}

void TrbProgressDialog::Detach() {
  // Nulling the cell matters as well as releasing it: a handler in progress holds a locked copy,
  // so a nested call could still lock the weak pointer.
  if (alive_) *alive_ = nullptr;
  alive_.reset();
  engine_ = nullptr;
  hookedText_ = nullptr;
  hookedWords_ = nullptr;
}

TrbProgressDlg& TrbProgressDialog::TheForm() {
  if (!form_) form_ = std::make_unique<TrbProgressDlg>(owner_);
  return *form_;
}

void TrbProgressDialog::StateChanged(rb::TrbEngine& engine, rb::TEngineStates newState) {
  TrbProgressDlg& form = TheForm();
  // Hooked before the window reacts, and on every state change, because the links may differ from
  // those present at SetEngine.
  HookLinks(engine);
  form.StateChanged(engine, newState);
}

// The links may be swapped between runs; each one is hooked once.
void TrbProgressDialog::HookLinks(rb::TrbEngine& engine) {
  if (auto* text = dynamic_cast<rb::TrbTextDataSetLink*>(engine.TextLink()); text && text != hookedText_) {
    text->AfterProcess =
        ChainAfter(std::move(text->AfterProcess), std::weak_ptr(alive_), &TrbProgressDialog::ReadingTick);
    hookedText_ = text;
  }
  if (auto* words = dynamic_cast<rb::TrbWordsDataSetLink*>(engine.WordsLink()); words && words != hookedWords_) {
    words->AfterPost = ChainAfter(std::move(words->AfterPost), std::weak_ptr(alive_), &TrbProgressDialog::WritingTick);
    hookedWords_ = words;
  }
}

// The ticks use form_ unchecked: links are hooked only in StateChanged, after TheForm has made the
// window.
void TrbProgressDialog::ReadingTick(rb::TrbTextDataSetLink&) { form_->Tick(); }

void TrbProgressDialog::WritingTick(rb::TrbWordsDataSetLink&) { form_->Tick(); }

// The getters answer with the window's defaults while there is none; the setters make it, since
// the window holds the settings.
bool TrbProgressDialog::Expanded() const { return form_ ? form_->Expanded() : TrbProgressDlg::kExpandedDefault; }
void TrbProgressDialog::SetExpanded(bool on) { TheForm().SetExpanded(on); }
bool TrbProgressDialog::AutoClose() const { return form_ ? form_->AutoClose() : TrbProgressDlg::kAutoCloseDefault; }
void TrbProgressDialog::SetAutoClose(bool on) { TheForm().SetAutoClose(on); }
bool TrbProgressDialog::CanExpand() const { return form_ ? form_->CanExpand() : TrbProgressDlg::kCanExpandDefault; }
void TrbProgressDialog::SetCanExpand(bool on) { TheForm().SetCanExpand(on); }
int TrbProgressDialog::RefreshInterval() const {
  return form_ ? form_->RefreshInterval() : TrbProgressDlg::kRefreshInterval;
}
void TrbProgressDialog::SetRefreshInterval(int milliseconds) { TheForm().SetRefreshInterval(milliseconds); }
void TrbProgressDialog::SetClock(ProgressClock clock) { TheForm().SetClock(std::move(clock)); }

}  // namespace app
