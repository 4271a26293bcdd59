/*
 * Wires engine, client, session, database and datasets together by name, then moves a single alias
 * from folder to folder as inventories are opened. The datasets name their database and session,
 * so re-pointing the alias redirects them all without touching each one. A flag raised during a
 * long run makes re-pointing and releasing return at once, because such work lets events through
 * that could otherwise close its tables.
 */
#include "inventory/InventoryDatabase.h"

#include <unistd.h>

#include <stdexcept>

#include "engine/common/Exceptions.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/PathResolver.h"

namespace inventory {

namespace {

// Removes blanks only, so a tab stays. With "  a b " first is 2 and last is 4, which gives "a b";
// text of nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

InventoryDatabase::InventoryDatabase(const std::string& programFolder, ff::FileSystem& files)
    : ffseInventory(files), programFolder_(programFolder) {
  ffseInventory.SetSQLEngine(&ffSqlEInventory);
  ffseInventory.SetConfigDir(programFolder);
  ffseInventory.Startup();
  ffcInventory.SetClientName("cInventory");
  ffcInventory.SetServerEngine(&ffseInventory);
  ffcInventory.Open();
  ffsInventory.SetSessionName("sInventory");
  ffsInventory.SetClientName("cInventory");
  ffsInventory.Open();
  ffdbInventory.SetDatabaseName("dbInventory");
  ffdbInventory.SetSessionName("sInventory");
  ffdbInventory.SetAliasName(kAliasName);
  for (ff::TffDataSet* dataset :
       std::initializer_list<ff::TffDataSet*>{&rbfftCurInventory, &fftWords, &fftMatch, &fftInventoryDef, &fftList,
                                              &ffqInventory, &fftImages, &ffqImages}) {
    dataset->SetDatabaseName("dbInventory");
    dataset->SetSessionName("sInventory");
  }
  ffqReport.SetDatabaseName("dbInventory");
  ffqReport.SetSessionName("sInventory");
  fftImages.SetTableName(inventory::kImagesTable);
  ffqImages.SetTimeout(10000);
  fftInventoryDef.SetTableName(inventory::kDefinitionTable);
  fftInventoryDef.SetTimeout(10000);
  ffqInventory.SetTimeout(10000);
  rbfftCurInventory.SetTableName("Inventory");
  fftWords.SetTableName(rb::InventoryWordIndex::kWordsTableName);
  fftMatch.SetTableName("Match");

  // Nothing can be opened without the alias; a new data root gets it pointing at its Database folder.
  std::string ignored;
  // An alias that already exists keeps its folder; only a failed lookup adds one.
  if (ffseInventory.DatabaseGetAliasPath(kAliasName, ignored, ffcInventory.ClientID()) != ff::res::kOk)
    ffsInventory.AddAlias(kAliasName, platform::JoinPath(programFolder, "Database"), false);
}

// Closes from the inside out: database, session, client. An exception leaving a destructor would
// end the program, hence the catch-all.
InventoryDatabase::~InventoryDatabase() {
  try {
    ffdbInventory.Close();
    ffsInventory.Close();
    ffcInventory.Close();
  } catch (...) {
    // The engine is going away with us; nothing is left to report to.
  }
}

bool InventoryDatabase::ConnectInventoryFolder(const std::string& folder) {
  if (longRun_) return false;
  // Stands outside the try, so an error raised by this close reaches the caller instead of
  // becoming false.
  ffsInventory.Close();
  try {
    ffdbInventory.SetReadOnly(false);
    ffsInventory.Open();
    // The name has to be free before it can be added again for the new folder.
    ffsInventory.DeleteAlias(kAliasName);
    ffsInventory.AddAlias(kAliasName, Trimmed(folder), false);
    ffdbInventory.SetAliasName(kAliasName);
    wordIndex.Forget();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void InventoryDatabase::RunLong(const std::function<void()>& work, std::function<void()> cancel) {
  if (longRun_) throw std::logic_error("Another long run is under way");
  longRun_ = true;
  cancelLongRun_ = std::move(cancel);
  if (onLongRun) onLongRun(true);
  // The destructor ends the run, so the flag drops even when work throws. Flag and cancel are
  // cleared before the listener is told, so it already sees LongRunActive() as false.
  struct End {
    InventoryDatabase& data;
    ~End() {
      data.longRun_ = false;
      data.cancelLongRun_ = nullptr;
      if (data.onLongRun) data.onLongRun(false);
    }
  } end{*this};
  work();
}

void InventoryDatabase::CancelLongRun() {
  // A run started without a cancel function cannot be stopped; the request is dropped.
  if (longRun_ && cancelLongRun_) cancelLongRun_();
}

std::function<void()> InventoryDatabase::SwapLongRunCancel(std::function<void()> cancel) {
  // After the swap the parameter holds the former function; passing the returned one back in
  // restores it.
  std::swap(cancel, cancelLongRun_);
  return cancel;
}

void InventoryDatabase::MakeWordIndex(const std::vector<std::string>& fieldNames) {
  RunLong([&] { wordIndex.Make(fieldNames); }, [this] { wordIndex.rbMake1.Abort(); });
}

void InventoryDatabase::ReleaseDatabase() {
  if (longRun_) return;
  ffsInventory.CloseDatabase(ffdbInventory);
  ffsInventory.Close();
  if (::chdir(programFolder_.c_str()) != 0) {
    // The folder may have gone; the current directory only matters for relative paths, which the
    // program does not use.
  }
}

}  // namespace inventory
