/*
 * Asks whether a found set is to be listed as text or as pictures, and hands it to the window
 * chosen. AskWhichList keeps the borrowed dataset and the mode while the question is open; OnOK
 * passes them on and reject drops the dataset.
 */
#include "find/WhichReport.h"

#include <QVBoxLayout>

#include "find/FoundPictures.h"
#include "find/GridReport.h"

namespace find {

TfrmWhichReport::TfrmWhichReport(QWidget& findDialog, TfrmGridReport& grid, TfrmFoundPictures& pictures)
    : findDialog_(findDialog), grid_(grid), pictures_(pictures) {
  setObjectName("frmWhichReport");
  setWindowTitle("Which Report");
  setModal(false);
  // The widgets are members that also have Qt parents. Members are destroyed in reverse order, so
  // the radio buttons must stay declared after the group box that becomes their parent, or it
  // would try to delete them itself.
  rgSelectType.setParent(this);
  rgSelectType.setObjectName("rgSelectType");
  rbPictureList.setObjectName("rbPictureList");
  rbTextList.setObjectName("rbTextList");
  auto* choices = new QVBoxLayout(&rgSelectType);
  choices->addWidget(&rbPictureList);
  choices->addWidget(&rbTextList);
  rgSelectType.setGeometry(8, 8, 170, 76);
  for (QPushButton* button : {&btnOK, &btnCancel}) {
    button->setParent(this);
    button->setAutoDefault(false);
  }
  btnOK.setObjectName("btnOK");
  btnCancel.setObjectName("btnCancel");
  btnCancel.setGeometry(8, 94, 80, 26);
  btnOK.setGeometry(98, 94, 80, 26);
  btnOK.setDefault(true);
  setFixedSize(186, 128);
  connect(&btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(&btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfrmWhichReport::AskWhichList(ff::TDataSet& found, int mode) {
  found_ = &found;
  mode_ = mode;
  rbTextList.setChecked(true);
  const QRect find = findDialog_.frameGeometry();
  // QRect::bottom() is the last row inside the frame, hence the extra pixel.
  move(find.left(), find.bottom() + 1);
  show();
  raise();
  activateWindow();
  btnOK.setFocus();
}

void TfrmWhichReport::OnOK() {
  // The dataset is taken and forgotten before the list opens, so a second OK finds nothing to
  // show.
  ff::TDataSet* found = found_;
  found_ = nullptr;
  hide();
  if (!found) return;
  if (rbPictureList.isChecked())
    pictures_.ShowFoundPictures(*found, mode_);
  else
    grid_.ShowFoundGrid(*found, mode_);
}

void TfrmWhichReport::reject() {
  found_ = nullptr;
  QDialog::reject();
}

}  // namespace find
