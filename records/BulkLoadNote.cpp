/*
 * Builds a fixed-size modal dialog from member widgets and reuses it for each request. The
 * constructor wires both buttons to the dialog's own accept and reject; AskBulkLoadNote fills in
 * the values, lays the window out for their number and blocks until it closes.
 */
#include "records/BulkLoadNote.h"

namespace records {

TfrmBulkLoadNote::TfrmBulkLoadNote() {
  setObjectName("frmBulkLoadNote");
  setWindowTitle("Bulk Load Note");
  setModal(true);
  // The widgets are members, so they are destroyed before the QDialog base and leave its child
  // list then; the base never deletes them.
  for (QWidget* child : std::initializer_list<QWidget*>{&lblNote1, &lblNote2, &sfNote, &lblValuesHeading, &lblValues,
                                                        &btnCancel, &btnOK})
    child->setParent(this);
  sfNote.setObjectName("sfNote");
  btnCancel.setObjectName("btnCancel");
  btnOK.setObjectName("btnOK");
  sfNote.setMaxLength(kNoteLength);
  lblNote1.setGeometry(16, 12, 330, 18);
  lblNote2.setGeometry(16, 30, 330, 18);
  lblValues.setObjectName("lblValues");
  lblValues.setTextFormat(Qt::PlainText);
  sfNote.setGeometry(16, 56, 300, 24);
  btnOK.setDefault(true);
  Arrange(0);
  connect(&btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(&btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// With no values the buttons sit at 94 and the window is 132 high. With 3 values their text fills
// 107 to 158, the buttons move to 168 and the height becomes 206.
void TfrmBulkLoadNote::Arrange(int valueLines) {
  constexpr int kLine = 17;
  int top = 94;
  lblValuesHeading.setVisible(valueLines > 0);
  lblValues.setVisible(valueLines > 0);
  if (valueLines > 0) {
    lblValuesHeading.setGeometry(16, 90, 330, kLine);
    lblValues.setGeometry(28, 90 + kLine, 318, valueLines * kLine);
    top = 90 + (valueLines + 1) * kLine + 10;
  }
  btnCancel.setGeometry(160, top, 75, 25);
  btnOK.setGeometry(241, top, 75, 25);
  setFixedSize(346, top + 38);
}

QString TfrmBulkLoadNote::AskBulkLoadNote(const QStringList& values) {
  lblValues.setText(values.join('\n'));
  Arrange(static_cast<int>(values.size()));
  sfNote.clear();
  sfNote.setFocus();
  // A rejected dialog still holds what was typed, so the field is emptied to make the result
  // empty.
  if (exec() != QDialog::Accepted) sfNote.clear();
  return sfNote.text().trimmed();
}

}  // namespace records
