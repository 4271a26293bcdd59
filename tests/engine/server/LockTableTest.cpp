/*
 * Checks LockTable, the store of who holds what, against a nested std::map from resource to owner
 * to lock type. Every random grant or removal is applied to both, and ExpectSame() compares them
 * at intervals and at the end. The table is a plain store: it keeps the types it is given and
 * doesn't judge whether they conflict. A shorter test then follows one record through several
 * owners and back to none.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/server/LockTable.h"

namespace ff {
namespace {

using Model = std::map<LockResource, std::map<LockOwner, TffSrLockType>>;

// Collects the holders of one resource and checks on the way that the walk and the single lookup
// through HeldBy() agree.
std::map<LockOwner, TffSrLockType> HoldersOf(const LockTable& table, const LockResource& resource) {
  std::map<LockOwner, TffSrLockType> held;
  table.ForEachHolder(resource, [&](const LockTable::Holder& h) {
    // Checked before the insertion, because the map would quietly merge an owner that is listed
    // twice.
    EXPECT_FALSE(held.count(h.owner)) << "owner " << h.owner << " listed twice";
    held[h.owner] = h.type;
    const TffSrLockType* type = table.HeldBy(resource, h.owner);
    EXPECT_TRUE(type != nullptr && *type == h.type);
  });
  return held;
}

size_t LocksIn(const Model& model) {
  size_t locks = 0;
  // Counts holders, not resources: a record shared by three owners adds 3, as it does in Size().
  for (const auto& [resource, holders] : model) locks += holders.size();
  return locks;
}

void ExpectSame(const LockTable& table, const Model& model, const std::vector<LockResource>& universe) {
  ASSERT_EQ(table.Size(), LocksIn(model));
  // Goes through every possible resource, not just those in the model, so a lock the table should
  // have dropped is found too.
  for (const LockResource& r : universe) {
    auto it = model.find(r);
    const std::map<LockOwner, TffSrLockType> expected = it == model.end() ? Model::mapped_type{} : it->second;
    EXPECT_EQ(HoldersOf(table, r), expected) << "table " << r.table << " item " << r.item;
  }
  size_t visited = 0;
  table.ForEach([&](const LockResource& r, const LockTable::Holder& h) {
    ++visited;
    auto it = model.find(r);
    EXPECT_TRUE(it != model.end() && it->second.count(h.owner) && it->second.at(h.owner) == h.type);
  });
  // The visits above prove that each entry seen is right; the count shows up entries that the walk
  // left out.
  EXPECT_EQ(visited, LocksIn(model));
}

// Random grants and releases, against a plain map: growth, probe runs that wrap round the end
// of the array, removals that shift later entries back, shared resources.
TEST(LockTable, MatchesAPlainMapUnderRandomGrantsAndReleases) {
  // Each table takes 402 places: its table lock, its content lock and 400 records. Table t
  // therefore starts at (t - 1) * 402, with its records from the third place on.
  std::vector<LockResource> universe;
  for (uint32_t t = 1; t <= 3; ++t) {
    universe.push_back({LockScope::kTable, t, 0});
    universe.push_back({LockScope::kContent, t, 0});
    for (uint64_t item = 1; item <= 400; ++item) universe.push_back({LockScope::kRecord, t, item * 64});
  }
  // The fixed seed feeds the same numbers into every run, so a failure can be repeated.
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> pickResource(0, universe.size() - 1);
  std::uniform_int_distribution<int> pickOwner(1, 4), pickType(1, 6), pickAction(0, 15);
  LockTable table;
  Model model;
  // Each owner also runs through the records of one table in order, as a bulk insert does,
  // wrapping round to the first again.
  std::map<LockOwner, size_t> next;
  for (int step = 0; step < 40000; ++step) {
    LockOwner owner = static_cast<LockOwner>(pickOwner(random));
    // Of the 16 values, 10 to 15 insert in sequence, 0 tries AddIfFree, 1 to 5 set a random lock,
    // 6 to 8 remove one, and 9 clears an owner's records in one table, but only when the step is a
    // multiple of 50.
    int action = pickAction(random);
    size_t at = pickResource(random);
    if (action >= 10) {
      size_t& cursor = next[owner];
      cursor = (cursor + 1) % 400;
      // Skips whole tables, then the two locks that are not records. Owner 4 with cursor 5 gives 1
      // * 402 + 2 + 5 = 409, which is item 384 of table 2. Owners 1 and 4 both run through table
      // 2, so their entries meet on the same records.
      at = (owner % 3) * 402 + 2 + cursor;
    }
    const LockResource& r = universe[at];
    if (action >= 10) {
      table.Set(r, owner, ffsltExclusive);
      model[r][owner] = ffsltExclusive;
    } else if (action == 0) {
      auto type = static_cast<TffSrLockType>(pickType(random));
      // A resource counts as taken if anyone holds it, including the owner who asks.
      bool free = !model.count(r);
      EXPECT_EQ(table.AddIfFree(r, owner, type), free);
      if (free) model[r][owner] = type;
    } else if (action < 6) {
      auto type = static_cast<TffSrLockType>(pickType(random));
      table.Set(r, owner, type);
      model[r][owner] = type;
    } else if (action < 9) {
      table.Remove(r, owner);
      auto it = model.find(r);
      // Drops a resource with its last holder, since the test for a free resource above relies on
      // held resources alone being in the model.
      if (it != model.end() && it->second.erase(owner) && it->second.empty()) model.erase(it);
    } else if (step % 50 == 0) {
      // The same table that this owner fills in sequence, so the removal meets long runs of its
      // records.
      uint32_t t = static_cast<uint32_t>(owner % 3 + 1);
      table.RemoveOwnerWhere(owner,
                             [&](const LockResource& x) { return x.scope == LockScope::kRecord && x.table == t; });
      for (auto it = model.begin(); it != model.end();) {
        if (it->first.scope == LockScope::kRecord && it->first.table == t) it->second.erase(owner);
        // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
        it = it->second.empty() ? model.erase(it) : std::next(it);
      }
    }
    // A full comparison visits all 1206 resources, so it runs 20 times instead of at every step.
    if (step % 2000 == 0) ExpectSame(table, model, universe);
  }
  ExpectSame(table, model, universe);
  table.RemoveOwner(1);
  for (auto& [resource, holders] : model) holders.erase(1);
  std::erase_if(model, [](const auto& entry) { return entry.second.empty(); });
  ExpectSame(table, model, universe);
  // A condition that is true for everything clears the remaining owners, and the table must end up
  // empty.
  for (LockOwner owner = 2; owner <= 4; ++owner)
    table.RemoveOwnerWhere(owner, [](const LockResource&) { return true; });
  EXPECT_EQ(table.Size(), 0u);
  for (const LockResource& r : universe) EXPECT_TRUE(HoldersOf(table, r).empty());
}

TEST(LockTable, ASecondOwnerSharesAResourceAndTheLastOneLeftKeepsIt) {
  const LockResource record{LockScope::kRecord, 1, 7};
  LockTable table;
  table.Set(record, 1, ffsltShare);
  table.Set(record, 2, ffsltShare);
  table.Set(record, 3, ffsltIntentS);
  // A second Set for the same owner replaces its type; it doesn't add an entry.
  table.Set(record, 2, ffsltUpdate);
  EXPECT_EQ(HoldersOf(table, record),
            (std::map<LockOwner, TffSrLockType>{{1, ffsltShare}, {2, ffsltUpdate}, {3, ffsltIntentS}}));
  // Removes the first and the last owner added, which leaves the middle one and brings the record
  // back to a single holder.
  table.Remove(record, 1);
  table.Remove(record, 3);
  EXPECT_EQ(HoldersOf(table, record), (std::map<LockOwner, TffSrLockType>{{2, ffsltUpdate}}));
  table.Remove(record, 4);  // not a holder: nothing changes
  EXPECT_EQ(table.Size(), 1u);
  table.Remove(record, 2);
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_TRUE(HoldersOf(table, record).empty());
  // The record can be shared anew after it was emptied, with no trace of its earlier owners.
  table.Set(record, 5, ffsltShare);
  table.Set(record, 6, ffsltShare);
  EXPECT_EQ(HoldersOf(table, record), (std::map<LockOwner, TffSrLockType>{{5, ffsltShare}, {6, ffsltShare}}));
}

}  // namespace
}  // namespace ff
