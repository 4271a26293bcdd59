/*
 * Keeps one small window up to date while long work runs. ShowWaitMessage comes first, since it
 * hides every extra; ShowWaitCount or ShowWaitProgress then adds to it, SetWaitCount follows the
 * work, and CloseWaitMessage ends it. Nothing here stops the work: a press of Cancel only sets
 * cancelled_, which the work has to poll through CancelRequested.
 */
#include "records/MyMessage.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "platform/PendingEvents.h"

namespace records {

namespace {

constexpr int kMargin = 16;
constexpr int kTop = 12;
constexpr int kLineHeight = 20;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// Wide enough for a progress bar a person can read.
constexpr int kProgressWidth = 300;

}  // namespace

TfrmMyMessage::TfrmMyMessage() {
  setObjectName("frmMyMessage");
  setWindowTitle("Message");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  // The work goes on while events are processed; only this window (and its Cancel) takes input
  // meanwhile, so nothing can close or change what the work is using.
  setWindowModality(Qt::ApplicationModal);
  // The children are members, not heap objects: they are destroyed before the QDialog base and
  // leave its child list then, so the base never deletes them.
  for (QWidget* child : std::initializer_list<QWidget*>{&lblMessage, &lblCountText, &lblCount, &pbProgress, &btnCancel})
    child->setParent(this);
  lblMessage.setObjectName("lblMessage");
  lblCountText.setObjectName("lblCountText");
  lblCount.setObjectName("lblCount");
  pbProgress.setObjectName("pbProgress");
  btnCancel.setObjectName("btnCancel");
  btnCancel.setAutoDefault(false);
  connect(&btnCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
  // Hides the extras explicitly, so that showing the window does not bring them up and Arrange
  // leaves no room for them.
  CloseWaitMessage();
}

void TfrmMyMessage::ShowWaitMessage(const QString& text) {
  lblMessage.setText(text);
  lblCountText.hide();
  lblCount.hide();
  pbProgress.hide();
  btnCancel.hide();
  Arrange();
  show();
  raise();
  Repaint();
}

void TfrmMyMessage::ShowWaitCount() {
  lblCountText.show();
  lblCount.show();
  Arrange();
}

void TfrmMyMessage::SetWaitCount(int n) {
  lblCount.setText(QString::number(n));
  if (pbProgress.isVisibleTo(this)) pbProgress.setValue(n);
  Repaint();
}

void TfrmMyMessage::ShowWaitProgress(int total) {
  // Clears a Cancel left from an earlier run, which would otherwise stop this one at its first
  // CancelRequested.
  cancelled_ = false;
  lblCountText.show();
  lblCount.show();
  pbProgress.setRange(0, total);
  pbProgress.setValue(0);
  pbProgress.show();
  btnCancel.show();
  btnCancel.setEnabled(true);
  Arrange();
  Repaint();
}

bool TfrmMyMessage::CancelRequested() {
  platform::ProcessPendingEvents();
  if (cancelled_) btnCancel.setEnabled(false);
  return cancelled_;
}

void TfrmMyMessage::CloseWaitMessage() {
  hide();
  lblCountText.hide();
  lblCount.hide();
  pbProgress.hide();
  btnCancel.hide();
}

void TfrmMyMessage::hideEvent(QHideEvent* event) {
  lblCountText.hide();
  lblCount.hide();
  QDialog::hideEvent(event);
}

// QDialog::reject is not called, which is what keeps the window up; with no Cancel button showing,
// the request is dropped.
void TfrmMyMessage::reject() {
  if (btnCancel.isVisibleTo(this)) cancelled_ = true;
}

// Stacks the visible parts from the top down, y being where the next one goes. With count and
// progress y runs 12, 32, 52, 84, 109, so the window is 121 high; a text 100 pixels wide on its
// own gives 132 by 44.
void TfrmMyMessage::Arrange() {
  const QFontMetrics metrics(font());
  int width = metrics.horizontalAdvance(lblMessage.text()) + 2 * kMargin;
  int y = kTop;
  lblMessage.setGeometry(kMargin, y, width - 2 * kMargin, kLineHeight);
  y += kLineHeight;
  if (lblCount.isVisibleTo(this)) {
    const int countTextWidth = metrics.horizontalAdvance(lblCountText.text()) + 4;
    lblCountText.setGeometry(kMargin, y, countTextWidth, kLineHeight);
    lblCount.setGeometry(kMargin + countTextWidth, y, metrics.horizontalAdvance("0000000") + 4, kLineHeight);
    y += kLineHeight;
  }
  if (pbProgress.isVisibleTo(this)) {
    width = std::max(width, kProgressWidth + 2 * kMargin);
    pbProgress.setGeometry(kMargin, y + 4, width - 2 * kMargin, kLineHeight);
    y += kLineHeight + 12;
    btnCancel.setGeometry(width - kMargin - kButtonWidth, y, kButtonWidth, kButtonHeight);
    y += kButtonHeight;
  }
  setFixedSize(width, y + kTop);
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width / 2, (y + kTop) / 2));
}

void TfrmMyMessage::Repaint() {
  repaint();
  platform::ProcessPendingEvents();
}

}  // namespace records
