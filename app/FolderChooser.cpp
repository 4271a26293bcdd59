/*
 * Shows one folder list that serves both opening and deleting. ShowChooser stores the mode and
 * calls Refresh, which asks the catalogue for the folder and its sub-folders, turns them into
 * rows_ and builds one tree item for each row. Every item carries its index in rows_; Choose
 * follows that index back and goes on to DeleteChosen or the subclass's OpenChosen, depending on
 * mode_. The tree and rows_ must therefore be rebuilt together.
 */
#include "app/FolderChooser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/Main.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/MessageService.h"
#include "platform/PathResolver.h"
#include "platform/QtUserMessages.h"

namespace app {

namespace {

// The item data slot that holds the row's index in rows_.
constexpr int kRowRole = Qt::UserRole;

}  // namespace

TfrmFolderChooser::TfrmFolderChooser(TfrmMain& main, designer::TfrmInventory& form, Listing listing, const Texts& texts,
                                     bool closeBox)
    : QDialog(nullptr), main_(main), form_(form), listing_(listing), texts_(texts) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  lblFolders_ = new QLabel(this);
  lblFolders_->setObjectName("lblFolders");
  lblFolders_->setWordWrap(true);
  dlbFolders_ = new QTreeWidget(this);
  dlbFolders_->setObjectName("dlbFolders");
  dlbFolders_->setHeaderHidden(true);
  dlbFolders_->setRootIsDecorated(false);
  dlbFolders_->setItemsExpandable(false);
  dlbFolders_->setIndentation(12);
  // A folder list shows the path by indentation alone; nothing in it folds.
  dlbFolders_->setStyleSheet("QTreeView::branch { image: none; border-image: none; }");
  btnCancel_ = new QPushButton("Cancel", this);
  btnCancel_->setObjectName("btnCancel");
  btnOK_ = new QPushButton("OK", this);
  btnOK_->setObjectName("btnOK");
  // Enter in the list chooses the row selected, as OK does.
  btnOK_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel_);
  buttons->addWidget(btnOK_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(lblFolders_);
  column->addWidget(dlbFolders_, 1);
  column->addLayout(buttons);
  setFixedSize(320, 340);

  connect(btnOK_, &QPushButton::clicked, this, &TfrmFolderChooser::Choose);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmFolderChooser::reject);
  connect(dlbFolders_, &QTreeWidget::itemDoubleClicked, this, &TfrmFolderChooser::Choose);
}

void TfrmFolderChooser::ShowChooser(int mode) {
  main_.ReleaseDatabase();
  mode_ = mode;
  const bool deleting = mode == inventory::mdDelete;
  lblFolders_->setText(deleting ? texts_.deleteLabel : texts_.openLabel);
  setWindowTitle(deleting ? texts_.deleteCaption : texts_.openCaption);
  Refresh();
  // Centres the chooser by its corner: on a free area of 1920 by 1040 at the origin the centres
  // are (959, 519) and (159, 169), so the corner goes to (800, 350).
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  // The list has the focus with its first entry current, so arrows and Enter work at once.
  for (QTreeWidgetItemIterator it(dlbFolders_); *it; ++it) {
    // The first sub-folder comes after the path rows, so those are passed over; with no sub-folder
    // the loop makes nothing current.
    const int row = (*it)->data(0, kRowRole).toInt();
    if (row < static_cast<int>(rows_.size()) && rows_[row].subFolder) {
      dlbFolders_->setCurrentItem(*it);
      break;
    }
  }
  dlbFolders_->setFocus(Qt::ActiveWindowFocusReason);
}

std::string TfrmFolderChooser::ListedFolder() {
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  return listing_ == Listing::Inventories ? catalogue.DatabaseFolder() : catalogue.TemplatesFolder();
}

std::vector<std::string> TfrmFolderChooser::SubFolders() {
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  return listing_ == Listing::Inventories ? catalogue.Inventories() : catalogue.Templates();
}

void TfrmFolderChooser::Refresh() {
  rows_ = FolderRows::Of(ListedFolder(), SubFolders());
  dlbFolders_->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
  QTreeWidgetItem* parent = nullptr;
  // Path rows nest, each under the one before, and sub-folders all hang under the last path row.
  // For "/data/Database" with Coins and Stamps, "data" is under "/", "Database" under "data", and
  // both names under "Database". The order of rows_ alone decides this; depth is not read.
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const FolderRow& row = rows_[i];
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dlbFolders_);
    item->setText(0, QString::fromStdString(row.text));
    item->setIcon(0, row.subFolder ? closed : open);
    item->setData(0, kRowRole, i);
    if (!row.subFolder) parent = item;
  }
  // Items start folded and the person cannot unfold them, so without this only the root row would
  // show.
  dlbFolders_->expandAll();
}

void TfrmFolderChooser::SelectListedFolder() {
  const int listed = FolderRows::ListedFolderRow(rows_);
  QTreeWidgetItemIterator it(dlbFolders_);
  for (; *it; ++it)
    if ((*it)->data(0, kRowRole).toInt() == listed) dlbFolders_->setCurrentItem(*it);
  btnCancel_->setFocus();
}

void TfrmFolderChooser::Choose() {
  const QList<QTreeWidgetItem*> selected = dlbFolders_->selectedItems();
  // No selection gives -1, which the range test below turns into "nothing chosen".
  const int row = selected.isEmpty() ? -1 : selected.front()->data(0, kRowRole).toInt();
  const bool chosen = row >= 0 && row < static_cast<int>(rows_.size()) && rows_[row].subFolder;
  if (mode_ == inventory::mdDelete) {
    if (!chosen) {
      platform::Messages().ShowMessage(texts_.mustSelect);
      // Refresh clears the tree and its selection, so the listed folder's row has to be selected
      // after it.
      Refresh();
      SelectListedFolder();
      return;
    }
    DeleteChosen(QString::fromStdString(rows_[row].text));
    return;
  }
  if (!chosen) {
    SelectListedFolder();
    return;
  }
  const QString name = QString::fromStdString(rows_[row].text);
  // Hidden directly and not through reject(), which would also put the main window in its closed
  // state just before the folder opens.
  hide();
  OpenChosen(name);
}

void TfrmFolderChooser::DeleteChosen(const QString& name) {
  const QString question = QString(texts_.deleteQuestion) + "\"" + name + "\"" + " \nDo Wish to Continue?";
  if (!platform::Messages().AskYesNo(texts_.deleteTitle, question)) return;
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  // The list is read again only when the catalogue reports success; otherwise the rows stay as
  // they were.
  if (catalogue.DeleteFolderTree(platform::JoinPath(ListedFolder(), name.toStdString()))) Refresh();
}

// Replaces QDialog's own reject without calling it, so the finished and rejected signals are not
// emitted; whoever needs to know of a cancel learns it from the main window's state.
void TfrmFolderChooser::reject() {
  hide();
  main_.ShowClosedState();
}

// The close is refused and done as a Cancel instead, so the title bar's close box also reaches
// ShowClosedState.
void TfrmFolderChooser::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}

}  // namespace app
