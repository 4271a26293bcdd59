/*
 * Feeds the fields of a table's records to an engine and translates between records and locations,
 * which are the integer values of the key field. Lowest, Next and Eof together walk by ascending
 * location even on a descending index, by running the table backwards. The lowest and highest
 * locations are cached until ResetRange, because bit offsets count from the minimum. A make saves
 * the table's index and position in BeforeState, walks on the key field's index, and puts both
 * back in AfterState.
 */
#include "wordindex/TrbTextDataSetLink.h"

#include <algorithm>

#include "platform/Win1252.h"
#include "wordindex/EScrivel.h"
#include "wordindex/PropertiesStream.h"
#include "wordindex/TrbEngine.h"

namespace rb {

namespace {

constexpr int kVersionWithListFlag = 200;

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && platform::AnsiUpper(a) == platform::AnsiUpper(b);
}

}  // namespace

TrbTextDataSetLink::TrbTextDataSetLink() {
  stateMask_ = stateMask_.With(TEngineState::esLocating).With(TEngineState::esRanking).With(TEngineState::esMatching);
}

TrbTextDataSet& TrbTextDataSetLink::Table() {
  if (!dataSet_) RaiseScrivel(msg::kInvalidTextDataSet);
  return *dataSet_;
}

void TrbTextDataSetLink::SetDataSet(TrbTextDataSet* dataSet) {
  dataSet_ = dataSet;
  ResetRange();
}

void TrbTextDataSetLink::SetFieldNames(std::vector<std::string> names) {
  fieldNames_ = std::move(names);
  DropMissingFields();
}

// While the table is closed the name is accepted unchecked; Open tests it again. The cached range
// holds values of the old key field, so a change of name discards it.
void TrbTextDataSetLink::SetIndexFieldName(const std::string& name) {
  std::string accepted = name;
  if (dataSet_ && dataSet_->Active() && !dataSet_->HasField(name)) accepted.clear();
  if (accepted != indexFieldName_) ResetRange();
  indexFieldName_ = accepted;
}

void TrbTextDataSetLink::DropMissingFields() {
  if (!dataSet_ || !dataSet_->Active()) return;
  std::erase_if(fieldNames_, [&](const std::string& name) { return !dataSet_->HasField(name); });
}

void TrbTextDataSetLink::ResetRange() {
  minIndex_ = kUnknownIndex;
  maxIndex_ = kUnknownIndex;
}

std::string TrbTextDataSetLink::GetDataSetInfo(int kind) {
  TrbTextDataSet& table = Table();
  switch (kind) {
    case 0:
      return table.DatabaseName();
    case 1:
      return table.TableName();
    case 2:
      return table.IndexName();
    case 3:
      return table.IndexFieldNames();
    case 4:
      return table.FirstIndexField();
    case 5:
      return table.IndexDescending() ? "D" : "A";
    default:
      RaiseScrivel(msg::kInvalidParameter);
  }
}

// Only the index can be switched here, by kind 2 or 3. The derived kinds 4 and 5 can be read but
// not set, and raise kInvalidParameter as an unknown kind does.
void TrbTextDataSetLink::SetDataSetInfo(int kind, const std::string& text) {
  TrbTextDataSet& table = Table();
  if (kind == 2)
    table.SetIndexName(text);
  else if (kind == 3)
    table.SetIndexFieldNames(text);
  else if (kind == 0 || kind == 1)
    RaiseScrivel(msg::kDataSetNotSupported);
  else
    RaiseScrivel(msg::kInvalidParameter);
}

bool TrbTextDataSetLink::Descending() { return Table().IndexDescending(); }

void TrbTextDataSetLink::UseKeyIndex() {
  TrbTextDataSet& table = Table();
  // Only the first field is compared, ignoring case, so an index that starts with the key field
  // and goes on with others stays in use.
  if (!SameName(table.FirstIndexField(), indexFieldName_)) table.SetIndexFieldNames(indexFieldName_);
}

void TrbTextDataSetLink::RestoreIndex(const std::string& name, const std::string& fields) {
  TrbTextDataSet& table = Table();
  if (table.IndexFieldNames() == fields && table.IndexName() == name) return;
  // Without a name or fields the table was in its natural order, which has neither.
  if (!name.empty() || fields.empty())
    table.SetIndexName(name);
  else
    table.SetIndexFieldNames(fields);
}

// An end given by OnMinIndex or OnMaxIndex wins; only an end still at kUnknownIndex is taken from
// the table. When both are known after the events, the table is not touched at all.
void TrbTextDataSetLink::ComputeRange() {
  if (OnMinIndex) minIndex_ = OnMinIndex(*this);
  if (OnMaxIndex) maxIndex_ = OnMaxIndex(*this);
  if (minIndex_ != kUnknownIndex && maxIndex_ != kUnknownIndex) return;
  TrbTextDataSet& table = Table();
  if (!table.Active()) RaiseScrivel(msg::kTextDataSetClosed);
  PlaceBookmark();
  const std::string indexName = table.IndexName();
  const std::string indexFields = table.IndexFieldNames();
  UseKeyIndex();
  int low = 0;
  int high = -1;  // an empty table has an empty range
  table.First();
  if (!table.Eof()) {
    low = GetLocation();
    table.Last();
    high = GetLocation();
    // On a descending index the first row holds the highest key: rows 90 to 10 give low 90 and
    // high 10 before the swap.
    if (Descending()) std::swap(low, high);
  }
  // The bookmark was taken under the old index, so that index must be current again before the
  // table returns to it.
  RestoreIndex(indexName, indexFields);
  RestoreBookmark();
  if (minIndex_ == kUnknownIndex) minIndex_ = low;
  if (maxIndex_ == kUnknownIndex) maxIndex_ = high;
}

int TrbTextDataSetLink::GetMinIndex() {
  if (minIndex_ == kUnknownIndex) ComputeRange();
  return minIndex_;
}

int TrbTextDataSetLink::GetMaxIndex() {
  if (maxIndex_ == kUnknownIndex) ComputeRange();
  return maxIndex_;
}

int TrbTextDataSetLink::GetLocation() {
  TrbTextDataSet& table = Table();
  if (indexFieldName_.empty() || !table.HasField(indexFieldName_)) RaiseScrivel(msg::kMissingIndexFieldName);
  return table.FieldInteger(indexFieldName_);
}

// Next steps backwards on a descending index, so the walk ends at the table's beginning.
bool TrbTextDataSetLink::Eof() { return Descending() ? Table().Bof() : Table().Eof(); }

bool TrbTextDataSetLink::GotoLocation(int location) {
  if (indexFieldName_.empty()) RaiseScrivel(msg::kMissingIndexFieldName);
  return Table().FindKey(indexFieldName_, location);
}

void TrbTextDataSetLink::GotoNearestLocation(int location) { Table().FindNearest(location); }

// Checks that a changed record leaves the existing bits valid, and widens the range for a new
// highest one. With a range of 10 to 50, inserting 60 moves the maximum to 60, while inserting 5
// raises, since each stored bit counts from 10. Without inserting, location 10 itself raises,
// because losing it would move the minimum.
void TrbTextDataSetLink::CheckLocation(int location, bool inserting) {
  const int low = GetMinIndex();
  const int high = GetMaxIndex();
  if (inserting && high < low) {
    // An index made over no records holds no bits, so its first record starts the range;
    // keeping the empty table's placeholder minimum would shift every bit by it.
    minIndex_ = location;
    maxIndex_ = location;
    return;
  }
  if (inserting) {
    if (location < low) RaiseScrivel(msg::kDictionaryInvalidated);
    if (location > high) maxIndex_ = location;
  } else if (location == low) {
    RaiseScrivel(msg::kDictionaryInvalidated);
  }
}

void TrbTextDataSetLink::Close() {
  if (dataSet_) dataSet_->Close();
}

void TrbTextDataSetLink::Highest() {
  if (Descending())
    Table().First();
  else
    Table().Last();
}

void TrbTextDataSetLink::Lowest() {
  if (Descending())
    Table().Last();
  else
    Table().First();
}

void TrbTextDataSetLink::Next() {
  if (Descending())
    Table().Prior();
  else
    Table().Next();
}

void TrbTextDataSetLink::Open() {
  TrbTextDataSet& table = Table();
  if (!table.Active()) table.Open();
  DropMissingFields();
  // The name may have been set while the table was closed; an unknown one is emptied, so
  // GetLocation and GotoLocation raise kMissingIndexFieldName.
  if (!indexFieldName_.empty() && !table.HasField(indexFieldName_)) SetIndexFieldName({});
}

// Pairs of PlaceBookmark and RestoreBookmark may nest, as when ComputeRange runs inside a make.
// Only the outermost pair saves and restores the position; an inner restore leaves the table where
// it stands.
void TrbTextDataSetLink::PlaceBookmark() {
  if (bookmarkDepth_++ == 0) bookmark_ = Table().GetBookmark();
}

void TrbTextDataSetLink::RestoreBookmark() {
  if (bookmarkDepth_ == 0) return;
  if (--bookmarkDepth_ == 0 && !bookmark_.empty()) Table().GotoBookmark(bookmark_);
}

void TrbTextDataSetLink::Process(TrbEngine& engine) {
  // The location comes first, because the words cut below are noted under the engine's current
  // offset.
  engine.SetLocation(GetLocation());
  const TEngineStates state = engine.State();
  const bool building = state.Has(TEngineState::esMake) || state.Has(TEngineState::esUpdate);
  for (const std::string& field : fieldNames_) {
    // Forgets the previous word, so that the last word of one field is not taken as the neighbour
    // of the next field's first.
    engine.ResetProximity();
    // The subfield list narrows other passes only; make and update take every field, so the index
    // does not depend on it.
    if (!subFieldNames_.empty() && !building &&
        std::none_of(subFieldNames_.begin(), subFieldNames_.end(),
                     [&](const std::string& sub) { return SameName(sub, field); }))
      continue;
    if (OnProcessField)
      OnProcessField(*this, engine, field);
    else
      ProcessField(engine, field);
  }
  ++processed_;
  if (AfterProcess) AfterProcess(*this);
}

void TrbTextDataSetLink::ProcessField(TrbEngine& engine, const std::string& field) {
  TrbTextDataSet& table = Table();
  if (!table.HasField(field) || table.FieldIsNull(field)) return;
  switch (table.FieldKind(field)) {
    case TextFieldKind::tfString:
      engine.ProcessString(table.FieldText(field));
      break;
    case TextFieldKind::tfValue:
      engine.ProcessWord(table.FieldText(field), true);
      break;
    case TextFieldKind::tfMemo: {
      // ProcessPChar upper-cases in place, so it needs a writable copy of the memo.
      std::string text = table.FieldText(field);
      engine.ProcessPChar(text.data(), text.size());
      break;
    }
    case TextFieldKind::tfOther:
      break;
  }
}

void TrbTextDataSetLink::BeforeState(TrbEngine&, TEngineState state) {
  if (state == TEngineState::esMake) {
    if (fieldNames_.empty()) RaiseScrivel(msg::kNoFieldNames);
    ResetRange();
    Open();
    // Checked again because Open drops names the table does not have, which can leave the list
    // empty.
    if (fieldNames_.empty()) RaiseScrivel(msg::kNoFieldNames);
    // Position and index are saved before UseKeyIndex changes the order, for AfterState to put
    // back.
    PlaceBookmark();
    savedIndexName_ = Table().IndexName();
    savedIndexFields_ = Table().IndexFieldNames();
    UseKeyIndex();
    processed_ = 0;
  } else if (state == TEngineState::esUpdate || state == TEngineState::esSearch) {
    Open();
  }
}

void TrbTextDataSetLink::AfterState(TrbEngine&, TEngineState state) {
  if (state != TEngineState::esMake) return;
  RestoreIndex(savedIndexName_, savedIndexFields_);
  RestoreBookmark();
}

void TrbTextDataSetLink::WriteStream(TrbEngine&, PropertiesWriter& writer) {
  writer.WriteStringList(fieldNames_);
  writer.WriteString(indexFieldName_);
}

// Reads in the order WriteStream writes: field list, then key field. Field names are not checked
// against the table here; Open does that.
void TrbTextDataSetLink::ReadStream(TrbEngine& engine, PropertiesReader& reader) {
  fieldNames_ = reader.ReadStringList();
  // In a version 200 stream a flag stands between the two. Its value is not used, but skipping the
  // read would make the key field name start at the wrong place.
  if (engine.PropertiesVersion() == kVersionWithListFlag) reader.ReadBoolean();
  SetIndexFieldName(reader.ReadString());
}

// Drops a pending bookmark without moving the table; with the depth at 0, a later RestoreBookmark
// does nothing.
void TrbTextDataSetLink::Reset() {
  ResetRange();
  bookmarkDepth_ = 0;
  bookmark_.clear();
}

}  // namespace rb
