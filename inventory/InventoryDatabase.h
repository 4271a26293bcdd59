// The database objects the main window owns for the whole run, and the operations on them that
// other windows use: one engine, its client, session and the database "dbInventory" under the
// alias "Inventory", which names the one folder being worked on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffSession.h"
#include "engine/client/TffTable.h"
#include "engine/server/TffServerEngine.h"
#include "engine/sql/TffSqlEngine.h"
#include "inventory/InventoryDefinition.h"
#include "wordindex/ff/InventoryWordIndex.h"
#include "wordindex/ff/TrbffTable.h"

namespace inventory {

class InventoryDatabase {
 public:
  static constexpr const char* kAliasName = "Inventory";

  // Starts the engine over the data root (where its own tables live) and makes the client and
  // session active. Makes sure the alias "Inventory" exists, pointing at the Database folder.
  // files: what the engine reads and writes through (the machine's, or a test's that fails).
  explicit InventoryDatabase(const std::string& programFolder, ff::FileSystem& files = ff::PosixFiles());
  ~InventoryDatabase();
  InventoryDatabase(const InventoryDatabase&) = delete;
  InventoryDatabase& operator=(const InventoryDatabase&) = delete;

  // Re-points the alias "Inventory" at folder: deactivates the session (closing the database),
  // activates it, deletes and re-adds the alias, sets the database's alias. False when any step
  // after the deactivation raised an error, or while a long run works on the database; no message
  // is shown. The word index forgets what it knew of the previous inventory's index.
  bool ConnectInventoryFolder(const std::string& folder);

  // Closes the database through the session, deactivates the session and makes the program folder
  // the current directory. Does nothing while a long run works on the database.
  void ReleaseDatabase();

  const std::string& ProgramFolder() const { return programFolder_; }

  // The design of the connected folder and the tables built from it, over the objects below;
  // messages go to the given sink.
  inventory::InventoryDefinition Definition(platform::UserMessages& messages) {
    return {ffdbInventory, fftInventoryDef, ffqInventory, fftList, messages};
  }
  // A long run (a make, a bulk load, a report, a search over many records) lets pending events be
  // processed, for its progress window; while it lasts nothing may close or re-point the database
  // under it. RunLong runs work as one, telling onLongRun when it starts (true) and ends (false); a
  // second one meanwhile is refused. cancel, when given, is how CancelLongRun stops the work.
  void RunLong(const std::function<void()>& work, std::function<void()> cancel = {});
  bool LongRunActive() const { return longRun_; }
  // Asks the run under way to stop at its next safe point; nothing when none runs.
  void CancelLongRun();
  // What CancelLongRun calls, for work that joins a run with a way of stopping of its own; returns
  // the one it replaces.
  std::function<void()> SwapLongRunCancel(std::function<void()> cancel);
  std::function<void(bool running)> onLongRun;
  // The word index make, as a long run.
  void MakeWordIndex(const std::vector<std::string>& fieldNames);

  ff::TffServerEngine ffseInventory;
  // Runs the statements of the program's queries.
  ff::TffSqlEngine ffSqlEInventory{ffseInventory};
  ff::TffClient ffcInventory;
  ff::TffSession ffsInventory;
  ff::TffDatabase ffdbInventory;
  // The design, a drop-down's list (its table name set per list) and the query that finds labels
  // and records.
  ff::TffTable fftInventoryDef;
  ff::TffTable fftList;
  ff::TffQuery ffqInventory;
  // The inventory's table, its Words and Match tables, and the word index over them.
  rb::TrbffTable rbfftCurInventory;
  ff::TffTable fftWords;
  ff::TffTable fftMatch;
  rb::InventoryWordIndex wordIndex{ffdbInventory, rbfftCurInventory, fftWords, fftMatch};
  // The report's label list query on the inventory's definition.
  ff::TffQuery ffqReport;
  // The pictures of records: their thumbnails' table and the query over one record's pictures.
  ff::TffTable fftImages;
  ff::TffQuery ffqImages;

 private:
  std::string programFolder_;
  bool longRun_ = false;
  std::function<void()> cancelLongRun_;
};

}  // namespace inventory
