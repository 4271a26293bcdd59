/*
 * Asks for the name under which a finished design is saved as an inventory, and hands the accepted
 * name to the inventory form. A name passes two tests: one for refused characters when the focus
 * moves on from the field, and a full one when Save is pressed. Both share refused_, which keeps a
 * message from showing twice, and refusing_, which mutes the focus test while a message is up. The
 * dialog is hidden rather than destroyed, so ShowDialog has to reset it for each use.
 */
#include "app/SaveInventory.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

#include "designer/Inventory.h"
#include "inventory/InventoryName.h"
#include "platform/MessageService.h"

namespace app {

TfrmSaveInventory::TfrmSaveInventory(designer::TfrmInventory& form) : QDialog(nullptr), form_(form) {
  setObjectName("frmSaveInventory");
  setWindowTitle("Save Inventory");
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  lblName_ = new QLabel("Inventory Name", this);
  sfName_ = new QLineEdit(this);
  sfName_->setObjectName("sfName");
  sfName_->setMaxLength(inventory::InventoryName::kMaxLength);
  lblName_->setBuddy(sfName_);
  lblNote_ = new QLabel("30 charactes max, no spaces", this);
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  btnSave_ = new QPushButton("Save", this);
  btnSave_->setObjectName("btnSave");
  // QDialog would otherwise let Enter in the name field press one of these buttons; eventFilter
  // uses that key to move the focus instead.
  for (QPushButton* button : {btnCancel_, btnSave_}) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  buttons->addWidget(btnSave_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblName_);
  column->addWidget(sfName_);
  column->addWidget(lblNote_);
  column->addStretch(1);
  column->addLayout(buttons);
  setFixedSize(300, 130);
  setTabOrder(sfName_, btnCancel_);
  setTabOrder(btnCancel_, btnSave_);

  sfName_->installEventFilter(this);
  btnCancel_->installEventFilter(this);
  btnSave_->installEventFilter(this);
  connect(btnSave_, &QPushButton::clicked, this, &TfrmSaveInventory::Save);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::hide);
  // The signal reports focus changes of the whole application, so FocusChanged has to pick out
  // those that concern this dialog.
  connect(qApp, &QApplication::focusChanged, this, &TfrmSaveInventory::FocusChanged);
}

void TfrmSaveInventory::ShowDialog() {
  sfName_->clear();
  refused_.clear();
  // On a free area of 1920 by 1040 at the origin the centres are (959, 519) and (149, 64), which
  // puts the dialog at (810, 455).
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  sfName_->setFocus();
}

// Enter acts like Tab on the three controls: from the name field it goes to Cancel, a move
// FocusChanged leaves untested. Returning true keeps the key from QDialog.
bool TfrmSaveInventory::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSaveInventory::FocusChanged(QWidget* old, QWidget* now) {
  // Only a move to another control of this dialog leaves the field; a message box or another
  // window taking the focus does not.
  if (old != sfName_ || now == nullptr || now == btnCancel_ || now->window() != this || refusing_) return;
  // The refused text is kept so that Save can tell an unchanged name from one edited since.
  if (RefuseCharacters()) refused_ = sfName_->text();
}

bool TfrmSaveInventory::RefuseCharacters() {
  const std::optional<std::string> problem = inventory::InventoryName::CharacterProblem(sfName_->text().toStdString());
  if (!problem) return false;
  // The message box moves the focus itself; the flag stops that from starting a second test, and
  // is restored on return.
  const QScopedValueRollback<bool> guard(refusing_, true);
  platform::Messages().ShowMessage(QString::fromStdString(*problem));
  sfName_->setFocus();
  return true;
}

void TfrmSaveInventory::Save() {
  const std::string name = sfName_->text().toStdString();
  // Problem can also refuse a name that has no bad character. Such a name was not reported on
  // leaving the field, so its message is shown here.
  if (const std::optional<std::string> problem = inventory::InventoryName::Problem(name)) {
    // A refused character was just reported as the focus left the field.
    if (sfName_->text() != refused_ || !inventory::InventoryName::CharacterProblem(name)) {
      const QScopedValueRollback<bool> guard(refusing_, true);
      platform::Messages().ShowMessage(QString::fromStdString(*problem));
    }
    sfName_->setFocus();
    return;
  }
  if (!platform::Messages().AskYesNo("Are You Sure?",
                                     "Once this Inventory is saved no changes can be made\n"
                                     "to the design/layout, do you want to continue?")) {
    btnCancel_->setFocus();
    return;
  }
  // Hidden first, since a window that stays on top would cover the form during the save.
  hide();
  form_.SaveDesignAsInventory(QString::fromStdString(inventory::InventoryName::Trimmed(name)));
}

}  // namespace app
