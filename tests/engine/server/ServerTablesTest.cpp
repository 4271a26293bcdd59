/*
 * Runs the server engine's table, cursor, lock and transaction calls directly and checks their
 * result codes, where 0 means success. The fixture builds one engine over a FaultFileSystem and
 * opens a client, a session and a database on it; a test then builds a table from a dictionary,
 * opens cursors by table name, and passes records as raw byte buffers laid out by that same
 * dictionary. Cursors on one table share its records and locks but keep their own positions and
 * modes. Where the bytes that reach the file matter, the tests read them from the file system
 * rather than through a cursor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/server/TffServerEngine.h"
#include "tests/support/PowerCut.h"

namespace ff {
namespace {

// A table of (ID Int32, Name NullAnsiStr 20) with a unique index on ID and one on Name.
TffDataDictionary PeopleDictionary() {
  TffDataDictionary dict(8192);
  // The last argument makes a field required. ID must be given in an inserted record, while Name
  // may be left without a value.
  dict.AddField("ID", "", fftInt32, 0, 0, true);
  dict.AddField("Name", "", fftNullAnsiStr, 20, 0, false);
  // Indexes refer to fields by number in the order of the AddField calls, so {0} is ID and {1} is
  // Name. Reordering the fields means changing these numbers and those in Record and IdOf.
  dict.AddIndex("ByID", "", 0, 1, {0}, {}, false, true, false);
  // ByName accepts equal names, unlike ByID: several tests insert many records that are all called
  // "x" and expect success.
  dict.AddIndex("ByName", "", 0, 1, {1}, {}, true, true, true);
  return dict;
}

class ServerTables : public ::testing::Test {
 protected:
  // The folder has to exist before the database is opened, since opening a missing one gives
  // kDirectoryMissing. The checks are EXPECT because gtest's ASSERT macros return from the
  // function, which a constructor does not allow.
  ServerTables() : engine(files) {
    engine.Startup();
    files.MakeFolder("/tmp");
    EXPECT_EQ(engine.ClientAdd(client, "c", 10000), 0);
    EXPECT_EQ(engine.SessionAdd(client, -1, session), 0);
    EXPECT_EQ(engine.DatabaseOpenNoAlias(client, "/tmp", omReadWrite, smShared, 10000, db), 0);
  }

  // Builds a record in the dictionary's layout. With a null name the Name field stays as
  // InitRecord left it, which is enough for a record that serves only as a search key on ByID.
  std::vector<uint8_t> Record(const TffDataDictionary& dict, int32_t id, const char* name) {
    std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
    dict.InitRecord(record.data());
    dict.SetRecordField(0, record.data(), reinterpret_cast<const uint8_t*>(&id));
    if (name) {
      // Twenty characters and a terminator. The buffer starts as zeros and only the characters are
      // copied, so the name must have at most 20 of them to stay terminated.
      std::vector<uint8_t> text(21, 0);
      std::memcpy(text.data(), name, std::strlen(name));
      dict.SetRecordField(1, record.data(), text.data());
    }
    return record;
  }

  // Copies the four bytes out rather than casting the pointer, so the field's offset need not be
  // aligned for an int32_t.
  int32_t IdOf(const TffDataDictionary& dict, const std::vector<uint8_t>& record) {
    int32_t id;
    std::memcpy(&id, record.data() + dict.GetFieldOffset(0), 4);
    return id;
  }

  // Called without an index name, this gives a cursor that walks in file order. A failed open
  // marks the test as failed but still returns, with the cursor ID as TableOpen left it.
  TffCursorID Open(const char* index = "", TffOpenMode mode = omReadWrite) {
    TffCursorID cursor = 0;
    TffTableOpenReply reply;
    EXPECT_EQ(engine.TableOpen(db, "People", false, index, 0, mode, smShared, -1, cursor, reply), 0);
    return cursor;
  }

  // Builds People with one record of that ID; returns the cursor (on ByID) that added it.
  TffCursorID PeopleWithOne(int32_t id) {
    // Builds without overwrite, so it can be used once for a folder: a second call would get
    // kTableExists from TableBuild.
    auto dict = PeopleDictionary();
    EXPECT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
    TffCursorID cursor = Open("ByID");
    auto record = Record(dict, id, "x");
    EXPECT_EQ(engine.RecordInsert(cursor, ffltNoLock, record.data()), 0);
    return cursor;
  }

  // Moves the cursor to the beginning first, so the result does not depend on where it stood, and
  // its old position is lost. The first nonzero result ends the walk. The buffer is sized for the
  // People layout, so the cursor must be on such a table.
  std::vector<int32_t> Walk(TffCursorID cursor) {
    std::vector<int32_t> ids;
    auto dict = PeopleDictionary();
    std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
    engine.CursorSetToBegin(cursor);
    while (engine.RecordGetNext(cursor, ffltNoLock, record.data()) == 0) ids.push_back(IdOf(dict, record));
    return ids;
  }

  // Must stay declared before engine. Members are built in this order and destroyed in reverse, so
  // the file system is ready when the engine receives it and is still there while the engine shuts
  // down.
  FaultFileSystem files;
  TffServerEngine engine;
  TffClientID client = 0;
  TffSessionID session = 0;
  TffDatabaseID db = 0;
};

TEST_F(ServerTables, BuildRefusesAnExistingTableWithoutOverwrite) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  EXPECT_EQ(engine.TableBuild(db, false, "People", false, dict), res::kTableExists);
  EXPECT_EQ(engine.TableBuild(db, true, "People", false, dict), 0);
  EXPECT_EQ(engine.TableBuild(db, true, "Bad.Name", false, dict), res::kInvalidTableName);
  TffCursorID cursor = Open();
  // Overwrite is allowed here too, so the refusal comes from the open cursor and not from the
  // table's existence.
  EXPECT_EQ(engine.TableBuild(db, true, "People", false, dict), res::kTableIsOpen);
  EXPECT_EQ(engine.CursorClose(cursor), 0);
}

TEST_F(ServerTables, RecordsWalkInTheOrderOfTheChosenIndex) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open();
  // The insert order 3, 1, 2 differs from both index orders, so each walk below has its own
  // expected list. The capital in "Bob" matters: comparing bytes would put it before "alice" and
  // give 1, 2, 3, the same as ByID, while ignoring case gives alice, Bob, carol, that is 2, 1, 3.
  for (auto [id, name] : std::vector<std::pair<int, const char*>>{{3, "carol"}, {1, "Bob"}, {2, "alice"}}) {
    auto record = Record(dict, id, name);
    ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  }
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{3, 1, 2}));  // sequential: file order
  ASSERT_EQ(engine.CursorSwitchToIndex(cursor, "ByID", 0, false), 0);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(engine.CursorSwitchToIndex(cursor, "ByName", 0, false), 0);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{2, 1, 3}));  // case-insensitive name order
  // A refused switch must leave the cursor usable, as the record count below is asked through the
  // same one.
  EXPECT_EQ(engine.CursorSwitchToIndex(cursor, "Nope", 0, false), res::kIndexDoesNotExist);
  uint32_t count = 0;
  EXPECT_EQ(engine.TableGetRecCount(cursor, count), 0);
  EXPECT_EQ(count, 3u);
}

TEST_F(ServerTables, ADuplicateKeyInAUniqueIndexIsRefusedAndChangesNothing) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open();
  auto first = Record(dict, 1, "a");
  ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, first.data()), 0);
  // Repeats the ID under another name, so ByID alone is the cause of the refusal. The cursor is in
  // file order, so the walk below reads the records themselves: one left behind by the refused
  // insert would show up as a second 1.
  auto again = Record(dict, 1, "b");
  EXPECT_EQ(engine.RecordInsert(cursor, ffltWriteLock, again.data()), res::kKeyViolation);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{1}));
}

TEST_F(ServerTables, ARequiredFieldLeftEmptyIsRefused) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open();
  std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
  // No SetRecordField follows, so the required ID has no value when the record reaches the engine.
  dict.InitRecord(record.data());
  EXPECT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), res::kFieldValueRequired);
}

TEST_F(ServerTables, KeySearchFindsEqualKeysOrReportsNotFound) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open("ByID");
  for (int id : {10, 20, 30}) {
    auto record = Record(dict, id, "x");
    ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  }
  std::vector<uint8_t> out(static_cast<size_t>(dict.GetRecordLength()));
  // The key is passed as a whole record in which only the ID is set, because ByID looks at no
  // other field.
  auto key = Record(dict, 20, nullptr);
  ASSERT_EQ(engine.RecordGetForKey(cursor, false, 1, 0, key.data(), out.data(), true), 0);
  EXPECT_EQ(IdOf(dict, out), 20);
  // 25 lies between two stored keys, so an exact search has to fail while a search for the nearest
  // key still has an answer.
  auto missing = Record(dict, 25, nullptr);
  EXPECT_EQ(engine.RecordGetForKey(cursor, false, 1, 0, missing.data(), out.data(), true), res::kRecordNotFound);
  // The cursor stayed on 20: the next record is 30.
  ASSERT_EQ(engine.RecordGetNext(cursor, ffltNoLock, out.data()), 0);
  EXPECT_EQ(IdOf(dict, out), 30);
  // The nearest key at or after 25 is 30.
  ASSERT_EQ(engine.CursorSetToKey(cursor, skaGreaterEqual, false, 1, 0, missing.data()), 0);
  ASSERT_EQ(engine.RecordGet(cursor, ffltNoLock, out.data()), 0);
  EXPECT_EQ(IdOf(dict, out), 30);
}

TEST_F(ServerTables, DeletingLeavesACrackTheNextStepCrosses) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open("ByID");
  for (int id : {1, 2, 3}) {
    auto record = Record(dict, id, "x");
    ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  }
  std::vector<uint8_t> out(static_cast<size_t>(dict.GetRecordLength()));
  auto key = Record(dict, 2, nullptr);
  ASSERT_EQ(engine.RecordGetForKey(cursor, false, 1, 0, key.data(), out.data(), true), 0);
  // Removes the record under the cursor and leaves it in the gap between 1 and 3. Reading in place
  // must then report the deletion instead of quietly giving a neighbour, and the next step must
  // land on 3 without skipping it.
  ASSERT_EQ(engine.RecordDelete(cursor, nullptr), 0);
  EXPECT_EQ(engine.RecordGet(cursor, ffltNoLock, out.data()), res::kRecordDeleted);
  ASSERT_EQ(engine.RecordGetNext(cursor, ffltNoLock, out.data()), 0);
  EXPECT_EQ(IdOf(dict, out), 3);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{1, 3}));
}

TEST_F(ServerTables, ARecordDeletedByAnotherCursorGivesRecordNotFound) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID a = Open("ByID");
  TffCursorID b = Open("ByID");
  auto record = Record(dict, 7, "x");
  ASSERT_EQ(engine.RecordInsert(a, ffltWriteLock, record.data()), 0);
  std::vector<uint8_t> out(static_cast<size_t>(dict.GetRecordLength()));
  // Puts b on record 7 before a deletes it, so it is b's remembered position that goes stale.
  ASSERT_EQ(engine.RecordGetNext(b, ffltNoLock, out.data()), 0);
  // A cursor stands on the record it has just inserted, so a can delete it without positioning
  // first.
  ASSERT_EQ(engine.RecordDelete(a, nullptr), 0);
  // Compares the category of the result and not one exact code, so another code of the same
  // category would pass too.
  EXPECT_EQ(ResultCategory(engine.RecordDelete(b, nullptr)), 0x22);
}

TEST_F(ServerTables, AnEditLockRefusesAnotherCursorUntilReleased) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID a = Open("ByID");
  TffCursorID b = Open("ByID");
  // The lock requests that b is refused below would otherwise wait for the cursor's normal
  // time-out before they fail.
  ASSERT_EQ(engine.CursorSetTimeout(b, 20), 0);
  auto record = Record(dict, 7, "x");
  ASSERT_EQ(engine.RecordInsert(a, ffltWriteLock, record.data()), 0);
  std::vector<uint8_t> out(static_cast<size_t>(dict.GetRecordLength()));
  ASSERT_EQ(engine.RecordGet(a, ffltWriteLock, out.data()), 0);  // Edit
  // A read without a lock gets through although a holds a write lock on the record. It also puts b
  // on the record for the calls that follow.
  ASSERT_EQ(engine.RecordGetNext(b, ffltNoLock, out.data()), 0);
  EXPECT_EQ(engine.RecordGet(b, ffltWriteLock, out.data()), res::kRecordLocked);
  auto changed = Record(dict, 7, "y");
  // The RecordGet above was refused, so b holds no lock. RecordModify needs one itself and meets
  // the lock of a in the same way.
  EXPECT_EQ(engine.RecordModify(b, changed.data(), true), res::kRecordLocked);
  ASSERT_EQ(engine.RecordRelLock(a, false), 0);  // Cancel
  EXPECT_EQ(engine.RecordModify(b, changed.data(), true), 0);
  // Post released b's lock: a may lock the record again.
  EXPECT_EQ(engine.RecordGet(a, ffltWriteLock, out.data()), 0);
}

TEST_F(ServerTables, AReadOnlyCursorCannotWrite) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  // The database is open for reading and writing, so the refusal can only come from the mode of
  // this cursor.
  TffCursorID cursor = Open("", omReadOnly);
  auto record = Record(dict, 1, "x");
  EXPECT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), res::kTableReadOnly);
}

TEST_F(ServerTables, AnExplicitTransactionRolledBackLeavesTheFileAsItWas) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  // Taken after the build and before the first change, as the image that the rollback has to
  // restore.
  std::string before = files.Contents("/tmp/People.FF2");
  TffCursorID cursor = Open("ByID");
  ASSERT_EQ(engine.TransactionStart(db, false), 0);
  for (int id : {1, 2, 3}) {
    auto record = Record(dict, id, "x");
    ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  }
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{1, 2, 3}));  // the transaction sees its own changes
  ASSERT_EQ(engine.TransactionRollback(db), 0);
  // The cursor was opened before the transaction and stays usable after the rollback, now on an
  // empty table.
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{}));
  // Comparing the whole file also covers index and header changes, which a walk over the records
  // would not show.
  EXPECT_EQ(files.Contents("/tmp/People.FF2"), before);
  // The rollback ended the transaction, so there is none left on this database to commit.
  EXPECT_EQ(engine.TransactionCommit(db), res::kInvalidHandle);
}

TEST_F(ServerTables, AFailedChangeInsideATransactionIsUndoneAloneAndTheRestCommits) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  TffCursorID cursor = Open("ByID");
  ASSERT_EQ(engine.TransactionStart(db, false), 0);
  auto one = Record(dict, 1, "x");
  ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, one.data()), 0);
  auto duplicate = Record(dict, 1, "y");
  // A refused key undoes this insert alone and the transaction can go on. A fault during writing
  // is different: it leaves the transaction unable to commit, as a later test shows.
  EXPECT_EQ(engine.RecordInsert(cursor, ffltWriteLock, duplicate.data()), res::kKeyViolation);
  auto two = Record(dict, 2, "z");
  ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, two.data()), 0);
  ASSERT_EQ(engine.TransactionCommit(db), 0);
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{1, 2}));
}

// A client, session and database on "/tmp" of a fresh engine.
TffDatabaseID OpenTmp(TffServerEngine& engine, TffOpenMode mode) {
  // Only the database ID is handed back. Nothing here removes the client or the session, so they
  // stay registered with the engine. The engine's file system must already have "/tmp".
  TffClientID client;
  TffSessionID session;
  TffDatabaseID db = 0;
  EXPECT_EQ(engine.ClientAdd(client, "c", 10000), 0);
  EXPECT_EQ(engine.SessionAdd(client, -1, session), 0);
  EXPECT_EQ(engine.DatabaseOpenNoAlias(client, "/tmp", mode, smShared, 10000, db), 0);
  return db;
}

// The power fails the moment a change made outside a transaction returns: once the folder is opened
// again, the change is there.
TEST(ServerDurability, EveryChangeOutsideATransactionIsDurableBeforeItReturns) {
  FaultFileSystem disk;
  disk.MakeFolder("/tmp");
  testsupport::PowerCut cut(disk);
  auto dict = PeopleDictionary();
  {
    // This engine reaches the disk through cut, so a power failure there stops its writes while
    // the disk keeps what it already has.
    TffServerEngine engine(cut);
    engine.Startup();
    TffDatabaseID db = OpenTmp(engine, omReadWrite);
    ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
    TffCursorID cursor;
    TffTableOpenReply reply;
    ASSERT_EQ(engine.TableOpen(db, "People", false, "ByID", 0, omReadWrite, smShared, -1, cursor, reply), 0);
    std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
    dict.InitRecord(record.data());
    int32_t id = 5;
    dict.SetRecordField(0, record.data(), reinterpret_cast<const uint8_t*>(&id));
    // No transaction was started, so the insert has to commit by itself before it returns.
    ASSERT_EQ(engine.RecordInsert(cursor, ffltNoLock, record.data()), 0);
    // Has to come before the engine goes out of scope. Otherwise writes made while it shuts down
    // could save the record and hide a missing flush in the insert.
    cut.FailNow();
  }
  disk.Crash();
  // Works on the disk itself and not on cut, where the power has already failed.
  TffServerEngine second(disk);
  TffDatabaseID d2 = OpenTmp(second, omReadOnly);
  TffCursorID c;
  TffTableOpenReply reply;
  ASSERT_EQ(second.TableOpen(d2, "People", false, "", 0, omReadOnly, smShared, -1, c, reply), 0);
  uint32_t count = 0;
  ASSERT_EQ(second.TableGetRecCount(c, count), 0);
  EXPECT_EQ(count, 1u);
}

TEST_F(ServerTables, EmptyingRebuildsTheTableAndRestartsTheCounter) {
  TffDataDictionary dict(8192);
  dict.AddField("Seq", "", fftAutoInc, 0, 0, false);
  dict.AddField("Name", "", fftNullAnsiStr, 10, 0, false);
  ASSERT_EQ(engine.TableBuild(db, false, "Counter", false, dict), 0);
  // Each call opens and closes its own cursor. The counter therefore has to survive from one open
  // to the next, and no cursor made here is still open when TableEmpty runs.
  auto insert = [&] {
    TffCursorID cursor;
    TffTableOpenReply reply;
    EXPECT_EQ(engine.TableOpen(db, "Counter", false, "", 0, omReadWrite, smShared, -1, cursor, reply), 0);
    std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
    dict.InitRecord(record.data());
    EXPECT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
    uint32_t seq;
    // The engine writes the number it assigned into the caller's buffer. Seq is the first field,
    // so it is read from the start of the record.
    std::memcpy(&seq, record.data(), 4);
    engine.CursorClose(cursor);
    return seq;
  };
  EXPECT_EQ(insert(), 1u);
  EXPECT_EQ(insert(), 2u);
  ASSERT_EQ(engine.TableEmpty(db, 0, "Counter"), 0);
  // Without the restart this would be 3, following the two inserts above.
  EXPECT_EQ(insert(), 1u);
}

TEST_F(ServerTables, ALockWaitLetsTheHolderInToReleaseTheLock) {
  TffCursorID holder = PeopleWithOne(1);
  auto record = Record(PeopleDictionary(), 1, "x");
  TffCursorID waiter = Open("ByID");
  // Places the waiter on the record with an unlocked read, so that the thread's locking RecordGet
  // asks for the same record the holder locks.
  ASSERT_EQ(engine.CursorSetToBegin(waiter), 0);
  ASSERT_EQ(engine.RecordGetNext(waiter, ffltNoLock, record.data()), 0);
  ASSERT_EQ(engine.RecordGet(holder, ffltWriteLock, record.data()), 0);  // an edit's lock
  // Starts at a value other than kOk, so a call that never finished cannot pass for a success. It
  // is atomic because the other thread writes it.
  std::atomic<TffResult> waited{-1};
  // The main thread releases the lock only once LockWaiters shows this call waiting, so the
  // release cannot come too early. If the wait kept the engine to itself, that release could not
  // get in.
  std::thread other([&] {
    // Uses a buffer of its own, because record belongs to the main thread.
    std::vector<uint8_t> buffer(record.size());
    waited = engine.RecordGet(waiter, ffltWriteLock, buffer.data());
  });
  while (engine.LockWaiters() == 0) std::this_thread::yield();
  // The holder's release runs while the other call waits (and does not wait out its time-out).
  EXPECT_EQ(engine.RecordRelLock(holder, false), 0);
  // The thread refers to locals of this test, so it must finish before they go out of scope and
  // before its result is read.
  other.join();
  EXPECT_EQ(waited.load(), res::kOk);
}

TEST_F(ServerTables, ARefusedInsertInsideATransactionTakesNoCounterNumber) {
  TffDataDictionary dict(8192);
  dict.AddField("Seq", "", fftAutoInc, 0, 0, false);
  dict.AddField("Name", "", fftNullAnsiStr, 10, 0, true);
  dict.AddField("Code", "", fftInt32, 0, 0, false);
  // The unique index on Code lets an insert fail on its key, while the required Name lets one fail
  // on a field value, so both kinds of refusal can be tried.
  dict.AddIndex("ByCode", "", 0, 1, {2}, {}, false, true, false);
  ASSERT_EQ(engine.TableBuild(db, false, "Counter", false, dict), 0);
  TffCursorID cursor;
  TffTableOpenReply reply;
  ASSERT_EQ(engine.TableOpen(db, "Counter", false, "", 0, omReadWrite, smShared, -1, cursor, reply), 0);
  // Fills seq after a refusal as well, so callers should rely on it only when the result is 0.
  auto insert = [&](const char* name, int32_t code, uint32_t& seq) {
    std::vector<uint8_t> record(static_cast<size_t>(dict.GetRecordLength()));
    dict.InitRecord(record.data());
    if (name) {
      // Ten characters and a terminator: strncpy copies at most 10 bytes, so the last zero
      // remains.
      char text[11] = {};
      std::strncpy(text, name, 10);
      dict.SetRecordField(1, record.data(), reinterpret_cast<const uint8_t*>(text));
    }
    dict.SetRecordField(2, record.data(), reinterpret_cast<const uint8_t*>(&code));
    const TffResult result = engine.RecordInsert(cursor, ffltWriteLock, record.data());
    std::memcpy(&seq, record.data(), 4);
    return result;
  };
  ASSERT_EQ(engine.TransactionStart(db, false), 0);
  uint32_t seq = 0;
  ASSERT_EQ(insert("a", 1, seq), 0);
  EXPECT_EQ(seq, 1u);
  EXPECT_EQ(insert(nullptr, 2, seq), res::kFieldValueRequired);
  // Code 1 belongs to the first record, so this insert fails at the index and not at the field
  // check. If both refusals had used up a number, the next insert would get 4 instead of 2.
  EXPECT_EQ(insert("b", 1, seq), res::kKeyViolation);
  ASSERT_EQ(insert("c", 3, seq), 0);
  EXPECT_EQ(seq, 2u) << "the refused inserts took no number";
  ASSERT_EQ(engine.TransactionCommit(db), 0);
}

TEST_F(ServerTables, AFaultInTheMiddleOfAChangeLeavesTheTransactionOnlyToRollBack) {
  auto dict = PeopleDictionary();
  ASSERT_EQ(engine.TableBuild(db, false, "People", false, dict), 0);
  const std::string before = files.Contents("/tmp/People.FF2");
  TffCursorID cursor = Open("ByID");
  ASSERT_EQ(engine.TransactionStart(db, false), 0);
  // The file may not grow: the first record needs a data block, which the change only finds out
  // while it is writing.
  files.SetMaxFileSize(before.size());
  auto record = Record(dict, 1, "x");
  // Checks only that the insert fails; which code it gives is left open.
  EXPECT_NE(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  // The refused commit also ends the transaction: the file is back to its old bytes, and a new
  // transaction can start below without a call to TransactionRollback.
  EXPECT_EQ(engine.TransactionCommit(db), res::kTransactionCorrupt);
  EXPECT_EQ(files.Contents("/tmp/People.FF2"), before);
  // Lifts the limit to show that the same database and the same open cursor work again once the
  // fault is gone.
  files.SetMaxFileSize(UINT64_MAX);
  ASSERT_EQ(engine.TransactionStart(db, false), 0);
  ASSERT_EQ(engine.RecordInsert(cursor, ffltWriteLock, record.data()), 0);
  ASSERT_EQ(engine.TransactionCommit(db), 0);
  EXPECT_EQ(Walk(cursor), std::vector<int32_t>{1});
}

TEST_F(ServerTables, FoldersListingsAndFreeSpaceComeFromTheEnginesFileSystem) {
  // "/inventory" exists only in the engine's file system, not on this machine's disk.
  files.MakeFolder("/inventory");
  files.SetCapacity(1u << 20);
  TffDatabaseID inventory = 0;
  // The folder is found whatever the letter case, and DatabasePath then gives the name as the file
  // system spells it, not as it was asked for.
  ASSERT_EQ(engine.DatabaseOpenNoAlias(client, "/INVENTORY", omReadWrite, smShared, 10000, inventory), 0);
  EXPECT_EQ(engine.DatabasePath(inventory), "/inventory");
  TffDatabaseID missing = 0;
  EXPECT_EQ(engine.DatabaseOpenNoAlias(client, "/nowhere", omReadWrite, smShared, 10000, missing),
            res::kDirectoryMissing);
  ASSERT_EQ(engine.TableBuild(inventory, false, "People", false, PeopleDictionary()), 0);
  // Only the letter case of the name changes. The lookups below ask for "people" and "People" and
  // must still find the table, while the list shows the file's own spelling without its extension.
  files.Rename("/inventory/People.FF2", "/inventory/PEOPLE.ff2");
  engine.SessionCloseInactiveTables(client);
  bool exists = false;
  ASSERT_EQ(engine.DatabaseTableExists(inventory, "people", exists), 0);
  EXPECT_TRUE(exists);
  std::vector<std::string> tables;
  ASSERT_EQ(engine.DatabaseTableList(inventory, "", tables), 0);
  EXPECT_EQ(tables, std::vector<std::string>{"PEOPLE"});
  TffCursorID cursor = 0;
  TffTableOpenReply reply;
  EXPECT_EQ(engine.TableOpen(inventory, "People", false, "", 0, omReadWrite, smShared, -1, cursor, reply), 0)
      << "found whatever the letter case";
  int64_t freeSpace = 0;
  ASSERT_EQ(engine.DatabaseGetFreeSpace(inventory, freeSpace), 0);
  EXPECT_EQ(uint64_t(freeSpace), files.FreeSpace("/inventory"));
}

TEST_F(ServerTables, StaleHandlesAreRefused) {
  uint8_t buffer[64];
  // The test opened nothing under 999. An unknown handle must come back as a result code.
  EXPECT_EQ(engine.RecordGetNext(999, ffltNoLock, buffer), res::kInvalidHandle);
  EXPECT_EQ(engine.TransactionStart(999, false), res::kInvalidHandle);
}

// Another engine opened the folder (and read its counters) before this one committed; when it
// takes its turn at the table, its commits must still be stamped above this one's, or a crash of
// its commit would be taken for a stale journal.
TEST_F(ServerTables, AnEngineThatOpensATableAfterAnotherCommittedStampsHigherLsns) {
  // Shares the file system with the fixture's engine but keeps its own counters in memory, which
  // is what lets them fall behind.
  TffServerEngine other(files);
  other.Startup();
  TffClientID otherClient = 0;
  TffSessionID otherSession = 0;
  TffDatabaseID otherDb = 0;
  ASSERT_EQ(other.ClientAdd(otherClient, "o", 10000), 0);
  ASSERT_EQ(other.SessionAdd(otherClient, -1, otherSession), 0);
  ASSERT_EQ(other.DatabaseOpenNoAlias(otherClient, "/tmp", omReadWrite, smShared, 10000, otherDb), 0);

  auto dict = PeopleDictionary();
  TffCursorID cursor = PeopleWithOne(1);
  // Each of these inserts commits by itself, so the LSN in the table moves on well after the other
  // engine opened the folder.
  for (int32_t id = 2; id <= 20; ++id)
    ASSERT_EQ(engine.RecordInsert(cursor, ffltNoLock, Record(dict, id, "x").data()), 0);
  // The first engine closes its cursor and database before the other one opens the table, so the
  // two take turns and do not overlap.
  ASSERT_EQ(engine.CursorClose(cursor), 0);
  ASSERT_EQ(engine.DatabaseClose(db), 0);
  // Reads the LSN at offset 12 of the file's bytes on each call, so it shows what was written and
  // not what an engine holds in memory.
  auto headerLsn = [&] {
    uint32_t lsn;
    std::memcpy(&lsn, files.Contents("/tmp/People.FF2").data() + 12, 4);
    return lsn;
  };
  const uint32_t before = headerLsn();

  TffCursorID otherCursor = 0;
  TffTableOpenReply reply;
  ASSERT_EQ(other.TableOpen(otherDb, "People", false, "ByID", 0, omReadWrite, smShared, -1, otherCursor, reply), 0);
  ASSERT_EQ(other.RecordInsert(otherCursor, ffltNoLock, Record(dict, 21, "y").data()), 0);
  EXPECT_GT(headerLsn(), before);
  other.CursorClose(otherCursor);
}

}  // namespace
}  // namespace ff
