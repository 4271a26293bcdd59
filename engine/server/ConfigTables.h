// The engine's own tables in its configuration folder: aliases ("FFSALIAS"), general settings
// ("FFSINFO"), users ("FFSUSER") and index helpers ("FFSINDEX"), and the alias script.
//
// Invariants of the configuration folder:
//  1. "FFSALIAS" and "FFSINFO" are only ever replaced whole: a new table is built and filled
//     under a scratch name ("XXS..."), committed (so flushed), renamed over the old one in one
//     step, and the folder is flushed. At every moment, a crash included, the folder holds the
//     previous table or the new one. A scratch table left by a crash is removed on the next write.
//  2. A table that cannot be read is never overwritten at start, so nothing is lost silently.
//  3. A save table ("SAV...") that an earlier engine left in place of a missing table is read in
//     its stead, and put back before the table is replaced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/FileAccess.h"
#include "engine/server/AliasList.h"
#include "engine/table/BufferManager.h"
#include "engine/table/DataDictionary.h"

namespace ff {

// The general settings with their defaults; only MaxRAM, TempStoreSize, ReadOnly and
// NoAutoSaveCfg change what this engine does.
struct TffGeneralInfo {
  std::string serverName = "Stowbase Server";
  int32_t maxRam = 10;  // megabytes
  bool isSecure = false;
  bool autoUp = false;
  bool autoMini = false;
  bool debugLog = false;
  bool useSingleUser = true;
  bool useIpxSpx = false;
  bool ipxSpxLfb = false;
  bool useTcpIp = false;
  bool tcpIpLfb = false;
  int32_t tcpPort = 25445;
  int32_t udpPortSr = 25445;
  int32_t udpPortCl = 25446;
  int32_t ipxSocketSr = 25445;
  int32_t ipxSocketCl = 25446;
  int32_t spxSocket = 25447;
  bool useEncrypt = true;
  bool readOnly = false;
  int32_t lstMsgIntvl = 30000;
  int32_t kaInterval = 5000;
  int32_t kaRetries = 4;
  int32_t priority = 0;
  int32_t tcpInterface = 0;
  bool noAutoSaveCfg = false;
  int32_t tempStoreSize = 20;  // megabytes
  bool collectEnabled = true;
  int32_t collectFreq = 30000;

  // Sets a setting by its table field name, kept within its limits; false for another name.
  bool Set(const std::string& name, const std::string& value);
};

class ConfigTables {
 public:
  ConfigTables(FileSystem& files, BufferManager& buffers, std::string folder)
      : files_(files), buffers_(buffers), folder_(std::move(folder)) {}

  static TffDataDictionary AliasDictionary();
  static TffDataDictionary InfoDictionary();

  // False when the table is absent; raises when it is there but cannot be read.
  bool ReadAliases(std::vector<TffAlias>& aliases);
  bool ReadInfo(TffGeneralInfo& info);
  // Reads a table that only has to be readable ("FFSUSER", "FFSINDEX"); false when absent.
  bool ReadPresent(const std::string& table);

  // Replaces the table whole (invariant 1); raises on failure with the previous table kept.
  void WriteAliases(const std::vector<TffAlias>& aliases);
  void WriteInfo(const TffGeneralInfo& info);

  // Applies "FFAlias.sc$" when present: settings to info, other names as aliases of existing
  // folders. Returns the aliases it names.
  std::vector<TffAlias> ApplyScript(TffGeneralInfo& info);

 private:
  // The file of that name in the folder, matched without regard to case.
  std::string PathOf(const std::string& name) const;
  // Invariant 3.
  void RestoreSaved(const std::string& finalName, const std::string& saveName);
  // Builds the scratch table, fills it with count records made by fill, and renames it into place.
  void Replace(const std::string& finalName, const std::string& scratchName, const std::string& saveName,
               const TffDataDictionary& dictionary, size_t count, const std::function<void(size_t, uint8_t*)>& fill);
  // Every record of a table in sequential order, as read by visit.
  bool ReadAll(const std::string& table, const std::string& saveName,
               const std::function<void(const TffDataDictionary&, const uint8_t*)>& visit);

  FileSystem& files_;
  BufferManager& buffers_;
  std::string folder_;
};

}  // namespace ff
