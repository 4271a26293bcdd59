/*
 * Keeps a list being edited in memory as a small state machine: a Begin call sets the entry mode
 * and the target row, and Accept applies the entry's text there and goes back to no mode. A
 * selected row outside the list is turned away before any state changes. Starting an entry,
 * removing a row or sorting brings up "Save", and Load takes it away again.
 */
#include "records/ListEditing.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "records/StorableText.h"

namespace records {

void ListEditing::Load(const QStringList& items, int maxLength) {
  items_ = items;
  maxLength_ = maxLength;
  mode_ = lemNone;
  targetRow_ = -1;
  saveShown_ = false;
}

QString ListEditing::BeginAdd() {
  mode_ = lemAdd;
  targetRow_ = -1;
  saveShown_ = true;
  return {};
}

std::optional<QString> ListEditing::BeginAt(int selectedRow, ListEntryMode mode) {
  if (selectedRow < 0 || selectedRow >= items_.size()) return std::nullopt;
  mode_ = mode;
  targetRow_ = selectedRow;
  saveShown_ = true;
  return mode == lemEdit ? items_[selectedRow] : QString();
}

std::optional<QString> ListEditing::BeginInsert(int selectedRow) { return BeginAt(selectedRow, lemInsert); }

std::optional<QString> ListEditing::BeginEdit(int selectedRow) { return BeginAt(selectedRow, lemEdit); }

bool ListEditing::Remove(int selectedRow) {
  if (selectedRow < 0 || selectedRow >= items_.size()) return false;
  items_.removeAt(selectedRow);
  saveShown_ = true;
  return true;
}

void ListEditing::Sort() {
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    const int byText = items_[a].compare(items_[b], Qt::CaseInsensitive);
    // Items that differ only in letter case fall back to an exact comparison, so "Apple" lands
    // before "apple" whatever their earlier order.
    return byText != 0 ? byText < 0 : items_[a] < items_[b];
  });
  QStringList sorted;
  sorted.reserve(items_.size());
  int movedTarget = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    sorted.append(items_[order[i]]);
    // With items "b", "a" and target row 0, the order is 1, 0 and the target becomes 1; a target
    // of -1 matches no row and stays -1.
    if (order[i] == targetRow_) movedTarget = i;
  }
  items_ = std::move(sorted);
  // An edit or insert under way stays with its item.
  targetRow_ = movedTarget;
  saveShown_ = true;
}

ListOkOutcome ListEditing::Accept(const QString& entryText) {
  const QString text = entryText.trimmed();
  // The mode is left as it is here and on a refusal below, so the entry stays open.
  if (text.isEmpty()) return {ListFocus::kSave, -1, {}};
  const StorableText storable = ToStorableText(QStringLiteral("The entry"), text, maxLength_);
  if (!storable.Accepted()) return {ListFocus::kEntry, -1, QString::fromStdString(storable.refusal)};
  ListOkOutcome outcome;
  if (mode_ == lemEdit && targetRow_ >= 0) {
    items_[targetRow_] = text;
    outcome = {ListFocus::kList, targetRow_, {}};
  } else if (mode_ == lemInsert && targetRow_ >= 0) {
    // Inserting at row 1 of "a", "b" gives "a", new, "b": the target row now holds the new item
    // and is the one to select.
    items_.insert(targetRow_, text);
    outcome = {ListFocus::kAdd, targetRow_, {}};
  } else {
    items_.append(text);
    outcome = {mode_ == lemEdit ? ListFocus::kList : ListFocus::kAdd, static_cast<int>(items_.size()) - 1, {}};
  }
  mode_ = lemNone;
  targetRow_ = -1;
  return outcome;
}

QString ListEditing::SelectionNeeded(const QString& listName) {
  return QStringLiteral("An Item in the ") + listName + QStringLiteral(" List must be selected.");
}

}  // namespace records
