#include "records/BulkLoadNote.h"

namespace records {

TfrmBulkLoadNote::TfrmBulkLoadNote() {
  setObjectName("frmBulkLoadNote");
  setWindowTitle("Bulk Load Note");
  setModal(true);
  for (QWidget* child : std::initializer_list<QWidget*>{&lblNote1, &lblNote2, &sfNote, &btnCancel, &btnOK})
    child->setParent(this);
  sfNote.setObjectName("sfNote");
  btnCancel.setObjectName("btnCancel");
  btnOK.setObjectName("btnOK");
  sfNote.setMaxLength(kNoteLength);
  lblNote1.setGeometry(16, 12, 330, 18);
  lblNote2.setGeometry(16, 30, 330, 18);
  sfNote.setGeometry(16, 56, 300, 24);
  btnCancel.setGeometry(160, 94, 75, 25);
  btnOK.setGeometry(241, 94, 75, 25);
  btnOK.setDefault(true);
  setFixedSize(346, 132);
  connect(&btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(&btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmBulkLoadNote::AskBulkLoadNote() {
  sfNote.clear();
  sfNote.setFocus();
  if (exec() != QDialog::Accepted) sfNote.clear();
  return sfNote.text().trimmed();
}

}  // namespace records
