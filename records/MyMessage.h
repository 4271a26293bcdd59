// TfrmMyMessage: the small "Message" window that says what long work is going on. Bulk load adds
// a running count, a progress bar over the files chosen and a Cancel button that stops the load
// after the file being added.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace records {

class TfrmMyMessage : public QDialog {
 public:
  TfrmMyMessage();

  // Shows the text, as wide as it needs, at once: pending events are processed before the work
  // that follows starts.
  void ShowWaitMessage(const QString& text);
  // The count: "Count - " and the number.
  void ShowWaitCount();
  void SetWaitCount(int n);
  // The progress bar over total steps and the Cancel button, with the count.
  void ShowWaitProgress(int total);
  // Whether Cancel was pressed since the progress was shown; pending events are processed first.
  bool CancelRequested();
  // Hides the window; the count, progress and Cancel are hidden again.
  void CloseWaitMessage();

  QLabel lblMessage;
  QLabel lblCountText{"Count - "};
  QLabel lblCount;
  QProgressBar pbProgress;
  QPushButton btnCancel{"&Cancel"};

 protected:
  void hideEvent(QHideEvent* event) override;
  // Escape or the window's close box mean Cancel while a load runs; the window stays up.
  void reject() override;

 private:
  void Arrange();
  void Repaint();

  bool cancelled_ = false;
};

}  // namespace records
