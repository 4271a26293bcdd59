/*
 * Keeps each drop-down's entries as rows of a table named after its element, reached through one
 * shared table object. OpenListTable points that object at a list, and the methods that read or
 * add rows go through it and close the table when they finish. Only one list can therefore be open
 * at a time, and opening another closes the one before.
 */
#include "inventory/DropDownLists.h"

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/FieldName.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/UserMessages.h"
#include "platform/Win1252.h"

namespace inventory {

std::string DropDownLists::EntryKey(std::string_view entry) {
  // The cast matters: accented Windows-1252 letters are negative as signed chars and would
  // otherwise count as blanks. " Red " and "RED" both give "RED".
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!entry.empty() && blank(entry.front())) entry.remove_prefix(1);
  while (!entry.empty() && blank(entry.back())) entry.remove_suffix(1);
  return platform::AnsiUpper(entry);
}

DropDownLists::DropDownLists(ff::TffBaseDatabase& database, ff::TffTable& fftList, platform::UserMessages& messages)
    : database_(database), fftList_(fftList), messages_(messages) {}

bool DropDownLists::OpenListTable(const std::string& elementName) {
  fftList_.Close();
  // Blanks are dropped and the name is cut to 31 characters, so "Shoe Size" opens ShoeSize.
  fftList_.SetTableName(StoredFieldNameOf(elementName));
  fftList_.SetIndexName("");
  if (WithoutDatabaseError([&] { fftList_.Open(); })) return true;
  messages_.ShowMessage("Error, Cannot open List table.");
  return false;
}

void DropDownLists::CloseListTable() { fftList_.Close(); }

bool DropDownLists::CreateListTable(const std::string& elementName, int length, const std::vector<std::string>& items) {
  ff::Ffdbbase::Check(database_.CreateTable(true, StoredFieldNameOf(elementName), InventoryTableLayouts::List(length)));
  // An empty list is complete once its table exists, so it is never opened.
  if (items.empty()) return true;
  if (!OpenListTable(elementName)) return false;
  for (const std::string& item : items) {
    fftList_.Append();
    fftList_.FieldByName(kListItemField).SetAsString(item);
    fftList_.Post();
  }
  CloseListTable();
  return true;
}

std::optional<std::vector<std::string>> DropDownLists::ReadItems(const std::string& elementName) {
  // No value means the table did not open; a list without rows gives an empty vector instead.
  if (!OpenListTable(elementName)) return std::nullopt;
  std::vector<std::string> items;
  for (fftList_.First(); !fftList_.Eof(); fftList_.Next())
    items.push_back(fftList_.FieldByName(kListItemField).AsString());
  CloseListTable();
  return items;
}

bool DropDownLists::AppendItem(const std::string& elementName, const std::string& item) {
  if (!OpenListTable(elementName)) return false;
  const bool stored = WithoutDatabaseError([&] {
    fftList_.Append();
    try {
      fftList_.FieldByName(kListItemField).SetAsString(item);
      fftList_.Post();
    } catch (...) {
      // Drops the unfinished row so the table is not closed in the middle of an insert, then
      // passes the error on, which makes stored false.
      fftList_.Cancel();
      throw;
    }
  });
  CloseListTable();
  if (!stored)
    messages_.ShowMessage("Error, \"" + platform::Win1252ToUtf8(item) + "\" was not added to the " +
                          platform::Win1252ToUtf8(StoredFieldNameOf(elementName)) + " list.");
  return stored;
}

}  // namespace inventory
