/*
 * Looks records up in the Inventory table through its ID index. Locate needs the table open
 * already, while GetNextRecordID and RecordExists hold an OpenRecordTable, whose destructor closes
 * the table on every way out. Database errors while opening become a message and false; errors
 * from Locate, CurrentID and Count go on to the caller.
 */
#include "records/RecordTable.h"

#include <limits>

#include "engine/client/TffTable.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/RecordIds.h"
#include "platform/ErrorLog.h"
#include "platform/ProgramLog.h"
#include "platform/UserMessages.h"

namespace records {

RecordTable::RecordTable(ff::TffTable& table, platform::UserMessages& messages) : table_(table), messages_(messages) {}

bool RecordTable::Open() {
  const bool opened = inventory::WithoutDatabaseError([&] {
    table_.SetIndexName(kIdIndex);
    table_.Open();
  });
  if (!opened) messages_.ShowMessage("Error, Cannot open Inventory table.");
  return opened;
}

void RecordTable::Close() { table_.Close(); }

bool RecordTable::Locate(int32_t id) {
  table_.SetIndexName(kIdIndex);
  // SetKey starts a search key, so the assignment below fills that key and not the current record;
  // GotoKey then looks it up.
  table_.SetKey();
  table_.FieldByName(kIdField).SetAsInteger(id);
  return table_.GotoKey();
}

int32_t RecordTable::CurrentID() { return table_.FieldByName(kIdField).AsInteger(); }

int64_t RecordTable::Count() { return table_.RecordCount(); }

int32_t RecordTable::GetNextRecordID() {
  OpenRecordTable open(*this);
  if (!open) {
    messages_.ShowMessage("Error Open Inventory table in GetNextRecordID.");
    return 1;
  }
  return inventory::RecordIds::NextAfter(inventory::RecordIds::Highest(table_)).value_or(0);
}

bool RecordTable::RecordExists(int32_t id) {
  OpenRecordTable open(*this);
  return open && Locate(id);
}

// An exception leaving a destructor could end the program, so a failing close must stop here.
OpenRecordTable::~OpenRecordTable() {
  if (!open_) return;
  try {
    records_.Close();
  } catch (...) {
    // Closing only lets go of the cursor; a failure there leaves nothing to undo, so it is only logged.
    qCWarning(platform::lcDatabase) << "closing the records:"
                                    << QString::fromStdString(platform::ErrorText(std::current_exception()));
  }
}

}  // namespace records
