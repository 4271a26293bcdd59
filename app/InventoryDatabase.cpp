#include "app/InventoryDatabase.h"

#include <unistd.h>

#include "designer/InventoryTableLayouts.h"
#include "engine/common/Exceptions.h"
#include "platform/PathResolver.h"

namespace app {

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

InventoryDatabase::InventoryDatabase(const std::string& programFolder) : programFolder_(programFolder) {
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
  for (ff::TffDataSet* dataset : std::initializer_list<ff::TffDataSet*>{
           &rbfftCurInventory, &fftWords, &fftMatch, &fftInventoryDef, &fftList, &ffqInventory}) {
    dataset->SetDatabaseName("dbInventory");
    dataset->SetSessionName("sInventory");
  }
  ffqReport.SetDatabaseName("dbInventory");
  ffqReport.SetSessionName("sInventory");
  fftInventoryDef.SetTableName(designer::kDefinitionTable);
  fftInventoryDef.SetTimeout(10000);
  ffqInventory.SetTimeout(10000);
  rbfftCurInventory.SetTableName("Inventory");
  fftWords.SetTableName(rb::InventoryWordIndex::kWordsTableName);
  fftMatch.SetTableName("Match");

  // Nothing can be opened without the alias; a new data root gets it pointing at its Database folder.
  std::string ignored;
  if (ffseInventory.DatabaseGetAliasPath(kAliasName, ignored, ffcInventory.ClientID()) != ff::res::kOk)
    ffsInventory.AddAlias(kAliasName, platform::JoinPath(programFolder, "Database"), false);
}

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
  ffsInventory.Close();
  try {
    ffdbInventory.SetReadOnly(false);
    ffsInventory.Open();
    ffsInventory.DeleteAlias(kAliasName);
    ffsInventory.AddAlias(kAliasName, Trimmed(folder), false);
    ffdbInventory.SetAliasName(kAliasName);
    wordIndex.Forget();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void InventoryDatabase::ReleaseDatabase() {
  ffsInventory.CloseDatabase(ffdbInventory);
  ffsInventory.Close();
  if (::chdir(programFolder_.c_str()) != 0) {
    // The folder may have gone; the current directory only matters for relative paths, which the
    // program does not use.
  }
}

}  // namespace app
