// TfrmBulkLoadNote: asks, before a bulk load, for a note that every new record gets with its
// picture's file name. Cancelling gives an empty note; it does not cancel the load.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace records {

class TfrmBulkLoadNote : public QDialog {
 public:
  static constexpr int kNoteLength = 40;

  TfrmBulkLoadNote();

  // Shows the window modally; the note trimmed of blanks ("" after Cancel).
  QString AskBulkLoadNote();

  QLabel lblNote1{"Note to be added to first Memo filed or first text field"};
  QLabel lblNote2{"for each image.  This may be left blank."};
  QLineEdit sfNote;
  QPushButton btnCancel{"Cancel"};
  QPushButton btnOK{"OK"};
};

}  // namespace records
