// TPrintAbortDialog: the small window captioned "Printing" with its "&Cancel" button, kept on top
// while a picture prints. Its caption shows the progress; asking it whether Cancel was pressed
// lets the window system deliver the person's click first.
#pragma once

#include <QDialog>

class QPushButton;

namespace reports {

class TPrintAbortDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintAbortDialog(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  // Processes pending window events, then says whether "&Cancel" has been pressed.
  bool CancelPressed();

  QPushButton* CancelButton() const { return btnCancel_; }

 private:
  QPushButton* btnCancel_;
  bool cancelled_ = false;
};

}  // namespace reports
