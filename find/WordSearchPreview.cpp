/*
 * Counts the records the typed words would find, in slices that end at a deadline, and puts the
 * result into one line of text. Typed starts a count, Continue carries it on until it returns
 * true, and Finish stores the line and any suggestions for an unmatched word. Both slices run
 * inside Turn, which deals with errors and the table's open state.
 */
#include "find/WordSearchPreview.h"

#include <bitset>
#include <exception>
#include <string_view>

#include "inventory/InventoryDatabase.h"
#include "platform/Win1252.h"
#include "wordindex/WordDelimiters.h"

namespace find {

std::string RecordCountLine(int count, bool moreThan) {
  if (count == 0 && !moreThan) return "no records";
  if (count == 1 && !moreThan) return "1 record";
  std::string digits = std::to_string(count);
  // Spaces go in from the right, so the places still to come do not shift: 1234567 becomes "1234
  // 567", then "1 234 567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), " ");
  return (moreThan ? "more than " : "") + digits + (moreThan && count == 1 ? " record" : " records");
}

WordSearchPreview::WordSearchPreview(inventory::InventoryDatabase& data)
    : data_(data), count_(data.wordIndex.rbSearch1) {}

void WordSearchPreview::Forget() {
  count_.Forget();
  // With no count left to run, Continue returns at once; clearing indexed_ makes the next Typed
  // ask for the index again.
  done_ = true;
  indexed_ = false;
  line_.clear();
  unmatched_.clear();
  suggestions_.clear();
}

void WordSearchPreview::Turn(const std::function<void()>& work) {
  rb::TrbffTable& table = data_.rbfftCurInventory;
  const bool wasOpen = table.Active();
  try {
    work();
  } catch (const std::exception& error) {
    // Shown where the count would be: the search on OK reports it as any search failure.
    line_ = error.what();
    suggestions_.clear();
    done_ = true;
  }
  // Closes the table only if this slice opened it, so a table someone else has open stays open. It
  // is reached after an exception too.
  if (!wasOpen && table.Active()) table.Close();
}

bool WordSearchPreview::Typed(const std::optional<std::string>& text, Clock::time_point deadline) {
  done_ = false;
  suggestions_.clear();
  unmatched_.clear();
  if (!text) {
    // A character the tables cannot hold is in no record.
    line_ = RecordCountLine(0);
    done_ = true;
    return true;
  }
  Turn([&] {
    // Only a yes is remembered; while there is no index, each new text asks again.
    if (!indexed_) indexed_ = data_.wordIndex.HasIndex();
    if (!indexed_) {
      line_.clear();
      done_ = true;
      return;
    }
    count_.Start(*text);
    if (count_.Continue(deadline)) Finish();
  });
  return done_;
}

bool WordSearchPreview::Continue(Clock::time_point deadline) {
  if (done_) return true;
  Turn([&] {
    if (count_.Continue(deadline)) Finish();
  });
  return done_;
}

void WordSearchPreview::Finish() {
  done_ = true;
  // Text without any searchable word gives an empty line, not "no records".
  line_ = count_.HasWords() ? RecordCountLine(count_.Count(), count_.MoreThan()) : std::string();
  if (count_.Unmatched().empty()) return;
  // Suggestions are made for the first unmatched word only.
  unmatched_ = count_.Unmatched().front();
  const char anyChar = data_.wordIndex.rbSearch1.AnyChar();
  // A closing wildcard is not part of the word to look up: if it were *, HOUS* would be looked up
  // as HOUS.
  if (!unmatched_.empty() && unmatched_.back() == anyChar) unmatched_.pop_back();
  for (std::string word : data_.wordIndex.Suggest(unmatched_)) {
    // Only the suggestions are lowered; unmatched_ keeps its case because WithSuggestion compares
    // it with upper-cased text.
    for (char& c : word) c = static_cast<char>(platform::AnsiLowerChar(static_cast<unsigned char>(c)));
    suggestions_.push_back(std::move(word));
  }
}

// Copies the text run by run and swaps only the first one that matches: with HOSUE unmatched and
// "house" suggested, "red hosue hosue" becomes "red house hosue". The text comes back unchanged
// when there is no such suggestion.
std::string WordSearchPreview::WithSuggestion(const std::string& text, size_t which) const {
  if (which >= suggestions_.size() || unmatched_.empty()) return text;
  rb::TrbSearch& search = data_.wordIndex.rbSearch1;
  const char wildcards[] = {search.AnyChar(), search.OneChar()};
  const std::bitset<256> delimiters = search.Delimiters().SetWithout(std::string_view(wildcards, 2));
  const size_t maxLength = static_cast<size_t>(data_.wordIndex.rbWordsFFLink1.MaxWordLen());
  // The first run of the text that the search took for the word is the one replaced.
  std::string out;
  bool replaced = false;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    // The cast matters for Windows-1252 letters above 127, which would give a wrong index where
    // char is signed.
    if (delimiters[static_cast<unsigned char>(text[i])]) {
      out += text[i++];
      continue;
    }
    while (i < text.size() && !delimiters[static_cast<unsigned char>(text[i])]) ++i;
    const std::string_view run = std::string_view(text).substr(start, i - start);
    // Compares in upper case and only up to the longest indexed word, but replaces the whole run.
    // With a limit of 5, "housing" would be compared as HOUSI.
    if (!replaced && platform::AnsiUpper(run).substr(0, maxLength) == unmatched_) {
      out += suggestions_[which];
      replaced = true;
    } else {
      out += run;
    }
  }
  return out;
}

}  // namespace find
