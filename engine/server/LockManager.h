// Locks that keep cursors and transactions apart: on records (by reference number), on a table's
// content, and client table locks.
//
// A request that conflicts with a lock held by another owner waits, at most the caller's time-out,
// for the holders to release. A wait that would close a cycle of owners waiting on each other is a
// deadlock: the requester is chosen as the victim and refused at once. Owners are transactions or,
// outside a transaction, cursors; a lock is re-entrant for its owner, and a stronger request by the
// same owner converts the held lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/common/ResultCodes.h"
#include "engine/server/EngineMutex.h"
#include "engine/server/LockTable.h"
#include "engine/server/LockTypes.h"

namespace ff {

class LockManager {
 public:
  // True when two locks of these types can be held on one resource by different owners.
  static bool Compatible(TffSrLockType held, TffSrLockType wanted);
  // The weakest type that covers both (for converting a held lock).
  static TffSrLockType Combine(TffSrLockType a, TffSrLockType b);
  static const char* TypeName(TffSrLockType type);

  // Grants the lock or waits up to timeoutMs (0: do not wait, negative: wait without bound).
  // Results: 0; 10241 when a record lock timed out or was refused; 10245 for a table or content
  // lock; 15456 when waiting would deadlock. message (when given) receives the engine's text.
  // outer, held by the caller, is let go of while the request waits and taken back before it
  // returns: the holder of the conflicting lock needs it to release that lock.
  TffResult Acquire(const LockResource& resource, LockOwner owner, TffSrLockType type, int32_t timeoutMs,
                    std::string* message = nullptr, EngineMutex* outer = nullptr);
  void Release(const LockResource& resource, LockOwner owner);
  void ReleaseAll(LockOwner owner);
  // Every record lock of one table held by the owner (a cursor's locks outside a transaction).
  void ReleaseRecordLocks(LockOwner owner, uint32_t table);

  // The type held by owner on resource (ffsltNone when none).
  TffSrLockType HeldBy(const LockResource& resource, LockOwner owner) const;
  // True when an owner other than except holds any lock on resource.
  bool IsLockedByOther(const LockResource& resource, LockOwner except) const;
  // True when an owner other than except holds any lock on the table or on one of its records.
  bool AnyLockOnTable(uint32_t table, LockOwner except) const;
  // The strongest lock on a table's table-lock resource held by anyone but except.
  TffSrLockType TableLockOfOthers(uint32_t table, LockOwner except) const;
  // How many requests wait now (for tests to know a waiter is in place).
  int Waiting() const { return waiting_.load(); }

 private:
  using Holder = LockTable::Holder;

  // The type owner would hold once granted type on resource.
  TffSrLockType WantedLocked(const LockResource& resource, LockOwner owner, TffSrLockType type) const;
  bool GrantableLocked(const LockResource& resource, LockOwner owner, TffSrLockType type) const;
  std::vector<LockOwner> BlockersLocked(const LockResource& resource, LockOwner owner, TffSrLockType type) const;
  bool WouldDeadlockLocked(LockOwner owner, const std::vector<LockOwner>& blockers) const;

  mutable std::mutex lock_;
  std::condition_variable released_;
  LockTable entries_;
  // Who each waiting owner waits for, to find cycles.
  std::map<LockOwner, std::vector<LockOwner>> waitsFor_;
  std::atomic<int> waiting_{0};
};

}  // namespace ff
