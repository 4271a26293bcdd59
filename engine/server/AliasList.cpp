/*
 * Keeps the shared alias list in a plain vector searched from the front. Changes take the lock
 * exclusively and lookups share it. Readers receive copies, so nothing they hold depends on the
 * lock after the call.
 */
#include "engine/server/AliasList.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace ff {

std::string AliasList::FullPath(const std::string& path) {
  std::string trimmed = path;
  std::error_code ignored;
  std::filesystem::path full = std::filesystem::absolute(trimmed, ignored).lexically_normal();
  // "/data/x/.." normalises to "/data/", and the loop below makes it "/data". It stops at one
  // character so that the root "/" survives.
  std::string text = full.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

TffResult AliasList::Add(const std::string& name, const std::string& path, bool checkSpace) {
  // Held across both the search and the append, so two callers can't add the same name.
  std::unique_lock guard(lock_);
  auto same = [&](const TffAlias& a) { return a.name == name; };
  if (std::any_of(aliases_.begin(), aliases_.end(), same)) return res::kNameNotUnique;
  aliases_.push_back({name, FullPath(path), checkSpace});
  return res::kOk;
}

TffResult AliasList::Remove(const std::string& name) {
  std::unique_lock guard(lock_);
  auto it = std::find_if(aliases_.begin(), aliases_.end(), [&](const TffAlias& a) { return a.name == name; });
  if (it == aliases_.end()) return res::kUnknownDatabase;
  aliases_.erase(it);
  return res::kOk;
}

std::optional<TffAlias> AliasList::Find(const std::string& name) const {
  std::shared_lock guard(lock_);
  for (const auto& a : aliases_)
    if (a.name == name) return a;
  return std::nullopt;
}

std::vector<TffAlias> AliasList::All() const {
  std::shared_lock guard(lock_);
  return aliases_;
}

// Takes the list as given: paths are not expanded and duplicate names are not looked for.
void AliasList::Replace(std::vector<TffAlias> aliases) {
  std::unique_lock guard(lock_);
  aliases_ = std::move(aliases);
}

}  // namespace ff
