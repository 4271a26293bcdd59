// The updater that keeps the Words table current: each changed word's record set is taken from
// the shared word cache (or read from its row), its bit set or cleared, and its row edited,
// inserted, or deleted when the set becomes empty.
//
// The cache and the table agree after every event: a word whose update fails leaves the cache,
// so the next use reads its row again. With DelayedWrites, changed record sets stay in the
// cache marked as modified until WriteCache, a flush, a purge or switching DelayedWrites off.
#pragma once

#include <string>
#include <vector>

#include "wordindex/TrbBaseUpdate.h"

namespace rb {

class TrbCustomUpdate : public TrbBaseUpdate {
 public:
  void UpdateWord(const std::string& word, bool set) override;

  // Writes every modified cached record set to the Words table; the blocks stay cached.
  void WriteCache();
  bool DelayedWrites() const { return delayedWrites_; }
  // Switching it off writes the cache first.
  void SetDelayedWrites(bool delayed);

  // Cached record sets belong to one segment: moving to another flushes them first.
  void SetSegment(int segment) override;

 protected:
  void SetWordBits(const std::string& word, const std::vector<int>& offsets) override;

 private:
  void UpdateCached(const std::string& word, bool set);
  void UpdateUncached(const std::string& word, bool set);
  // Locates word's row in the current segment and reads its record set into the scratch buffer.
  bool ReadRow(const std::string& word);
  void DeleteRow(const std::string& word, bool positioned);

  bool delayedWrites_ = false;
};

class TrbUpdate : public TrbCustomUpdate {};

}  // namespace rb
