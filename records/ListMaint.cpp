/*
 * Connects the list editor's controls to a ListEditing copy and moves that copy to and from the
 * list table. EditList must come first: it loads the table, sets the length limit and shows the
 * window. Each button handler then changes the copy, refills the list box from it where items
 * changed, and updates which controls show. The table is opened only for the load and for the
 * save, so edits in between touch nothing but memory.
 */
#include "records/ListMaint.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <string>
#include <vector>

#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "platform/QtUserMessages.h"
#include "platform/Win1252.h"
#include "records/ListEditorLayout.h"
#include "records/ListTable.h"
#include "records/ListWindows.h"

namespace records {

// Takes typed and pasted text only while it fits: a paste that would not fit is refused whole,
// where a plain length limit would cut it.
class EntryLengthValidator : public QValidator {
 public:
  explicit EntryLengthValidator(QObject* parent) : QValidator(parent) {}
  void SetLimit(int limit) { limit_ = limit; }
  // Invalid makes the line edit drop the whole change and keep its former text.
  State validate(QString& input, int&) const override { return input.size() <= limit_ ? Acceptable : Invalid; }

 private:
  // Until EditList sets a limit, only empty text passes.
  int limit_ = 0;
};

// The dialog has no parent widget, so its creator owns it. The database and the main window are
// kept as references and must outlive it.
TfrmListMaint::TfrmListMaint(inventory::InventoryDatabase& data, QWidget& mainWindow)
    : QDialog(nullptr), data_(data), mainWindow_(mainWindow) {
  SetUpListWindow(*this, "frmListMaint");
  lbList_ = NewListBox(*this, "lbList");
  sfEntry_ = new QLineEdit(this);
  sfEntry_->setObjectName("sfEntry");
  entryLength_ = new EntryLengthValidator(sfEntry_);
  sfEntry_->setValidator(entryLength_);
  btnOK_ = NewListButton(*this, "btnOK", "OK");
  btnAdd_ = NewListButton(*this, "btnAdd", "Add", "Add item to list.");
  btnInsert_ = NewListButton(*this, "btnInsert", "Insert", "Insert item into list above selected item.");
  btnEdit_ = NewListButton(*this, "btnEdit", "Edit", "Change selected item.");
  btnDelete_ = NewListButton(*this, "btnDelete", "Delete", "Delete selected item.");
  btnSort_ = NewListButton(*this, "btnSort", "Sort", "Sort List alphabetically, caution does not work with numbers.");
  btnCancel_ = NewListButton(*this, "btnCancel", "Cancel", "Cancel all changes.");
  btnSave_ = NewListButton(*this, "btnSave", "Save", "Save list.");

  QWidget* order[] = {lbList_,  sfEntry_,   btnOK_,   btnAdd_,    btnInsert_,
                      btnEdit_, btnDelete_, btnSort_, btnCancel_, btnSave_};
  // The filter sits on the controls themselves because a key press goes to the focused control
  // first; a newly added control must join this array to get the Enter handling and a place in the
  // tab order.
  for (QWidget* widget : order) widget->installEventFilter(this);
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(btnAdd_, &QPushButton::clicked, this, &TfrmListMaint::OnAdd);
  connect(btnInsert_, &QPushButton::clicked, this, &TfrmListMaint::OnInsert);
  connect(btnEdit_, &QPushButton::clicked, this, &TfrmListMaint::OnEdit);
  connect(btnDelete_, &QPushButton::clicked, this, &TfrmListMaint::OnDelete);
  connect(btnOK_, &QPushButton::clicked, this, &TfrmListMaint::OnOK);
  connect(btnSort_, &QPushButton::clicked, this, &TfrmListMaint::OnSort);
  connect(btnSave_, &QPushButton::clicked, this, &TfrmListMaint::OnSave);
  connect(btnCancel_, &QPushButton::clicked, this, &TfrmListMaint::reject);
  // Gives the window a size before any list is loaded; EditList arranges it again for the real
  // limit.
  Arrange(kPickerMaxLength);
}

// Gives null when no button of that name is a direct child.
QPushButton* TfrmListMaint::Button(const QString& objectName) const {
  return findChild<QPushButton*>(objectName, Qt::FindDirectChildrenOnly);
}

void TfrmListMaint::Arrange(int maxLength) {
  const ListEditorGeometry g = ListEditorLayout::For(maxLength);
  lbList_->setGeometry(g.list);
  sfEntry_->setGeometry(g.entry);
  btnOK_->setGeometry(g.ok);
  btnAdd_->setGeometry(g.add);
  btnInsert_->setGeometry(g.insert);
  btnEdit_->setGeometry(g.edit);
  btnDelete_->setGeometry(g.remove);
  btnSort_->setGeometry(g.sort);
  btnSave_->setGeometry(g.save);
  btnCancel_->setGeometry(g.cancel);
  setFixedSize(g.window);
}

bool TfrmListMaint::EditList(const QString& fileName, int maxLength) {
  // "COLORS.FF2" becomes "COLORS". The clamp matters for names under four characters: left() with
  // a negative count would return the whole name, where zero gives an empty one that is refused
  // below.
  listName_ = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
  setWindowTitle(listName_);
  // A file name Windows-1252 cannot spell names no table.
  const std::optional<std::string> tableName = platform::Utf8ToWin1252(listName_.toStdString());
  tableName_ = tableName.value_or(std::string());
  ListTable table(data_.ffdbInventory, data_.fftList, platform::QtUserMessages());
  std::optional<LoadedList> list;
  if (tableName && !tableName->empty())
    list = table.Load(*tableName);
  else
    platform::Messages().ShowMessage("Error, Cannot open List table.");
  if (!list) {
    platform::Messages().ShowMessage("Data Error, Cannot load " + listName_ + " list");
    return false;
  }
  QStringList items;
  for (const std::string& item : list->items) items.append(QString::fromStdString(platform::Win1252ToUtf8(item)));
  // Asking for 30 on a table that keeps 20 gives 20. The same limit goes to the editing copy, the
  // validator and the layout, which must agree.
  const int limit = std::min(maxLength, list->itemLength);
  editing_.Load(items, limit);
  entryLength_->SetLimit(limit);
  sfEntry_->clear();
  Arrange(limit);
  ShowItems(-1);
  ShowControls();
  const QRect main = mainWindow_.frameGeometry();
  // The frame geometry includes the title bar and borders, so this is the first pixel row below
  // the whole main window.
  move(1, main.y() + main.height());
  show();
  raise();
  activateWindow();
  btnAdd_->setFocus(Qt::OtherFocusReason);
  return true;
}

// Reads the selection and not the current row, since a list box can have a current row that is not
// selected; -1 makes ListEditing turn the request down.
int TfrmListMaint::SelectedRow() const {
  const QList<QListWidgetItem*> selected = lbList_->selectedItems();
  return selected.isEmpty() ? -1 : lbList_->row(selected.front());
}

// Refilling the box drops its selection, so a row to keep selected must be passed in; -1 leaves
// none.
void TfrmListMaint::ShowItems(int selectRow) {
  lbList_->clear();
  lbList_->addItems(editing_.Items());
  if (selectRow < 0) return;
  lbList_->setCurrentRow(selectRow);
  lbList_->scrollToItem(lbList_->item(selectRow));
}

void TfrmListMaint::ShowControls() {
  const bool entry = editing_.EntryShown();
  sfEntry_->setVisible(entry);
  btnOK_->setVisible(entry);
  btnSave_->setVisible(editing_.SaveShown());
  btnSave_->setEnabled(true);
  // These four are off during an entry so that no row shifts under the entry's target. "Sort" can
  // stay on because ListEditing moves the target along with its item.
  for (QPushButton* button : {btnAdd_, btnInsert_, btnEdit_, btnDelete_})
    button->setEnabled(editing_.ChangeButtonsEnabled());
}

void TfrmListMaint::StartEntry(const QString& text) {
  sfEntry_->setText(text);
  // Shows the field before it is given the focus.
  ShowControls();
  sfEntry_->setFocus(Qt::OtherFocusReason);
}

void TfrmListMaint::OnAdd() {
  // A new entry goes to the end of the list, so no row stays marked as if it were the target.
  lbList_->clearSelection();
  lbList_->setCurrentRow(-1);
  StartEntry(editing_.BeginAdd());
}

void TfrmListMaint::OnInsert() {
  const std::optional<QString> text = editing_.BeginInsert(SelectedRow());
  // Nothing has changed at this point, so the message is enough and the controls need no update.
  if (!text) return platform::Messages().ShowMessage(ListEditing::SelectionNeeded(listName_));
  StartEntry(*text);
}

void TfrmListMaint::OnEdit() {
  const std::optional<QString> text = editing_.BeginEdit(SelectedRow());
  if (!text) return platform::Messages().ShowMessage(ListEditing::SelectionNeeded(listName_));
  StartEntry(*text);
}

void TfrmListMaint::OnDelete() {
  if (!editing_.Remove(SelectedRow())) return platform::Messages().ShowMessage(ListEditing::SelectionNeeded(listName_));
  ShowItems(-1);
  ShowControls();
  lbList_->setFocus(Qt::OtherFocusReason);
}

void TfrmListMaint::OnOK() {
  const ListOkOutcome outcome = editing_.Accept(sfEntry_->text());
  // A refused entry keeps its mode and its text, ready to be corrected.
  if (!outcome.refusal.isEmpty()) {
    platform::Messages().ShowMessage(outcome.refusal);
    sfEntry_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A blank entry changes nothing but the focus.
  if (outcome.focus != ListFocus::kSave) {
    ShowItems(outcome.selectRow);
    // This must run before the focus is set below: it enables "Add" again, and a disabled button
    // does not take the focus.
    ShowControls();
  }
  QWidget* focus = btnSave_;
  if (outcome.focus == ListFocus::kList) focus = lbList_;
  if (outcome.focus == ListFocus::kAdd) focus = btnAdd_;
  focus->setFocus(Qt::OtherFocusReason);
}

void TfrmListMaint::OnSort() {
  // An entry under way survives the sort: its text stays in the field and only the target row is
  // renumbered.
  editing_.Sort();
  ShowItems(-1);
  ShowControls();
}

void TfrmListMaint::OnSave() {
  std::vector<std::string> items;
  // The whole list is converted before the table is opened, so one item that cannot be converted
  // stops the save with nothing written. An empty list is accepted and leaves the table without
  // rows.
  for (const QString& item : editing_.Items()) {
    std::optional<std::string> stored = platform::Utf8ToWin1252(item.toStdString());
    if (!stored) return platform::Messages().ShowMessage("The entry \"" + item + "\" cannot be stored.");
    items.push_back(std::move(*stored));
  }
  ListTable table(data_.ffdbInventory, data_.fftList, platform::QtUserMessages());
  // On failure the editor stays open with the list as edited, so nothing typed is lost.
  if (!table.Replace(tableName_, items)) return;
  hide();
  // Sent only after the table has been replaced, so a receiver that reads the list gets the saved
  // items.
  emit ListSaved(listName_);
}

bool TfrmListMaint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  // Enter on the keypad carries the keypad modifier, which is masked out so both keys count; with
  // Shift, Ctrl or Alt the key goes on as usual.
  if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
      (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    focusNextChild();
    // Consuming the key keeps it from the focused button and from the dialog, either of which
    // could treat Enter as a click.
    return true;
  }
  if (watched == sfEntry_ && key.matches(QKeySequence::Paste)) {
    const QString pasted = QGuiApplication::clipboard()->text();
    // Pasting replaces the selected text, so that part is not counted: 15 characters with 5
    // selected and 12 pasted make 22, which a limit of 20 refuses. The validator would refuse it
    // too, but without a word; this check adds the message for the keyboard paste.
    const qsizetype result = sfEntry_->text().size() - sfEntry_->selectedText().size() + pasted.size();
    if (result > editing_.MaxLength()) {
      platform::Messages().ShowMessage(
          QStringLiteral(
              "The entry can keep at most %1 characters; with the pasted text it would hold %2. Nothing was pasted.")
              .arg(editing_.MaxLength())
              .arg(result));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace records
