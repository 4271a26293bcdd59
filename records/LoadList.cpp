/*
 * Fills a list box with the names ListFiles finds in a folder and hands the selected one to the
 * list editor. The constructor builds the window once, and each PickListToEdit call clears and
 * refills that same window. The editor and the main window are held by reference, so both must
 * outlive it.
 */
#include "records/LoadList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "records/ListFiles.h"
#include "records/ListMaint.h"
#include "records/ListWindows.h"

namespace records {

namespace {

constexpr int kWidth = 220;
constexpr int kHeight = 260;

}  // namespace

TfrmLoadList::TfrmLoadList(TfrmListMaint& editor, QWidget& mainWindow)
    : QDialog(nullptr), editor_(editor), mainWindow_(mainWindow) {
  SetUpListWindow(*this, "frmLoadList");
  setWindowTitle("Load DropDown List");
  flbLists_ = NewListBox(*this, "flbLists");
  btnCancel_ = NewListButton(*this, "btnCancel", "Cancel");
  btnOK_ = NewListButton(*this, "btnOK", "OK");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  buttons->addWidget(btnOK_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(flbLists_, 1);
  column->addLayout(buttons);
  setFixedSize(kWidth, kHeight);

  connect(btnOK_, &QPushButton::clicked, this, &TfrmLoadList::OnOK);
  // The item the signal carries is dropped: the double-click has already selected it, so OnOK
  // finds it through the selection.
  connect(flbLists_, &QListWidget::itemDoubleClicked, this, &TfrmLoadList::OnOK);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmLoadList::reject);
}

void TfrmLoadList::PickListToEdit(const std::string& inventoryFolder) {
  flbLists_->clear();
  for (const std::string& name : ListFiles::Of(inventoryFolder)) flbLists_->addItem(QString::fromStdString(name));
  const QRect main = mainWindow_.frameGeometry();
  // frameGeometry counts the title bar and borders: a main window at (100, 50) with a frame 600
  // high puts the picker at (100, 650).
  move(main.x(), main.y() + main.height());
  show();
  raise();
  activateWindow();
  flbLists_->setFocus(Qt::OtherFocusReason);
}

void TfrmLoadList::OnOK() {
  const QList<QListWidgetItem*> selected = flbLists_->selectedItems();
  if (selected.isEmpty()) return;
  editor_.EditList(selected.front()->text(), TfrmListMaint::kPickerMaxLength);
}

}  // namespace records
