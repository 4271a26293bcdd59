// A drop-down's list table as the list editor sees it: the whole list read at once with the
// longest entry its Item field keeps, and the whole list written back at once. Works through the
// main window's list table object; Qt-free.
//
// Promises of Replace:
//  1. The old rows are deleted and the new ones appended inside one transaction of the
//     database, so the table holds the old list or the new list, never an emptied or half-written
//     one, whatever fails in between (a write, a full disk, the program stopping).
//  2. Nothing is cut: an item longer than the Item field, or one holding a NUL byte, is refused
//     before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inventory/DropDownLists.h"

namespace ff {
class TffBaseDatabase;
class TffTable;
}  // namespace ff
namespace platform {
class UserMessages;
}

namespace records {

struct LoadedList {
  std::vector<std::string> items;  // Windows-1252, in table order
  int itemLength = 0;              // characters the Item field keeps
};

class ListTable {
 public:
  ListTable(ff::TffBaseDatabase& database, ff::TffTable& fftList, platform::UserMessages& messages);

  // The list of that table; nothing after "Error, Cannot open List table." when it cannot be
  // opened.
  std::optional<LoadedList> Load(const std::string& listName);

  // Makes the table hold exactly items, in order (promises 1 and 2). False after a message when
  // the table cannot be opened, an item does not fit, or the change fails; the table then keeps
  // its old list.
  bool Replace(const std::string& listName, const std::vector<std::string>& items);

 private:
  void WriteRows(const std::vector<std::string>& items);
  // Undoes what a failed Replace began; its own failure is added to the message.
  std::string RollBack();

  ff::TffBaseDatabase& database_;
  ff::TffTable& fftList_;
  platform::UserMessages& messages_;
  inventory::DropDownLists lists_;
};

}  // namespace records
