// TfrmBulkLoadNote: asks, before a bulk load, for a note that every new record gets with its
// picture's file name, and shows the values the new records will take from the hidden record
// form. Cancelling gives an empty note; it does not cancel the load.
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

  // Shows the window modally with the values every new record gets, one a line; the note trimmed
  // of blanks ("" after Cancel).
  QString AskBulkLoadNote(const QStringList& values = {});

  QLabel lblNote1{"Note to be added to first Memo filed or first text field"};
  QLabel lblNote2{"for each image.  This may be left blank."};
  QLineEdit sfNote;
  QLabel lblValuesHeading{"Every new record also gets:"};
  QLabel lblValues;
  QPushButton btnCancel{"Cancel"};
  QPushButton btnOK{"OK"};

 private:
  // The values' lines below the note, the buttons below them.
  void Arrange(int valueLines);
};

}  // namespace records
