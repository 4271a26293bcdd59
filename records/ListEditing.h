// What the list editor does with its working copy of a list, without a window: the entry modes
// (none, add, edit, insert), which buttons need a selected item, what "OK" puts where, the sort,
// and which controls show. The window shows the copy and hands every button to this class.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace records {

enum ListEntryMode { lemNone = 0, lemAdd = 1, lemEdit = 2, lemInsert = 6 };

// Where the focus goes after "OK".
enum class ListFocus { kList, kAdd, kSave, kEntry };

struct ListOkOutcome {
  ListFocus focus = ListFocus::kSave;
  int selectRow = -1;  // the row to select after the change; -1 keeps the selection
  QString refusal;     // the message refusing the entry; empty when it was taken
};

class ListEditing {
 public:
  // A list just loaded: no entry mode, nothing to save yet; maxLength is the longest entry the
  // list's table keeps.
  void Load(const QStringList& items, int maxLength);

  const QStringList& Items() const { return items_; }
  int Mode() const { return mode_; }
  int MaxLength() const { return maxLength_; }

  // What shows: the entry field and "OK" while an entry is being made, "Save" from the first
  // change on; "Add", "Insert", "Edit" and "Delete" work only outside an entry.
  bool EntryShown() const { return mode_ != lemNone; }
  bool SaveShown() const { return saveShown_; }
  bool ChangeButtonsEnabled() const { return mode_ == lemNone; }

  // "Add" starts an entry for the end of the list. "Insert" (before the selected row) and "Edit"
  // (of it) need a selected row: without one they return nothing and change nothing. Each returns
  // the text the entry starts with.
  QString BeginAdd();
  std::optional<QString> BeginInsert(int selectedRow);
  std::optional<QString> BeginEdit(int selectedRow);
  // Removes the selected row; false when none is selected.
  bool Remove(int selectedRow);
  // Plain text order, letter case ignored: "10" comes before "9".
  void Sort();

  // "OK" with the entry's text. A blank entry changes nothing and sends the focus to "Save"; an
  // entry the table could not keep is refused with a message naming the character.
  ListOkOutcome Accept(const QString& entryText);

  // The message of a button that needs a selected item.
  static QString SelectionNeeded(const QString& listName);

 private:
  std::optional<QString> BeginAt(int selectedRow, ListEntryMode mode);

  QStringList items_;
  int maxLength_ = 0;
  int mode_ = lemNone;
  // The row an edit or insert was started on; the list's selection may move meanwhile.
  int targetRow_ = -1;
  bool saveShown_ = false;
};

}  // namespace records
