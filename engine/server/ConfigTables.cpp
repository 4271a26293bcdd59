/*
 * Loads and saves the engine's settings and aliases as small tables in one folder, and reads a
 * text script that can add to both. Reading goes through one record visitor that turns fields into
 * text by name. Writing goes through one routine that builds a complete scratch table and renames
 * it into place. A single list of setting names, kinds and limits drives the table layout, the
 * parsing and the saving, so its order must match the list of struct members beside it.
 */
#include "engine/server/ConfigTables.h"

#include <algorithm>
#include <functional>
#include <variant>

#include "engine/common/Exceptions.h"
#include "engine/table/FieldText.h"
#include "engine/table/TableFile.h"
#include "platform/ErrorLog.h"
#include "platform/PathResolver.h"

namespace ff {

namespace {

constexpr const char* kAliasTable = "FFSALIAS";
constexpr const char* kAliasScratch = "XXSALIAS";
constexpr const char* kAliasSave = "SAVALIAS";
constexpr const char* kInfoTable = "FFSINFO";
constexpr const char* kInfoScratch = "XXSINFO";
constexpr const char* kInfoSave = "SAVINFO";
constexpr const char* kScriptName = "FFAlias.sc$";

enum class Kind { kText, kNumber, kFlag };
struct InfoField {
  // Compared without regard to case when a setting is looked up, and also used as the field name
  // in the table.
  const char* name;
  Kind kind;
  // Read for kNumber only; the zeros given for texts and flags are not limits.
  int32_t low;  // limits of numbers
  int32_t high;
};

// The settings in their table order.
constexpr InfoField kInfoFields[] = {
    {"ServerName", Kind::kText, 0, 0},
    {"MaxRAM", Kind::kNumber, 1, 2047},
    {"IsSecure", Kind::kFlag, 0, 0},
    {"AutoUp", Kind::kFlag, 0, 0},
    {"AutoMini", Kind::kFlag, 0, 0},
    {"DebugLog", Kind::kFlag, 0, 0},
    {"UseSingleUser", Kind::kFlag, 0, 0},
    {"UseIPXSPX", Kind::kFlag, 0, 0},
    {"IPXSPXLFB", Kind::kFlag, 0, 0},
    {"UseTCPIP", Kind::kFlag, 0, 0},
    {"TCPIPLFB", Kind::kFlag, 0, 0},
    {"TCPPort", Kind::kNumber, 1, 65535},
    {"UDPPortSr", Kind::kNumber, 1, 65535},
    {"UDPPortCl", Kind::kNumber, 1, 65535},
    {"IPXSocketSr", Kind::kNumber, 1, 65535},
    {"IPXSocketCl", Kind::kNumber, 1, 65535},
    {"SPXSocket", Kind::kNumber, 1, 65535},
    {"UseEncrypt", Kind::kFlag, 0, 0},
    {"ReadOnly", Kind::kFlag, 0, 0},
    {"LstMsgIntvl", Kind::kNumber, 1000, 86400000},
    {"KAInterval", Kind::kNumber, 1000, 86400000},
    {"KARetries", Kind::kNumber, 1, 100},
    {"Priority", Kind::kNumber, -2, 2},
    {"TCPInterface", Kind::kNumber, 0, 255},
    {"NoAutoSaveCfg", Kind::kFlag, 0, 0},
    {"TempStoreSize", Kind::kNumber, 1, 2047},
    {"CollectEnabld", Kind::kFlag, 0, 0},
    {"CollectFreq", Kind::kNumber, 1000, 86400000},
};

// The setting's storage in the struct, in the same order as kInfoFields.
std::vector<std::variant<std::string*, int32_t*, bool*>> Slots(TffGeneralInfo& i) {
  // The pointers lead into the struct passed in, so they are valid only while it lives. A new
  // setting needs an entry at the same position here and in kInfoFields, with a pointer type that
  // fits its kind, or std::get throws.
  return {&i.serverName,    &i.maxRam,        &i.isSecure,       &i.autoUp,      &i.autoMini,  &i.debugLog,
          &i.useSingleUser, &i.useIpxSpx,     &i.ipxSpxLfb,      &i.useTcpIp,    &i.tcpIpLfb,  &i.tcpPort,
          &i.udpPortSr,     &i.udpPortCl,     &i.ipxSocketSr,    &i.ipxSocketCl, &i.spxSocket, &i.useEncrypt,
          &i.readOnly,      &i.lstMsgIntvl,   &i.kaInterval,     &i.kaRetries,   &i.priority,  &i.tcpInterface,
          &i.noAutoSaveCfg, &i.tempStoreSize, &i.collectEnabled, &i.collectFreq};
}

// Any other text returns false and leaves the flag as it was.
bool ParseFlag(const std::string& value, bool& flag) {
  std::string upper = value;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (upper == "TRUE" || upper == "1" || upper == "YES")
    flag = true;
  else if (upper == "FALSE" || upper == "0" || upper == "NO")
    flag = false;
  else
    return false;
  return true;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Raising here ends the whole table write, so a value the field can't take never reaches the
// finished table.
void Store(const TffDataDictionary& dict, int32_t field, const std::string& text, uint8_t* record) {
  std::string problem = ParseFieldText(dict, field, text, record);
  if (!problem.empty()) throw EffException(0, dict.Field(field).name + ": " + problem);
}

}  // namespace

// The result says whether the name is a setting, not whether the value was usable: "MaxRAM" with
// "abc" returns true and changes nothing.
bool TffGeneralInfo::Set(const std::string& name, const std::string& value) {
  auto slots = Slots(*this);
  for (size_t i = 0; i < std::size(kInfoFields); ++i) {
    const InfoField& f = kInfoFields[i];
    if (!platform::SameNameNoCase(f.name, name)) continue;
    // Text is cut to 15 characters, the length InfoDictionary gives its text fields.
    if (f.kind == Kind::kText) {
      *std::get<std::string*>(slots[i]) = value.substr(0, 15);
    } else if (f.kind == Kind::kFlag) {
      ParseFlag(value, *std::get<bool*>(slots[i]));
    } else {
      // Out-of-range numbers are moved to the nearest limit: 99999 for TCPPort becomes 65535. Only
      // leading digits count, so "80x" is 80. A number too large for stoll throws and also leaves
      // the setting alone.
      try {
        long long number = std::stoll(value);
        *std::get<int32_t*>(slots[i]) = int32_t(std::clamp<long long>(number, f.low, f.high));
      } catch (const std::exception&) {
        // Not a number: the setting keeps its value.
      }
    }
    return true;
  }
  return false;
}

// WriteAliases stores by field number 0, 1 and 2, so the order of these fields must stay in step
// with it.
TffDataDictionary ConfigTables::AliasDictionary() {
  TffDataDictionary dict(4096);
  dict.AddField("Alias", "", fftShortString, 31, 0, true);
  dict.AddField("Path", "", fftShortString, 219, 0, true);
  dict.AddField("CheckDisk", "", fftBoolean, 0, 0, true);
  return dict;
}

// Fields are added in kInfoFields order because WriteInfo uses a setting's position as its field
// number.
TffDataDictionary ConfigTables::InfoDictionary() {
  TffDataDictionary dict(4096);
  for (const InfoField& f : kInfoFields) {
    switch (f.kind) {
      case Kind::kText:
        dict.AddField(f.name, "", fftShortString, 15, 0, false);
        break;
      case Kind::kNumber:
        dict.AddField(f.name, "", fftInt32, 0, 0, false);
        break;
      case Kind::kFlag:
        dict.AddField(f.name, "", fftBoolean, 0, 0, false);
        break;
    }
  }
  return dict;
}

// Returns the spelling found in the folder, so "ffsalias.ff2" is found even where file names are
// case-sensitive. With no match it returns the path for the name as given, so callers must still
// test that the file exists.
std::string ConfigTables::PathOf(const std::string& name) const {
  for (const std::string& entry : files_.List(folder_))
    if (platform::SameNameNoCase(entry, name)) return platform::JoinPath(folder_, entry, NamesOf(files_));
  return platform::JoinPath(folder_, name, NamesOf(files_));
}

bool ConfigTables::ReadAll(const std::string& table, const std::string& saveName,
                           const std::function<void(const TffDataDictionary&, const uint8_t*)>& visit) {
  std::string path = PathOf(table + ".FF2");
  // Invariant 3: a table an earlier engine left under its save name is the one in force.
  if (!files_.Exists(path) && !saveName.empty()) path = PathOf(saveName + ".FF2");
  if (!files_.Exists(path)) return false;
  auto file = TableFile::Open(files_, buffers_, path);
  // One buffer serves all records; a visitor must copy what it wants to keep.
  std::vector<uint8_t> record(size_t(file->Dictionary().GetRecordLength()));
  IndexPosition position;
  for (bool more = file->First(nullptr, 0, position); more; more = file->Next(nullptr, 0, position)) {
    file->ReadRecord(nullptr, position.ref, record.data());
    visit(file->Dictionary(), record.data());
  }
  return true;
}

bool ConfigTables::ReadAliases(std::vector<TffAlias>& aliases) {
  // Cleared before the table is looked for, so the caller gets an empty list when there is none.
  aliases.clear();
  return ReadAll(kAliasTable, kAliasSave, [&](const TffDataDictionary& dict, const uint8_t* record) {
    int32_t name = dict.GetFieldFromName("Alias");
    int32_t path = dict.GetFieldFromName("Path");
    int32_t check = dict.GetFieldFromName("CheckDisk");
    // Name and path are required, but a table without CheckDisk is still accepted and its aliases
    // get false.
    if (name < 0 || path < 0) throw EffException(0, std::string(kAliasTable) + " has no Alias and Path fields");
    TffAlias alias{FormatFieldText(dict, name, record), FormatFieldText(dict, path, record), false};
    if (check >= 0) alias.checkSpace = FormatFieldText(dict, check, record) == "true";
    // Records with an empty name are skipped; repeated names are kept.
    if (!alias.name.empty()) aliases.push_back(alias);
  });
}

bool ConfigTables::ReadInfo(TffGeneralInfo& info) {
  bool first = true;
  return ReadAll(kInfoTable, kInfoSave, [&](const TffDataDictionary& dict, const uint8_t* record) {
    if (!first) return;  // one record; any more are ignored
    first = false;
    // Fields are matched by name, so a table with fewer, more or reordered fields still loads.
    // Null or absent fields keep the value info already had, and unknown names are ignored by Set.
    for (int32_t field = 0; field < dict.FieldCount(); ++field)
      if (!dict.IsRecordFieldNull(field, record))
        info.Set(dict.Field(field).name, FormatFieldText(dict, field, record));
  });
}

bool ConfigTables::ReadPresent(const std::string& table) {
  // The visitor does nothing: going through each record is the test, and a failure raises. The
  // empty save name turns off the fallback to a save table.
  return ReadAll(table, "", [](const TffDataDictionary&, const uint8_t*) {});
}

void ConfigTables::RestoreSaved(const std::string& finalName, const std::string& saveName) {
  std::string finalPath = PathOf(finalName + ".FF2");
  std::string savePath = PathOf(saveName + ".FF2");
  // With the final table present there is nothing to restore, and the save table is left for
  // Replace to delete.
  if (files_.Exists(finalPath) || !files_.Exists(savePath)) return;
  // An earlier engine renamed the table away and stopped before putting the new one in place.
  files_.Rename(savePath, platform::JoinPath(folder_, finalName + ".FF2", NamesOf(files_)));
  FlushFolderOf(files_, savePath);
}

void ConfigTables::Replace(const std::string& finalName, const std::string& scratchName, const std::string& saveName,
                           const TffDataDictionary& dictionary, size_t count,
                           const std::function<void(size_t, uint8_t*)>& fill) {
  // Done before the build, so that a failure further on leaves the previous table under its own
  // name.
  RestoreSaved(finalName, saveName);
  std::string finalPath = PathOf(finalName + ".FF2");
  std::string scratchPath = PathOf(scratchName + ".FF2");
  std::string savePath = PathOf(saveName + ".FF2");
  // A leftover scratch file may be half filled, so it is removed and never continued.
  if (files_.Exists(scratchPath)) files_.Delete(scratchPath);
  bool built = false;
  try {
    {
      // The inner block makes the table and both transactions go out of scope before the file is
      // renamed.
      auto tx = buffers_.StartTransaction(1);
      auto table = TableFile::Create(files_, buffers_, scratchPath, dictionary, *tx);
      // Set only once creation has succeeded, so the handler knows that the scratch file is this
      // call's to delete.
      built = true;
      buffers_.Commit(*tx);
      auto fillTx = table->StartTransaction();
      std::vector<uint8_t> record(size_t(table->Dictionary().GetRecordLength()));
      for (size_t i = 0; i < count; ++i) {
        // The buffer is reused, so each record is initialised again before fill writes its fields.
        table->Dictionary().InitRecord(record.data());
        fill(i, record.data());
        table->AddRecord(*fillTx, record.data());
      }
      buffers_.Commit(*fillTx);
      table->Flush();
    }
    // Invariant 1: the new table, flushed above, replaces the old in one step.
    files_.Rename(scratchPath, finalPath);
    FlushFolderOf(files_, finalPath);
  } catch (...) {
    try {
      // The file is gone from this name if the rename worked and only the folder flush failed,
      // hence the existence test.
      if (built && files_.Exists(scratchPath)) files_.Delete(scratchPath);
    } catch (...) {
      // A failed clean-up is only logged, so that the caller receives the error that stopped the
      // write.
      platform::LogCurrentError("settings scratch table");
    }
    throw;
  }
  // A save table an earlier engine left beside a whole table is not needed any more.
  if (files_.Exists(savePath)) files_.Delete(savePath);
}

void ConfigTables::WriteAliases(const std::vector<TffAlias>& aliases) {
  TffDataDictionary dict = AliasDictionary();
  // An empty list still produces a table, with no records, and so clears the saved aliases.
  Replace(kAliasTable, kAliasScratch, kAliasSave, dict, aliases.size(), [&](size_t i, uint8_t* record) {
    Store(dict, 0, aliases[i].name, record);
    Store(dict, 1, aliases[i].path, record);
    Store(dict, 2, aliases[i].checkSpace ? "true" : "false", record);
  });
}

void ConfigTables::WriteInfo(const TffGeneralInfo& source) {
  TffDataDictionary dict = InfoDictionary();
  // Slots needs a struct it may point into for writing, so a copy stands in for the const source.
  TffGeneralInfo info = source;
  auto slots = Slots(info);
  Replace(kInfoTable, kInfoScratch, kInfoSave, dict, 1, [&](size_t, uint8_t* record) {
    for (size_t i = 0; i < slots.size(); ++i) {
      std::string text;
      if (auto* s = std::get_if<std::string*>(&slots[i]))
        text = **s;
      else if (auto* n = std::get_if<int32_t*>(&slots[i]))
        text = std::to_string(**n);
      else
        text = *std::get<bool*>(slots[i]) ? "true" : "false";
      // The loop index serves as both slot and field number. Flags are written as "true" or
      // "false", which ParseFlag accepts when they are read back.
      Store(dict, int32_t(i), text, record);
    }
  });
}

// Settings are applied to info line by line as they are read, while aliases are only collected for
// the caller and are neither saved nor checked for duplicates here.
std::vector<TffAlias> ConfigTables::ApplyScript(TffGeneralInfo& info) {
  std::vector<TffAlias> aliases;
  std::string path = PathOf(kScriptName);
  if (!files_.Exists(path)) return aliases;
  auto handle = files_.Open(path, OpenMode::kReadOnly);
  std::string text(size_t(handle->Size()), '\0');
  if (!text.empty()) handle->ReadAt(0, text.data(), text.size());
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Moving past the end stops the loop after a last line that has no newline.
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The shortest usable line has three characters, such as "a;b".
    if (line.size() <= 2) continue;
    size_t semicolon = line.find(';');
    // The separator must stand between other characters.
    if (semicolon == std::string::npos || semicolon == 0 || semicolon + 1 >= line.size()) continue;
    std::string name = Trim(line.substr(0, semicolon));
    std::string value = Trim(line.substr(semicolon + 1));
    if (name.empty() || value.empty()) continue;
    // Settings come first, so an alias can't bear a setting's name: "MaxRAM;4096" sets 2047, the
    // upper limit, and adds no alias.
    if (info.Set(name, value)) continue;
    // 31 is the length of the Alias field. A longer name, or a value that is not a folder, is
    // passed over without an error.
    if (name.size() <= 31 && files_.IsFolder(value)) aliases.push_back({name, value, false});
  }
  return aliases;
}

}  // namespace ff
