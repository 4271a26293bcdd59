/*
 * Checks how the engine, client, session and database objects find one another by name, open and
 * close together, and report errors. The fixture links the client to the engine directly, the
 * session to the client by name, and the database to the session by name. It names the alias
 * Inventory but does not register it, so a test that wants to open the database through it must
 * add it first. Failures are compared by error code through CodeOf.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffServerEngine.h"
#include "tests/support/EngineErrors.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

using testsupport::CodeOf;

// The object tree the main window sets up, on a fresh engine.
class ClientObjects : public ::testing::Test {
 protected:
  ClientObjects() {
    engine.Startup();
    client.SetClientName("cTest");
    client.SetServerEngine(&engine);
    session.SetSessionName("sTest");
    session.SetClientName("cTest");
    database.SetDatabaseName("dbTest");
    database.SetSessionName("sTest");
    database.SetAliasName("Inventory");
  }

  // Members are destroyed in reverse order, so the database, session and client go before the
  // engine they use, and the folder goes last.
  testsupport::TempFolder folder;
  TffServerEngine engine;
  TffClient client;
  TffSession session;
  TffDatabase database;
};

TEST_F(ClientObjects, AliasErrorsRaiseTheirCodes) {
  EXPECT_EQ(CodeOf([&] { session.DeleteAlias("Inventory"); }), res::kUnknownDatabase);
  session.AddAlias("Inventory", folder.Path(), false);
  EXPECT_EQ(CodeOf([&] { session.AddAlias("Inventory", folder.Path(), false); }), res::kNameNotUnique);
  // Alias names compare exactly, case included.
  EXPECT_EQ(CodeOf([&] { session.AddAlias("INVENTORY", folder.Path(), false); }), res::kOk);
  EXPECT_EQ(CodeOf([&] { session.DeleteAlias("Inventory"); }), res::kOk);
  EXPECT_EQ(CodeOf([&] { session.DeleteAlias("Inventory"); }), res::kUnknownDatabase);
}

TEST_F(ClientObjects, AnAliasToAMissingFolderIsAddedButCannotBeOpened) {
  // The path is not checked when the alias is added; the missing folder comes to light only when
  // the database is opened.
  session.AddAlias("Inventory", folder / "missing", false);
  EXPECT_EQ(CodeOf([&] { database.Open(); }), res::kDirectoryMissing);
  EXPECT_FALSE(database.Active());
}

TEST_F(ClientObjects, OpeningADatabaseOpensItsOwnersFirst) {
  session.AddAlias("Inventory", folder.Path(), false);
  // Both owners are closed by hand, so that database.Open() has to bring them up itself whatever
  // AddAlias left open.
  session.Close();
  client.Close();
  database.Open();
  EXPECT_TRUE(client.Active());
  EXPECT_TRUE(session.Active());
  EXPECT_TRUE(database.Active());
  EXPECT_EQ(engine.DatabasePath(database.DatabaseID()), folder.Path());
}

TEST_F(ClientObjects, ClosingTheClientClosesItsDependentsFirst) {
  session.AddAlias("Inventory", folder.Path(), false);
  database.Open();
  client.Close();
  EXPECT_FALSE(database.Active());
  EXPECT_FALSE(session.Active());
}

TEST_F(ClientObjects, AnOpenDatabaseRefusesChangesWith54551) {
  session.AddAlias("Inventory", folder.Path(), false);
  database.Open();
  EXPECT_EQ(CodeOf([&] { database.SetReadOnly(true); }), res::kDsDatabaseOpen);
  EXPECT_EQ(CodeOf([&] { database.SetAliasName("Other"); }), res::kDsDatabaseOpen);
  database.Close();
  EXPECT_EQ(CodeOf([&] { database.SetAliasName("Other"); }), res::kOk);
}

TEST_F(ClientObjects, UnknownAliasGives10014) {
  EXPECT_EQ(CodeOf([&] { database.Open(); }), res::kUnknownDatabase);
}

TEST_F(ClientObjects, AliasTextThatIsAPathOpensTheFolderDirectly) {
  // No alias is registered here, so the text can only be taken as a folder.
  database.SetAliasName(folder.Path());
  database.Open();
  EXPECT_EQ(engine.DatabasePath(database.DatabaseID()), folder.Path());
}

TEST_F(ClientObjects, MissingNamesGiveTheirMessages) {
  TffDatabase unnamed;
  EXPECT_EQ(CodeOf([&] { unnamed.Open(); }), res::kDsNameNotSpecified);
  unnamed.SetDatabaseName("dbOther");
  EXPECT_EQ(CodeOf([&] { unnamed.Open(); }), res::kDsNoOwnerName);
  try {
    TffSession orphan;
    orphan.Open();
  } catch (const EffDatabaseError& e) {
    // The message ends with the code in hexadecimal and then decimal: $D509 is 54537.
    EXPECT_STREQ(e.what(), "Stowbase: Please specify a [SessionName] for this component [$D509/54537]");
  }
}

// The nearest level with its own value wins. The database starts at 10000, follows the session to
// 5000, and keeps 20 once it is set on the database itself.
TEST_F(ClientObjects, TimeOutsAreInheritedWhereMinusOne) {
  EXPECT_EQ(database.EffectiveTimeout(), 10000);
  session.SetTimeOut(5000);
  EXPECT_EQ(database.EffectiveTimeout(), 5000);
  database.SetTimeout(20);
  EXPECT_EQ(database.EffectiveTimeout(), 20);
}

TEST_F(ClientObjects, AnExclusiveDatabaseExcludesOtherSessions) {
  session.AddAlias("Inventory", folder.Path(), false);
  // The second session belongs to the same client, so the exclusion works between sessions and not
  // just between clients.
  TffSession second;
  second.SetSessionName("sSecond");
  second.SetClientName("cTest");
  TffDatabase other;
  other.SetDatabaseName("dbOther");
  other.SetSessionName("sSecond");
  other.SetAliasName("Inventory");

  database.SetExclusive(true);
  database.Open();
  EXPECT_EQ(CodeOf([&] { other.Open(); }), res::kNoExclusiveUse);
  database.Close();
  // With exclusive use given up, both sessions can hold the folder open at once.
  database.SetExclusive(false);
  database.Open();
  EXPECT_EQ(CodeOf([&] { other.Open(); }), res::kOk);
}

TEST_F(ClientObjects, FolderNamesAreMatchedWithoutCase) {
  std::filesystem::create_directories(folder / "Kitchen");
  session.AddAlias("Inventory", folder / "KITCHEN", false);
  database.Open();
  // The engine reports the folder as it is spelled on disk, not as the alias spells it, which
  // matters where file names are case-sensitive.
  EXPECT_EQ(engine.DatabasePath(database.DatabaseID()), folder / "Kitchen");
}

}  // namespace
}  // namespace ff
