// What the Find dialog shows under the search text while a person types: how many records the
// words typed so far match, and for a word that matches nothing the index words it may have
// meant. A plain class, so that the dialog only shows what it says.
//
// Typing never waits on it: each key starts the count afresh and works on it until a deadline;
// the dialog gives it further turns until it is done (TypingCount).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wordindex/TypingCount.h"

namespace inventory {
class InventoryDatabase;
}

namespace find {

// "1 204 records", "1 record", "no records"; with moreThan "more than 100 000 records".
std::string RecordCountLine(int count, bool moreThan = false);

class WordSearchPreview {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WordSearchPreview(inventory::InventoryDatabase& data);

  // The search text changed (Windows-1252; none when the tables cannot hold it): counts until
  // the deadline; true once done.
  bool Typed(const std::optional<std::string>& text, Clock::time_point deadline);
  // Counts on until the deadline; true once done.
  bool Continue(Clock::time_point deadline);
  bool Done() const { return done_; }
  // The count, the text of the failure that stopped it, or nothing (no text, no index, still
  // counting).
  const std::string& CountLine() const { return line_; }
  // Up to three index words, lower case, for the first word of the text that matches nothing.
  const std::vector<std::string>& Suggestions() const { return suggestions_; }
  // text with the word that matched nothing replaced by the suggestion at which.
  std::string WithSuggestion(const std::string& text, size_t which) const;
  // Forgets what was counted (another inventory, a new index).
  void Forget();

 private:
  // Runs a turn of counting with the inventory table as the search needs it, and leaves the
  // table as it found it: closing a table the record form shows would lose its record.
  void Turn(const std::function<void()>& work);
  void Finish();

  inventory::InventoryDatabase& data_;
  rb::TypingCount count_;
  bool done_ = true;
  bool indexed_ = false;
  std::string line_;
  std::string unmatched_;  // the word that matched nothing, as searched, without AnyChar
  std::vector<std::string> suggestions_;
};

}  // namespace find
