/*
 * Checks how LockManager shares records and tables among owners, which are plain numbers and not
 * threads. Acquire() grants a lock, waits up to its timeout, or returns a code that says why not;
 * ReleaseAll() frees an owner's locks and lets waiters go on. Where a real wait is needed, a
 * second thread makes the request, and the test spins on Waiting() until that request is blocked,
 * so the order of events is fixed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/server/LockManager.h"

namespace ff {
namespace {

// The members are scope, table and item. Both records are in table 1, and a table lock uses item
// 0.
const LockResource kRecord7{LockScope::kRecord, 1, 7};
const LockResource kRecord8{LockScope::kRecord, 1, 8};
const LockResource kTable1{LockScope::kTable, 1, 0};

TEST(LockManager, CompatibilityFollowsTheUsualMatrix) {
  // The held lock comes first, then the wanted one. An update lock admits a share lock but not a
  // second update lock.
  struct Case {
    TffSrLockType held, wanted;
    bool compatible;
  } cases[] = {
      {ffsltShare, ffsltShare, true},    {ffsltShare, ffsltExclusive, false}, {ffsltIntentS, ffsltIntentX, true},
      {ffsltIntentX, ffsltShare, false}, {ffsltSIX, ffsltIntentS, true},      {ffsltSIX, ffsltShare, false},
      {ffsltUpdate, ffsltShare, true},   {ffsltUpdate, ffsltUpdate, false},   {ffsltExclusive, ffsltIntentS, false},
      {ffsltNone, ffsltExclusive, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LockManager::Compatible(c.held, c.wanted), c.compatible)
        << LockManager::TypeName(c.held) << " / " << LockManager::TypeName(c.wanted);
}

TEST(LockManager, ConflictingRequestsTimeOutWithTheirScopesCode) {
  LockManager locks;
  ASSERT_EQ(locks.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kOk);
  ASSERT_EQ(locks.Acquire(kTable1, 1, ffsltExclusive, 0), res::kOk);
  std::string message;
  // With a timeout of 30 the request waits and then reports "timed out"; with 0, as below, it is
  // "rejected" at once. The code follows the scope: kRecordLocked for a record, kFileLocked for a
  // table.
  EXPECT_EQ(locks.Acquire(kRecord7, 2, ffsltShare, 30, &message), res::kRecordLocked);
  EXPECT_EQ(message, "A lock request (type share, record 7) timed out.");
  EXPECT_EQ(locks.Acquire(kTable1, 2, ffsltIntentS, 0, &message), res::kFileLocked);
  // The number in the text is the item, which is 0 for a table lock, not the table number 1.
  EXPECT_EQ(message, "A lock request (type intent share, table 0) was rejected.");
  // Another record of the same table is free.
  EXPECT_EQ(locks.Acquire(kRecord8, 2, ffsltExclusive, 0), res::kOk);
}

TEST(LockManager, LocksAreReentrantAndConvertForTheirOwner) {
  LockManager locks;
  ASSERT_EQ(locks.Acquire(kRecord7, 1, ffsltShare, 0), res::kOk);
  EXPECT_EQ(locks.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kOk);
  EXPECT_EQ(locks.HeldBy(kRecord7, 1), ffsltExclusive);
  ASSERT_EQ(locks.Acquire(kTable1, 1, ffsltShare, 0), res::kOk);
  EXPECT_EQ(locks.Acquire(kTable1, 1, ffsltIntentX, 0), res::kOk);
  // Share and intent exclusive don't include one another, so the owner ends up with the type that
  // combines both.
  EXPECT_EQ(locks.HeldBy(kTable1, 1), ffsltSIX);
  // A second reader blocks the first owner's conversion to exclusive.
  LockManager shared;
  ASSERT_EQ(shared.Acquire(kRecord7, 1, ffsltShare, 0), res::kOk);
  ASSERT_EQ(shared.Acquire(kRecord7, 2, ffsltShare, 0), res::kOk);
  // The owner's own share lock never stands in its way; owner 2's does, and a timeout of 0 makes
  // the refusal immediate.
  EXPECT_EQ(shared.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kRecordLocked);
}

TEST(LockManager, AWaiterIsGrantedWhenTheHolderReleases) {
  LockManager locks;
  ASSERT_EQ(locks.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kOk);
  // Starts at a value that isn't kOk, so a request that never finished can't pass as granted.
  std::atomic<TffResult> result{-1};
  std::thread waiter([&] { result = locks.Acquire(kRecord7, 2, ffsltExclusive, 5000); });
  while (locks.Waiting() == 0) std::this_thread::yield();  // owner 2 waits for owner 1
  // Released only once the other request is waiting. Earlier, that request could be granted at
  // once and the wake-up would go untested.
  locks.ReleaseAll(1);
  waiter.join();
  EXPECT_EQ(result.load(), res::kOk);
  // The thread has ended, but the lock stays, because it belongs to owner 2.
  EXPECT_EQ(locks.HeldBy(kRecord7, 2), ffsltExclusive);
}

TEST(LockManager, AWaitThatClosesACycleIsRefusedAsADeadlock) {
  LockManager locks;
  ASSERT_EQ(locks.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kOk);
  ASSERT_EQ(locks.Acquire(kRecord8, 2, ffsltExclusive, 0), res::kOk);
  std::atomic<TffResult> second{-1};
  std::thread waiter([&] { second = locks.Acquire(kRecord7, 2, ffsltExclusive, 5000); });
  // Owner 2 waits for owner 1.
  while (locks.Waiting() == 0) std::this_thread::yield();
  std::string message;
  // Owner 1 holds record 7 and asks for 8, while owner 2 holds 8 and waits for 7. Waiting would
  // close the circle, so the request is refused and its own owner is the victim. Owner 2 must
  // already be waiting here, or it could be the one to close the circle.
  EXPECT_EQ(locks.Acquire(kRecord8, 1, ffsltExclusive, 5000, &message), res::kDeadlock);
  EXPECT_EQ(message,
            "A lock request (type exclusive, record 8) resulted in a deadlock.  Transaction 1 was chosen "
            "as the victim.");
  // The refusal doesn't free record 7. Owner 2 gets it only through this release.
  locks.ReleaseAll(1);  // the victim rolls back
  waiter.join();
  EXPECT_EQ(second.load(), res::kOk);
}

TEST(LockManager, RecordLocksOfOneTableAreReleasedTogether) {
  LockManager locks;
  ASSERT_EQ(locks.Acquire(kRecord7, 1, ffsltExclusive, 0), res::kOk);
  ASSERT_EQ(locks.Acquire(kRecord8, 1, ffsltExclusive, 0), res::kOk);
  ASSERT_EQ(locks.Acquire(kTable1, 1, ffsltShare, 0), res::kOk);
  locks.ReleaseRecordLocks(1, 1);
  EXPECT_EQ(locks.HeldBy(kRecord7, 1), ffsltNone);
  EXPECT_EQ(locks.HeldBy(kRecord8, 1), ffsltNone);
  EXPECT_EQ(locks.HeldBy(kTable1, 1), ffsltShare);
  // The second argument is the owner who asks: owner 2 sees owner 1's share lock, while owner 1
  // sees nothing, since its own lock doesn't count.
  EXPECT_EQ(locks.TableLockOfOthers(1, 2), ffsltShare);
  EXPECT_EQ(locks.TableLockOfOthers(1, 1), ffsltNone);
}

// A bulk change holds a lock per record: every one of them still refuses other owners, the table
// counts as locked for them, and the transaction's end frees them all.
TEST(LockManager, ManyRecordLocksOfOneOwnerAllRefuseOthersUntilReleased) {
  LockManager locks;
  constexpr uint64_t kRecords = 5000;
  // The items are multiples of 61, from 61 to 305000, so they are spread out instead of
  // consecutive.
  for (uint64_t ref = 1; ref <= kRecords; ++ref)
    ASSERT_EQ(locks.Acquire({LockScope::kRecord, 1, ref * 61}, 1, ffsltExclusive, 0), res::kOk);
  ASSERT_EQ(locks.Acquire(kRecord7, 2, ffsltShare, 0), res::kOk);  // 7 is not a multiple of 61
  // Steps of 97 test 52 of the 5000 records, from the first to number 4948.
  for (uint64_t ref = 1; ref <= kRecords; ref += 97) {
    const LockResource record{LockScope::kRecord, 1, ref * 61};
    EXPECT_EQ(locks.Acquire(record, 2, ffsltShare, 0), res::kRecordLocked) << ref;
    EXPECT_TRUE(locks.IsLockedByOther(record, 2));
    EXPECT_EQ(locks.HeldBy(record, 1), ffsltExclusive);
    // A weaker request by the holder succeeds without lowering the lock it has.
    EXPECT_EQ(locks.Acquire(record, 1, ffsltShare, 0), res::kOk);  // its own: stays exclusive
    EXPECT_EQ(locks.HeldBy(record, 1), ffsltExclusive);
  }
  // No table lock was taken: record locks alone make the table count as locked for others.
  EXPECT_TRUE(locks.AnyLockOnTable(1, 2));
  EXPECT_FALSE(locks.AnyLockOnTable(2, 2));
  locks.ReleaseAll(1);
  EXPECT_FALSE(locks.IsLockedByOther({LockScope::kRecord, 1, 61}, 2));
  EXPECT_EQ(locks.Acquire({LockScope::kRecord, 1, 61}, 2, ffsltExclusive, 0), res::kOk);
  // Asked for owner 1, which holds nothing now. Owner 2's locks on records 7 and 61 are what is
  // found.
  EXPECT_TRUE(locks.AnyLockOnTable(1, 1));  // owner 2's locks remain
  EXPECT_EQ(locks.HeldBy(kRecord7, 2), ffsltShare);
}

}  // namespace
}  // namespace ff
