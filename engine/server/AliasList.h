// The engine's list of aliases: a name for a folder path plus a check-disk-space flag.
//
// One list serves all clients and is guarded by a reader-writer lock. Alias names compare exactly,
// case included. The list is kept in the order aliases were added, which is the order in which it
// is written to the alias table.
#pragma once

#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "engine/common/ResultCodes.h"

namespace ff {

struct TffAlias {
  std::string name;
  std::string path;
  bool checkSpace = false;
};

class AliasList {
 public:
  // 10009 when the alias exists; the path is stored expanded to a full path.
  TffResult Add(const std::string& name, const std::string& path, bool checkSpace);
  // 10014 when the alias does not exist.
  TffResult Remove(const std::string& name);
  std::optional<TffAlias> Find(const std::string& name) const;
  std::vector<TffAlias> All() const;
  void Replace(std::vector<TffAlias> aliases);

  // A path made absolute and normalised, without a trailing separator.
  static std::string FullPath(const std::string& path);

 private:
  mutable std::shared_mutex lock_;
  std::vector<TffAlias> aliases_;
};

}  // namespace ff
