/*
 * Turns the searcher's current result into rows of the Match table. Execute builds the table anew
 * from the searched table's fields and then fills it, while Append opens the existing one if need
 * be and goes straight to the fill. The fill steps through the matches and copies each from the
 * searched table's current record, so moving that table during a run would change what is copied.
 */
#include "wordindex/ff/TrbMatchMaker.h"

#include <algorithm>
#include <chrono>

#include "platform/Win1252.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbSearch.h"
#include "wordindex/ff/TrbFFLinks.h"

namespace rb {

namespace {

bool SameName(std::string_view a, std::string_view b) { return platform::AnsiUpper(a) == platform::AnsiUpper(b); }

// Re-enables the Match table's attached controls however the run ends.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(ff::TffTable& table) : table_(table) { table_.DisableControls(); }
  ~ControlsDisabled() { table_.EnableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  ff::TffTable& table_;
};

}  // namespace

void TrbMatchMaker::SetMatchLimit(int limit) {
  if (limit >= 0) matchLimit_ = limit;
}

bool TrbMatchMaker::Listed(const std::string& field) const {
  return fieldNames_.empty() ||
         std::any_of(fieldNames_.begin(), fieldNames_.end(), [&](const std::string& n) { return SameName(n, field); });
}

// Both runs call this before they touch the Match table, so a link of another kind or a closed
// table raises while the previous rows still stand.
ff::TffTable& TrbMatchMaker::SearchedTable() const {
  auto* link = dynamic_cast<TrbCustomTextFFLink*>(searcher_->TextLink());
  if (!link || !link->FfTable() || !link->FfTable()->Active()) RaiseScrivel(msg::kInvalidTextDataSet);
  return *link->FfTable();
}

void TrbMatchMaker::CreateMatchTable(ff::TffTable& source) {
  ff::TffTable& match = *dataSet_;
  match.Close();
  try {
    match.DeleteTable();
  } catch (const std::exception&) {
    // The first run has no Match table to drop.
  }
  // The definitions outlive the table; without clearing them a second run would add every field
  // twice.
  match.FieldDefs().clear();
  match.IndexDefs().clear();
  const ff::TffDataDictionary& dictionary = *source.Dictionary();
  for (int i = 0; i < source.FieldCount(); ++i) {
    const ff::TField& field = source.Fields(i);
    if (!Listed(field.FieldName())) continue;
    ff::TFieldDef def;
    def.name = field.FieldName();
    def.dataType = field.DataType() == ff::ftAutoInc ? ff::ftInteger : field.DataType();
    def.size = field.Size();
    def.required = dictionary.Field(field.FieldNo()).required;
    def.precision = dictionary.Field(field.FieldNo()).decimals;
    match.FieldDefs().push_back(def);
  }
  if (searcher_->RankMode() != TRankMode::rmNone) {
    for (const ff::TFieldDef& def : match.FieldDefs())
      if (SameName(def.name, rankFieldName_)) RaiseScrivel(msg::kInvalidFieldName);
    match.FieldDefs().push_back({rankFieldName_, ff::ftInteger, 0, false, 0});
  }
  match.CreateTable();
  match.Open();
}

void TrbMatchMaker::Execute() {
  if (!dataSet_ || !searcher_) return;
  ff::TffTable& source = SearchedTable();
  ControlsDisabled disabled(*dataSet_);
  CreateMatchTable(source);
  Fill(source);
}

void TrbMatchMaker::Append() {
  if (!dataSet_ || !searcher_) return;
  ff::TffTable& source = SearchedTable();
  ControlsDisabled disabled(*dataSet_);
  if (!dataSet_->Active()) dataSet_->Open();
  Fill(source);
}

void TrbMatchMaker::AppendRow(ff::TffTable& source) {
  ff::TffTable& match = *dataSet_;
  match.Append();
  // Goes by the Match table's own columns and pairs them by name, so Append works on a table with
  // another layout; a column the source lacks is left unassigned.
  for (int i = 0; i < match.FieldCount(); ++i) {
    ff::TField& target = match.Fields(i);
    if (const ff::TField* from = source.FindField(target.FieldName())) target.AssignValue(*from);
  }
  match.Post();
}

void TrbMatchMaker::Fill(ff::TffTable& source) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto overTime = [&] {
    return timeLimit_ != 0 &&
           std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() > timeLimit_;
  };
  appended_ = 0;
  TrbSearch& searcher = *searcher_;
  // The limit is tested only after a row is added, so a limit of 0 has to be caught here or one
  // row would still get in.
  if (searcher.GetMatchCount() > 0 && matchLimit_ > 0) {
    const bool grouped = transactions_ > 0 && database_;
    int inGroup = 0;
    searcher.SetState(searcher.State().With(TEngineState::esMatching));
    try {
      if (grouped) database_->StartTransaction();
      for (bool more = searcher.FindFirst(); more; more = searcher.FindNext()) {
        if (!OnAcceptRecord || OnAcceptRecord(*this)) {
          AppendRow(source);
          ++appended_;
          // With 100 rows a group and 250 accepted matches, this commits after rows 100 and 200,
          // and the commit after the loop takes the last 50.
          if (grouped && ++inGroup == transactions_) {
            database_->Commit();
            database_->StartTransaction();
            inGroup = 0;
          }
        }
        // Rejected matches don't count towards the limit, but the time limit and an abort are
        // checked after them too.
        if (appended_ >= matchLimit_ || overTime() || searcher.Aborted()) break;
      }
      if (grouped) database_->Commit();
    } catch (...) {
      // A failed start or commit may leave no transaction open. The rollback undoes the current
      // group only; groups already committed stay.
      if (grouped && database_->InTransaction()) database_->Rollback();
      searcher.SetState(searcher.State().Without(TEngineState::esMatching));
      throw;
    }
    searcher.SetState(searcher.State().Without(TEngineState::esMatching));
  }
  if (dataSet_->Active()) dataSet_->First();
}

}  // namespace rb
