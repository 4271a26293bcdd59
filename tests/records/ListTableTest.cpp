// A drop-down's list table read and written whole, over an engine whose file system fails on
// request: the editor's Save leaves the old list or the new one, never a part of either.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/client/TffTable.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/server/TffServerEngine.h"
#include "inventory/DropDownLists.h"
#include "records/ListTable.h"
#include "tests/support/PowerCut.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempFolder.h"

namespace records {
namespace {

using Items = std::vector<std::string>;

// The engine over a file system, and a client, session, database and list table object as the
// main window has them. Only one lives at a time, since client objects are known by name.
struct Engine {
  Engine(ff::FileSystem& files, const std::string& folder) : engine(files) {
    engine.Startup();
    client.SetClientName("cList");
    client.SetServerEngine(&engine);
    session.SetSessionName("sList");
    session.SetClientName("cList");
    database.SetDatabaseName("dbList");
    database.SetSessionName("sList");
    database.SetAliasName(folder);
    fftList.SetDatabaseName("dbList");
    fftList.SetSessionName("sList");
  }
  ~Engine() {
    fftList.Close();
    database.Close();
  }

  ff::TffServerEngine engine;
  ff::TffClient client;
  ff::TffSession session;
  ff::TffDatabase database;
  ff::TffTable fftList;
};

class ListTableTest : public ::testing::Test {
 protected:
  // A fresh in-memory disk holding the list "Colour" (Item of 15 characters) with items.
  void MakeDisk(const Items& items) {
    engine_.reset();
    cut_.reset();
    files_ = std::make_unique<ff::FaultFileSystem>();
    cut_ = std::make_unique<testsupport::PowerCut>(*files_);
    files_->MakeFolder(folder_.Path());  // the engine checks its alias folder on its own disk
    Start();
    inventory::DropDownLists lists(engine_->database, engine_->fftList, messages_);
    ASSERT_TRUE(lists.CreateListTable("Colour", 15, items));
  }
  // The program starting over the same disk, as after it stopped.
  void Start() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(*cut_, folder_.Path());
  }
  // The power fails: the program stops with nothing more made durable, then starts again.
  void CrashAndStart() {
    cut_->FailNow();
    engine_.reset();
    files_->Crash();
    cut_->flushesBeforeCut = -1;
    cut_->keepJournals = false;
    Start();
  }
  ListTable Table() { return ListTable(engine_->database, engine_->fftList, messages_); }
  Items Read() {
    std::optional<LoadedList> list = Table().Load("Colour");
    return list ? list->items : Items{"<cannot load>"};
  }

  testsupport::TempFolder folder_;
  testsupport::RecordedMessages messages_;
  std::unique_ptr<ff::FaultFileSystem> files_;
  std::unique_ptr<testsupport::PowerCut> cut_;
  std::unique_ptr<Engine> engine_;
};

const Items kOld = {"Red", "Green", "Blue"};
const Items kNew = {"Amber", "Blue", "Cobalt", "Dun", "Ecru"};

TEST_F(ListTableTest, LoadGivesTheRowsInTableOrderAndTheItemLength) {
  MakeDisk(kOld);
  const std::optional<LoadedList> list = Table().Load("Colour");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, kOld);
  EXPECT_EQ(list->itemLength, 15);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ListTableTest, AMissingTableIsReportedAndLoadsNothing) {
  MakeDisk(kOld);
  EXPECT_FALSE(Table().Load("Shelf"));
  EXPECT_EQ(messages_.shown, (std::vector<std::string>{"Error, Cannot open List table."}));
}

TEST_F(ListTableTest, ReplaceWritesTheNewListInItsOrderAndAnEmptyListLeavesNoRows) {
  MakeDisk(kOld);
  ASSERT_TRUE(Table().Replace("Colour", kNew));
  Start();
  EXPECT_EQ(Read(), kNew);
  ASSERT_TRUE(Table().Replace("Colour", {}));
  Start();
  EXPECT_EQ(Read(), Items{});
  EXPECT_TRUE(messages_.shown.empty());
}

// The list's order is the table's stored order: it must hold however saves and appended entries
// shrink and grow the table.
TEST_F(ListTableTest, TheOrderHoldsThroughSavesThatShrinkAndGrowAndEntriesAppended) {
  MakeDisk(kOld);
  const std::pair<Items, std::string> steps[] = {
      {{"B", "A"}, ""}, {{"E", "D", "C", "B", "A"}, ""}, {{}, "F"}, {{"F", "E", "D"}, ""}, {{}, "G"}, {{"Z"}, "Y"},
  };
  Items expected;
  for (const auto& [saved, appended] : steps) {
    if (!saved.empty()) {
      ASSERT_TRUE(Table().Replace("Colour", saved));
      expected = saved;
    }
    if (!appended.empty()) {
      inventory::DropDownLists lists(engine_->database, engine_->fftList, messages_);
      ASSERT_TRUE(lists.AppendItem("Colour", appended));
      expected.push_back(appended);
    }
    EXPECT_EQ(Read(), expected);
  }
}

TEST_F(ListTableTest, AnEntryLongerThanTheItemFieldIsRefusedBeforeAnythingIsWritten) {
  MakeDisk(kOld);
  const int writes = files_->WriteCount();
  EXPECT_FALSE(Table().Replace("Colour", {"Amber", "Sixteen letters!"}));
  EXPECT_EQ(files_->WriteCount(), writes);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].find("\"Sixteen letters!\" does not fit its 15 characters"), std::string::npos);
  EXPECT_EQ(Read(), kOld);
}

// Every write of the Save is made to fail in turn, and the program then stops and starts again.
// Emptying the table and appending the rows one by one, each committed on its own, would leave
// an empty or half-written list here.
TEST_F(ListTableTest, AFailedWriteAnywhereInSaveLeavesTheOldListOrTheNewOneWhole) {
  MakeDisk(kOld);
  const int before = files_->WriteCount();
  ASSERT_TRUE(Table().Replace("Colour", kNew));
  const int writesOfSave = files_->WriteCount() - before;
  ASSERT_GT(writesOfSave, 1);

  bool oldKeptAfterAFailure = false;
  for (int failing = 1; failing <= writesOfSave; ++failing) {
    SCOPED_TRACE("failing write " + std::to_string(failing));
    MakeDisk(kOld);
    messages_.shown.clear();
    files_->FailWriteNumber(failing);
    const bool saved = Table().Replace("Colour", kNew);
    files_->FailWriteNumber(0);
    // A write in place that fails once is tried again from the journal, and then the save stands.
    if (saved) {
      EXPECT_TRUE(messages_.shown.empty());
    } else {
      ASSERT_EQ(messages_.shown.size(), 1u);
      EXPECT_EQ(messages_.shown[0].rfind("Error, Cannot save the Colour list.\n", 0), 0u) << messages_.shown[0];
    }
    CrashAndStart();
    const Items after = Read();
    EXPECT_TRUE(after == kOld || after == kNew) << testing::PrintToString(after);
    oldKeptAfterAFailure = oldKeptAfterAFailure || after == kOld;
  }
  EXPECT_TRUE(oldKeptAfterAFailure);
}

TEST_F(ListTableTest, AFortyCharacterNameHasItsListUnderTheFirstThirtyOneCharacters) {
  MakeDisk({});
  const std::string name(40, 'L');
  inventory::DropDownLists lists(engine_->database, engine_->fftList, messages_);
  ASSERT_TRUE(lists.CreateListTable(name, 20, {"one"}));
  ASSERT_TRUE(lists.AppendItem(name, "two"));
  const std::optional<LoadedList> list = Table().Load(std::string(31, 'L'));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (Items{"one", "two"}));
}

}  // namespace
}  // namespace records
