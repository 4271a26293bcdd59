#include "records/ListTable.h"

#include <exception>

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/UserMessages.h"
#include "platform/Win1252.h"

namespace records {

namespace {

bool Fits(const std::string& item, int length) {
  return static_cast<int>(item.size()) <= length && item.find('\0') == std::string::npos;
}

}  // namespace

ListTable::ListTable(ff::TffBaseDatabase& database, ff::TffTable& fftList, platform::UserMessages& messages)
    : database_(database), fftList_(fftList), messages_(messages), lists_(database, fftList, messages) {}

std::optional<LoadedList> ListTable::Load(const std::string& listName) {
  if (!lists_.OpenListTable(listName)) return std::nullopt;
  LoadedList list;
  ff::TField& item = fftList_.FieldByName(inventory::kListItemField);
  list.itemLength = item.Size();
  for (fftList_.First(); !fftList_.Eof(); fftList_.Next()) list.items.push_back(item.AsString());
  lists_.CloseListTable();
  return list;
}

bool ListTable::Replace(const std::string& listName, const std::vector<std::string>& items) {
  if (!lists_.OpenListTable(listName)) return false;
  const int length = fftList_.FieldByName(inventory::kListItemField).Size();
  for (const std::string& item : items) {
    if (Fits(item, length)) continue;
    lists_.CloseListTable();
    messages_.ShowMessage("Error, Cannot save the " + listName + " list: the entry \"" + platform::Win1252ToUtf8(item) +
                          "\" does not fit its " + std::to_string(length) + " characters.");
    return false;
  }
  try {
    database_.StartTransaction();
    WriteRows(items);
    database_.Commit();
  } catch (const std::exception& error) {
    std::string text = "Error, Cannot save the " + listName + " list.\n" + error.what();
    text += RollBack();
    lists_.CloseListTable();
    messages_.ShowMessage(text);
    return false;
  }
  lists_.CloseListTable();
  return true;
}

void ListTable::WriteRows(const std::vector<std::string>& items) {
  // The list's order is the table's stored order, that is the rows' places in the file. Rows are
  // overwritten in place rather than emptied and appended (EmptyTable would also rebuild the file
  // outside the transaction), surplus rows are deleted from the last one back and new ones
  // appended, so a freed place is taken again before any later one and the order holds.
  size_t written = 0;
  for (fftList_.First(); !fftList_.Eof() && written < items.size(); fftList_.Next(), ++written) {
    fftList_.Edit();
    fftList_.FieldByName(inventory::kListItemField).SetAsString(items[written]);
    fftList_.Post();
  }
  while (fftList_.RecordCount() > static_cast<int64_t>(items.size())) {
    fftList_.Last();
    fftList_.Delete();
  }
  for (; written < items.size(); ++written) {
    fftList_.Append();
    fftList_.FieldByName(inventory::kListItemField).SetAsString(items[written]);
    fftList_.Post();
  }
}

std::string ListTable::RollBack() {
  try {
    if (fftList_.Active()) fftList_.Cancel();
    if (database_.InTransaction()) database_.Rollback();
  } catch (const std::exception& error) {
    return std::string("\n") + error.what();
  }
  return {};
}

}  // namespace records
