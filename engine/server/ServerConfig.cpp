// Loading and saving the engine's own tables in its configuration folder.
#include "engine/server/ConfigTables.h"
#include "engine/server/TffServerEngine.h"
#include "platform/ErrorLog.h"

namespace ff {

void TffServerEngine::LoadConfiguration() {
  ConfigTables tables(files_, buffers_, configDir_);
  TffGeneralInfo info;
  // A table that cannot be read is left alone, and the engine starts with what it has.
  bool infoReadable = true;
  bool aliasesReadable = true;
  try {
    tables.ReadInfo(info);
  } catch (const std::exception&) {
    infoReadable = false;
  }
  std::vector<TffAlias> aliases;
  try {
    tables.ReadAliases(aliases);
  } catch (const std::exception&) {
    aliasesReadable = false;
    aliases.clear();
  }
  aliases_.Replace(aliases);
  for (const char* table : {"FFSUSER", "FFSINDEX"}) {
    try {
      tables.ReadPresent(table);
    } catch (const std::exception&) {
      platform::LogCurrentError("server settings");
      // Users and index helpers do not change what this engine does.
    }
  }
  try {
    for (const TffAlias& alias : tables.ApplyScript(info)) {
      aliases_.Remove(alias.name);
      aliases_.Add(alias.name, alias.path, alias.checkSpace);
    }
  } catch (const std::exception&) {
    platform::LogCurrentError("server script");
    // An unreadable script is skipped like a missing one.
  }
  buffers_.SetMaxRam(size_t(info.maxRam) << 20);
  if (info.readOnly) readOnly_ = true;
  if (info.noAutoSaveCfg) autoSaveCfg_ = false;
  if (readOnly_ || !autoSaveCfg_) return;
  try {
    if (infoReadable) tables.WriteInfo(info);
    if (aliasesReadable) tables.WriteAliases(aliases_.All());
  } catch (const std::exception&) {
    platform::LogCurrentError("server settings");
    // A configuration folder that cannot be written still lets the engine run.
  }
}

void TffServerEngine::SaveAliases() {
  if (readOnly_ || !autoSaveCfg_ || configDir_.empty()) return;
  try {
    ConfigTables(files_, buffers_, configDir_).WriteAliases(aliases_.All());
  } catch (const std::exception&) {
    platform::LogCurrentError("server settings");
    // The change holds for this run even when the folder cannot be written.
  }
}

}  // namespace ff
