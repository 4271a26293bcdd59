// The which-list dialog: several records found in an inventory with pictures are listed either as
// text (the grid) or as pages of thumbnails; this small dialog asks which. Non-modal and reused.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace ff {
class TDataSet;
}

namespace find {

class TfrmGridReport;
class TfrmFoundPictures;

class TfrmWhichReport : public QDialog {
  Q_OBJECT

 public:
  TfrmWhichReport(QWidget& findDialog, TfrmGridReport& grid, TfrmFoundPictures& pictures);

  // Asks which list to show the found set (left open) in, for picking in a form mode; "Text List"
  // is preset. Placed at the Find dialog's left edge, just below it.
  void AskWhichList(ff::TDataSet& found, int mode);

  QGroupBox rgSelectType{"Select Type List"};
  QRadioButton rbPictureList{"Picture List"};
  QRadioButton rbTextList{"Text List"};
  QPushButton btnOK{"OK"};
  QPushButton btnCancel{"Cancel"};

 protected:
  void reject() override;

 private:
  void OnOK();

  QWidget& findDialog_;
  TfrmGridReport& grid_;
  TfrmFoundPictures& pictures_;
  ff::TDataSet* found_ = nullptr;
  int mode_ = 0;
};

}  // namespace find
