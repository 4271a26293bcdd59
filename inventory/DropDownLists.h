// The list tables of an inventory's drop-down elements, one per element, named after its field
// (StoredFieldNameOf). Rows are kept in the table's stored order, which is the list's order.
// Works through the main window's list table object; Qt-free.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
class TffBaseDatabase;
class TffTable;
}  // namespace ff
namespace platform {
class UserMessages;
}

namespace inventory {

class DropDownLists {
 public:
  // What makes two entries the same entry of a list (Windows-1252 bytes): equal once leading and
  // trailing blanks and control characters are taken off and letters are upper-cased as the
  // code page does it. The record form's "Add To List?" check and the import both ask this.
  static std::string EntryKey(std::string_view entry);

  DropDownLists(ff::TffBaseDatabase& database, ff::TffTable& fftList, platform::UserMessages& messages);

  // Creates (overwriting) the list table of the element named elementName, with items as its
  // rows. False, after "Error, Cannot open List table.", when the new table cannot be opened.
  // An error of the creation itself is raised.
  bool CreateListTable(const std::string& elementName, int length, const std::vector<std::string>& items);

  // The items of the element's list in order; nothing, after the message above, when the table
  // cannot be opened.
  std::optional<std::vector<std::string>> ReadItems(const std::string& elementName);

  // Appends one item to the element's list; false after the message when the list cannot be
  // opened or the item cannot be stored in it.
  bool AppendItem(const std::string& elementName, const std::string& item);

  // Points the list table object at the element's list and opens it (the message on failure).
  bool OpenListTable(const std::string& elementName);
  void CloseListTable();

 private:
  ff::TffBaseDatabase& database_;
  ff::TffTable& fftList_;
  platform::UserMessages& messages_;
};

}  // namespace inventory
