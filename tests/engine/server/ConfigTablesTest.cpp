/*
 * Checks how ConfigTables keeps aliases and settings in tables in a configuration folder, and how
 * TffServerEngine loads and saves them. A rewrite of the alias table passes through a scratch name
 * (XXSALIAS) and a save name (SAVALIAS) and ends with FFSALIAS.FF2 alone. Several tests break that
 * sequence at a rename or a flush and then read the folder again. The engine tests call
 * SetConfigDir() before Startup(), since the start is when the folder is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/common/ForwardingFileSystem.h"
#include "engine/server/ConfigTables.h"
#include "engine/server/TffServerEngine.h"
#include "engine/table/TableFile.h"
#include "tests/support/PowerCut.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

bool HasFile(const testsupport::TempFolder& folder, const char* name) { return std::filesystem::exists(folder / name); }

std::vector<std::string> AliasNames(TffServerEngine& engine) {
  std::vector<TffAlias> aliases;
  engine.DatabaseAliasList(aliases, 0);
  std::vector<std::string> names;
  for (const auto& a : aliases) names.push_back(a.name);
  return names;
}

TEST(ConfigTables, AnAddedAliasSurvivesARestart) {
  testsupport::TempFolder config;
  testsupport::TempFolder data;
  {
    // This engine is destroyed at the end of the block, so the second one can know the alias only
    // from the folder.
    TffServerEngine engine;
    engine.SetConfigDir(config.Path());
    engine.Startup();
    ASSERT_EQ(engine.DatabaseAddAlias("Inventory", data.Path(), true, 0), res::kOk);
    EXPECT_TRUE(HasFile(config, "FFSALIAS.FF2"));
    // The scratch and save names must be gone after a successful rewrite.
    EXPECT_FALSE(HasFile(config, "XXSALIAS.FF2"));
    EXPECT_FALSE(HasFile(config, "SAVALIAS.FF2"));
  }
  TffServerEngine engine;
  engine.SetConfigDir(config.Path());
  engine.Startup();
  std::string path;
  ASSERT_EQ(engine.DatabaseGetAliasPath("Inventory", path, 0), res::kOk);
  // The path comes back in the form AliasList::FullPath gives it, not necessarily as it was passed
  // in.
  EXPECT_EQ(path, AliasList::FullPath(data.Path()));
  std::vector<TffAlias> aliases;
  engine.DatabaseAliasList(aliases, 0);
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_TRUE(aliases[0].checkSpace);
  // Settings are written at every start, with their defaults.
  EXPECT_TRUE(HasFile(config, "FFSINFO.FF2"));
}

TEST(ConfigTables, TheAliasTableHasItsDictionary) {
  FaultFileSystem files;
  files.MakeFolder("/cfg");
  BufferManager buffers;
  ConfigTables tables(files, buffers, "/cfg");
  tables.WriteAliases({{"A", "/a", false}, {"B", "/b", true}});
  auto table = TableFile::Open(files, buffers, "/cfg/FFSALIAS.FF2");
  const TffDataDictionary& d = table->Dictionary();
  EXPECT_EQ(d.BlockSize(), 4096);
  // One field for each member of an alias: name, path and the space check.
  ASSERT_EQ(d.FieldCount(), 3);
  EXPECT_EQ(d.Field(0).name, "Alias");
  EXPECT_EQ(d.Field(0).type, fftShortString);
  EXPECT_EQ(d.Field(0).units, 31);
  EXPECT_EQ(d.Field(1).units, 219);
  EXPECT_EQ(d.Field(2).type, fftBoolean);
  EXPECT_EQ(d.IndexCount(), 1);
  EXPECT_EQ(table->RecordCount(nullptr), 2u);
}

TEST(ConfigTables, DeletingTheLastAliasLeavesAnEmptyTable) {
  testsupport::TempFolder config;
  TffServerEngine engine;
  engine.SetConfigDir(config.Path());
  engine.Startup();
  ASSERT_EQ(engine.DatabaseAddAlias("Only", config.Path(), false, 0), res::kOk);
  ASSERT_EQ(engine.DatabaseDeleteAlias("Only", 0), res::kOk);
  ASSERT_TRUE(HasFile(config, "FFSALIAS.FF2"));
  FileSystem& files = PosixFiles();
  BufferManager buffers;
  // Starts with an entry that is not in the table, to show that ReadAliases replaces the list
  // instead of adding to it. It returns true because the table exists, even with no records.
  std::vector<TffAlias> aliases{{"stale", "/", false}};
  EXPECT_TRUE(ConfigTables(files, buffers, config.Path()).ReadAliases(aliases));
  EXPECT_TRUE(aliases.empty());
}

// Passes everything through, but refuses to rename the scratch table into place.
class RefusingRename : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  void Rename(const std::string& from, const std::string& to) override {
    // Matches the source name only, so moving the current table to or from its save name still
    // goes through and the old table can be restored.
    if (from.find("XXSALIAS") != std::string::npos) throw EffException(0, "rename refused");
    inner_.Rename(from, to);
  }
};

TEST(ConfigTables, AFailedRenameKeepsThePreviousTable) {
  FaultFileSystem files;
  files.MakeFolder("/cfg");
  BufferManager buffers;
  ConfigTables(files, buffers, "/cfg").WriteAliases({{"Old", "/old", false}});
  RefusingRename refusing(files);
  EXPECT_THROW(ConfigTables(refusing, buffers, "/cfg").WriteAliases({{"New", "/new", false}}), EffException);
  std::vector<TffAlias> aliases;
  // Reads through the plain file system, which shares its files with the refusing wrapper.
  ASSERT_TRUE(ConfigTables(files, buffers, "/cfg").ReadAliases(aliases));
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_EQ(aliases[0].name, "Old");
  // The failed rewrite must also clean up: neither the scratch nor the save name is left.
  EXPECT_EQ(files.List("/cfg"), std::vector<std::string>{"FFSALIAS.FF2"});
}

std::vector<std::string> NamesIn(FileSystem& files) {
  // Uses its own BufferManager so that blocks held by the writer's buffers can't stand in for what
  // is in the files.
  BufferManager buffers;
  std::vector<TffAlias> aliases;
  ConfigTables(files, buffers, "/cfg").ReadAliases(aliases);
  std::vector<std::string> names;
  for (const auto& alias : aliases) names.push_back(alias.name);
  return names;
}

TEST(ConfigTables, APowerCutAtAnyFlushLeavesTheOldTableOrTheNew) {
  // Each round cuts one flush later than the last. There is no upper bound: the loop ends when a
  // rewrite completes before its cut.
  for (int cutAt = 0;; ++cutAt) {
    SCOPED_TRACE("power cut before flush " + std::to_string(cutAt));
    FaultFileSystem files;
    files.MakeFolder("/cfg");
    {
      BufferManager buffers;
      // Written through the plain file system, so these flushes don't count towards the cut.
      ConfigTables(files, buffers, "/cfg").WriteAliases({{"Old", "/old", false}});
    }
    testsupport::PowerCut cut(files);
    cut.flushesBeforeCut = cutAt;
    // The exception is expected when the cut strikes and is dropped, because the test judges only
    // what the folder holds afterwards.
    try {
      BufferManager buffers;
      ConfigTables(cut, buffers, "/cfg").WriteAliases({{"New", "/new", false}});
    } catch (const EffException&) {
    }
    // A count that is not used up means the rewrite ended before the cut was reached.
    bool finished = cut.flushesBeforeCut != 0;
    files.Crash();
    auto names = NamesIn(files);
    EXPECT_TRUE(names == std::vector<std::string>{"Old"} || names == std::vector<std::string>{"New"});
    if (finished) {
      // After a complete rewrite the old table is no longer acceptable: the new one has to survive
      // the crash.
      EXPECT_EQ(names, std::vector<std::string>{"New"});
      break;
    }
  }
}

TEST(ConfigTables, ATableLeftUnderItsSaveNameIsReadAndPutBack) {
  FaultFileSystem files;
  files.MakeFolder("/cfg");
  BufferManager buffers;
  ConfigTables(files, buffers, "/cfg").WriteAliases({{"Kept", "/kept", false}});
  files.Rename("/cfg/FFSALIAS.FF2", "/cfg/SAVALIAS.FF2");  // an engine stopped between its renames
  // With no table under the live name, reading falls back to the save name.
  EXPECT_EQ(NamesIn(files), std::vector<std::string>{"Kept"});
  ConfigTables(files, buffers, "/cfg").WriteAliases({{"Kept", "/kept", false}, {"More", "/more", false}});
  EXPECT_EQ(NamesIn(files), (std::vector<std::string>{"Kept", "More"}));
  // The next rewrite leaves only the live name, so the save name can't supply outdated aliases
  // later.
  EXPECT_EQ(files.List("/cfg"), std::vector<std::string>{"FFSALIAS.FF2"});
}

TEST(ConfigTables, NothingIsWrittenWhenReadOnlyOrAutoSaveIsOff) {
  for (bool readOnly : {true, false}) {
    testsupport::TempFolder config;
    TffServerEngine engine;
    engine.SetConfigDir(config.Path());
    engine.bseSetReadOnly(readOnly);
    // Has the same value as readOnly. The first round is read-only with auto-save on, the second
    // writable with auto-save off, so each setting alone must prevent writing.
    engine.bseSetAutoSaveCfg(!readOnly ? false : true);
    engine.Startup();
    // The call still succeeds, because the alias is added to the running engine. The folder stays
    // empty, without even the settings table that a start normally writes.
    ASSERT_EQ(engine.DatabaseAddAlias("A", config.Path(), false, 0), res::kOk);
    EXPECT_TRUE(std::filesystem::is_empty(config.Path())) << "read-only " << readOnly;
  }
}

TEST(ConfigTables, AnUnreadableAliasTableIsLeftAloneAtStart) {
  testsupport::TempFolder config;
  std::string junk(4096, 'x');
  config.Write("FFSALIAS.FF2", junk);
  TffServerEngine engine;
  engine.SetConfigDir(config.Path());
  // Startup must get past the junk without throwing and carry on with no aliases.
  engine.Startup();
  EXPECT_TRUE(AliasNames(engine).empty());
  std::ifstream in(config / "FFSALIAS.FF2", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compared byte for byte: starting up must not replace a table it couldn't read.
  EXPECT_EQ(kept, junk);
}

TEST(ConfigTables, TheScriptSetsSettingsAndAddsAliasesOfExistingFolders) {
  testsupport::TempFolder config;
  testsupport::TempFolder pictures;
  // The first line ends in CR LF and the others in LF, and both must parse. Malformed lines are
  // skipped without ending the script, and the last alias is dropped because its folder doesn't
  // exist.
  config.Write("FFAlias.sc$",
               "MaxRAM;50\r\n"
               "ab\n"      // too short
               ";Lead\n"   // nothing before the separator
               "Trail;\n"  // nothing after it
               "NoSeparatorHere\n"
               "TCPPort;999999\n"  // clamped to its limit
               "Pics;" +
                   pictures.Path() +
                   "\n"
                   "Gone;/no/such/folder/at/all\n");
  FileSystem& files = PosixFiles();
  BufferManager buffers;
  TffGeneralInfo info;
  // Names that are settings go into info; other names become aliases in the returned list. 999999
  // is brought down to 65535.
  auto aliases = ConfigTables(files, buffers, config.Path()).ApplyScript(info);
  EXPECT_EQ(info.maxRam, 50);
  EXPECT_EQ(info.tcpPort, 65535);
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_EQ(aliases[0].name, "Pics");

  TffServerEngine engine;
  engine.SetConfigDir(config.Path());
  engine.Startup();
  EXPECT_EQ(AliasNames(engine), std::vector<std::string>{"Pics"});
  // MaxRAM counts megabytes: 50 shifted left by 20 bits is 52,428,800 bytes.
  EXPECT_EQ(engine.Buffers().MaxRam(), size_t(50) << 20);
}

}  // namespace
}  // namespace ff
