/*
 * Grants, queues and releases locks for many owners, all under one mutex and one condition
 * variable. A request first tries for a resource nobody holds; failing that, it loops: merge with
 * the owner's own lock, test against the other holders, look for a cycle of waiters, then sleep
 * until a release. A release wakes all sleepers, and each runs its whole test again, since nothing
 * is handed over directly. The waits-for map is filled just before a request waits and cleared
 * when it is granted or refused. Helpers ending in Locked expect the mutex to be held already.
 */
#include "engine/server/LockManager.h"

#include <algorithm>
#include <set>

#include "engine/common/EngineMessages.h"
#include "engine/common/TextFormat.h"

namespace ff {

namespace {

// Rows: held; columns: wanted. IS, IX, S, SIX, U, X (None is compatible with everything).
constexpr bool kCompatible[6][6] = {
    /* IS  */ {true, true, true, true, true, false},
    /* IX  */ {true, true, false, false, false, false},
    /* S   */ {true, false, true, false, true, false},
    /* SIX */ {true, false, false, false, false, false},
    /* U   */ {true, false, true, false, false, false},
    /* X   */ {false, false, false, false, false, false},
};

// Strength order for conversions; SIX covers S and IX.
int Rank(TffSrLockType t) {
  // The order differs from the enum's values, where SIX (4) comes before update (5); comparing raw
  // values would keep the weaker of those two.
  switch (t) {
    case ffsltNone:
      return 0;
    case ffsltIntentS:
      return 1;
    case ffsltIntentX:
      return 2;
    case ffsltShare:
      return 3;
    case ffsltUpdate:
      return 4;
    case ffsltSIX:
      return 5;
    case ffsltExclusive:
      return 6;
  }
  return 0;
}

const char* ScopeName(LockScope scope) {
  switch (scope) {
    case LockScope::kRecord:
      return "record";
    case LockScope::kContent:
      return "content";
    case LockScope::kTable:
      return "table";
  }
  return "";
}

}  // namespace

// The matrix has no row or column for ffsltNone, which is 0, so it is answered first and the other
// types index from 1. Example: share held, update wanted reads kCompatible[2][4], which is true.
bool LockManager::Compatible(TffSrLockType held, TffSrLockType wanted) {
  if (held == ffsltNone || wanted == ffsltNone) return true;
  return kCompatible[held - 1][wanted - 1];
}

// Two pairs need a type stronger than either member, because picking by rank would lose a right.
// Share with intent exclusive would rank as plain share and drop the intent to write; update with
// intent exclusive would rank as update and still admit readers.
TffSrLockType LockManager::Combine(TffSrLockType a, TffSrLockType b) {
  if ((a == ffsltShare && b == ffsltIntentX) || (a == ffsltIntentX && b == ffsltShare)) return ffsltSIX;
  if ((a == ffsltUpdate && b == ffsltIntentX) || (a == ffsltIntentX && b == ffsltUpdate)) return ffsltExclusive;
  return Rank(a) >= Rank(b) ? a : b;
}

const char* LockManager::TypeName(TffSrLockType type) {
  switch (type) {
    case ffsltNone:
      return "none";
    case ffsltIntentS:
      return "intent share";
    case ffsltIntentX:
      return "intent exclusive";
    case ffsltShare:
      return "share";
    case ffsltSIX:
      return "share intent exclusive";
    case ffsltUpdate:
      return "update";
    case ffsltExclusive:
      return "exclusive";
  }
  return "";
}

// Merging with the held type means a weaker request never downgrades: an owner with an exclusive
// lock that asks for share still gets exclusive here.
TffSrLockType LockManager::WantedLocked(const LockResource& resource, LockOwner owner, TffSrLockType type) const {
  const TffSrLockType* held = entries_.HeldBy(resource, owner);
  return held != nullptr ? Combine(*held, type) : type;
}

// Expects the merged type from WantedLocked, not the raw request. The owner's own lock is skipped,
// or a conversion would block itself.
bool LockManager::GrantableLocked(const LockResource& resource, LockOwner owner, TffSrLockType type) const {
  bool grantable = true;
  entries_.ForEachHolder(resource, [&](const Holder& h) {
    if (h.owner != owner && !Compatible(h.type, type)) grantable = false;
  });
  return grantable;
}

std::vector<LockOwner> LockManager::BlockersLocked(const LockResource& resource, LockOwner owner,
                                                   TffSrLockType type) const {
  std::vector<LockOwner> blockers;
  entries_.ForEachHolder(resource, [&](const Holder& h) {
    if (h.owner != owner && !Compatible(h.type, type)) blockers.push_back(h.owner);
  });
  return blockers;
}

// Example: A and B both hold share and A waits for exclusive, so A waits for B. When B asks for
// exclusive its blocker is A, whose edge leads back to B: deadlock. The seen set stops the search
// from looping in a cycle that does not include the requester.
bool LockManager::WouldDeadlockLocked(LockOwner owner, const std::vector<LockOwner>& blockers) const {
  // Depth-first search from the blockers along "waits for" edges, looking for the requester.
  std::vector<LockOwner> stack(blockers.begin(), blockers.end());
  std::set<LockOwner> seen;
  while (!stack.empty()) {
    LockOwner current = stack.back();
    stack.pop_back();
    if (current == owner) return true;
    if (!seen.insert(current).second) continue;
    auto it = waitsFor_.find(current);
    if (it != waitsFor_.end()) stack.insert(stack.end(), it->second.begin(), it->second.end());
  }
  return false;
}

// The deadlock test comes before the time-out test, so even a request with time-out 0 reports a
// deadlock when it would close a cycle. The grant test comes before both, so a lock freed right at
// the deadline is still granted.
TffResult LockManager::Acquire(const LockResource& resource, LockOwner owner, TffSrLockType type, int32_t timeoutMs,
                               std::string* message, EngineMutex* outer) {
  const bool record = resource.scope == LockScope::kRecord;
  auto describe = [&](int number, int64_t victim = 0) {
    if (!message) return;
    std::string what = std::string(ScopeName(resource.scope)) + " " + std::to_string(resource.item);
    if (number == msg::kDeadlock)
      *message = FormatText(msg::EngineMessageText(number), {TypeName(type), what, victim});
    else
      *message = FormatText(msg::EngineMessageText(number), {TypeName(type), what});
  };
  std::unique_lock guard(lock_);
  // With no holder at all, not even this owner, there is nothing to merge or compare, and the loop
  // is skipped.
  if (type != ffsltNone && entries_.AddIfFree(resource, owner, type)) {
    if (!waitsFor_.empty()) waitsFor_.erase(owner);
    return res::kOk;
  }
  // Fixed once, so repeated wake-ups do not extend the wait. A negative time-out gives a deadline
  // of now, but the tests below never use it then.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  int outerDepth = 0;
  bool outerLetGo = false;
  TffResult result = res::kOk;
  while (true) {
    // Worked out anew on each pass, because the mutex was free during the wait and the owner's own
    // lock may have changed.
    const TffSrLockType wanted = WantedLocked(resource, owner, type);
    if (GrantableLocked(resource, owner, wanted)) {
      entries_.Set(resource, owner, wanted);
      if (!waitsFor_.empty()) waitsFor_.erase(owner);
      break;
    }
    std::vector<LockOwner> blockers = BlockersLocked(resource, owner, wanted);
    if (WouldDeadlockLocked(owner, blockers)) {
      waitsFor_.erase(owner);
      describe(msg::kDeadlock, static_cast<int64_t>(owner));
      result = res::kDeadlock;
      break;
    }
    if (timeoutMs == 0 || (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline)) {
      waitsFor_.erase(owner);
      describe(timeoutMs == 0 ? msg::kLockRejected : msg::kLockTimedOut);
      result = record ? res::kRecordLocked : res::kFileLocked;
      break;
    }
    // Stored before the mutex is let go of, so a request arriving in between can already find a
    // cycle through this owner.
    waitsFor_[owner] = blockers;
    if (outer != nullptr && !outerLetGo) {
      // Never wait for the outer lock while holding this one: others take them in that order.
      guard.unlock();
      // Every level is given up, not just one; otherwise a holder needing the outer lock to
      // release could never get in. This happens once per request, and later passes go straight to
      // the wait.
      outerDepth = outer->Suspend();
      outerLetGo = true;
      // A release in the gap notified nobody here, as this thread was not yet waiting; waiting now
      // without a new test could miss it.
      guard.lock();
      continue;  // the holders may have changed meanwhile
    }
    ++waiting_;
    if (timeoutMs < 0)
      released_.wait(guard);
    else
      released_.wait_until(guard, deadline);
    --waiting_;
  }
  // Freed before the outer lock is taken back, to keep the same order of locks. Resume runs after
  // refusals too, so the caller still holds its outer lock at its former depth.
  guard.unlock();
  if (outerLetGo) outer->Resume(outerDepth);
  return result;
}

// Grants are not counted: one release drops the lock however often the owner acquired it. Waiters
// for different resources share one condition variable, so all must be woken.
void LockManager::Release(const LockResource& resource, LockOwner owner) {
  std::lock_guard guard(lock_);
  entries_.Remove(resource, owner);
  released_.notify_all();
}

void LockManager::ReleaseAll(LockOwner owner) {
  std::lock_guard guard(lock_);
  entries_.RemoveOwner(owner);
  waitsFor_.erase(owner);
  released_.notify_all();
}

// Content and table locks of the owner stay, even those on the same table.
void LockManager::ReleaseRecordLocks(LockOwner owner, uint32_t table) {
  std::lock_guard guard(lock_);
  entries_.RemoveOwnerWhere(owner, [&](const LockResource& resource) {
    return resource.scope == LockScope::kRecord && resource.table == table;
  });
  released_.notify_all();
}

// Returns a copy, because the pointer leads into storage that may move or change once the mutex is
// free.
TffSrLockType LockManager::HeldBy(const LockResource& resource, LockOwner owner) const {
  std::lock_guard guard(lock_);
  const TffSrLockType* held = entries_.HeldBy(resource, owner);
  return held != nullptr ? *held : ffsltNone;
}

bool LockManager::IsLockedByOther(const LockResource& resource, LockOwner except) const {
  std::lock_guard guard(lock_);
  bool other = false;
  entries_.ForEachHolder(resource, [&](const Holder& h) { other = other || h.owner != except; });
  return other;
}

// Walks every lock of every owner, so its cost grows with all locks held, not just those on this
// table.
bool LockManager::AnyLockOnTable(uint32_t table, LockOwner except) const {
  std::lock_guard guard(lock_);
  bool any = false;
  entries_.ForEach([&](const LockResource& resource, const Holder& h) {
    if (resource.table == table && h.owner != except) any = true;
  });
  return any;
}

TffSrLockType LockManager::TableLockOfOthers(uint32_t table, LockOwner except) const {
  std::lock_guard guard(lock_);
  TffSrLockType strongest = ffsltNone;
  entries_.ForEachHolder(LockResource{LockScope::kTable, table, 0}, [&](const Holder& h) {
    if (h.owner != except && Rank(h.type) > Rank(strongest)) strongest = h.type;
  });
  return strongest;
}

}  // namespace ff
