/*
 * Runs the cursor and editing state machine shared by the datasets, calling the subclass's
 * Internal operations for the engine work. Open has the subclass install a dictionary, which sizes
 * the single record buffer and creates the fields; moves refill that buffer, while edits change it
 * until Post or Cancel. Moves and new records first pass through CheckBrowseMode, which settles
 * any pending edit. The flags for start, end, emptiness and cursor position must change together
 * with the buffer, since the next move relies on them. Observers are told last, once state and
 * buffer agree.
 */
#include "engine/client/DataSet.h"

#include <algorithm>

#include "engine/client/EDatabaseError.h"
#include "platform/PathResolver.h"

namespace ff {

// Returns what Read delivers, which may be shorter than Size promised; a negative size counts as
// empty.
std::string TBlobStream::ReadAll() {
  Seek(0);
  std::string bytes(static_cast<size_t>(std::max<int64_t>(Size(), 0)), '\0');
  size_t got = bytes.empty() ? 0 : Read(bytes.data(), bytes.size());
  bytes.resize(got);
  return bytes;
}

void TBlobStream::WriteAll(std::string_view bytes) {
  if (!bytes.empty()) Write(bytes.data(), bytes.size());
}

TDataSet::TDataSet() = default;

// Does not call Close: the Internal operations belong to the subclass, whose part is already
// destroyed by the time this runs.
TDataSet::~TDataSet() = default;

void TDataSet::RequireActive() const {
  if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Stricter than CheckBrowseMode: a pending edit raises here instead of being posted or cancelled.
void TDataSet::RequireBrowse() const {
  RequireActive();
  if (state_ != dsBrowse) throw EDatabaseError("Dataset not in browse mode");
}

void TDataSet::Open() {
  if (Active()) return;
  Fire(BeforeOpen);
  // InternalOpen has to install the dictionary through SetDictionary, because First below
  // initialises the record buffer with it when the table is empty.
  InternalOpen();
  // Set before First, which raises on an inactive dataset.
  state_ = dsBrowse;
  First();
  Fire(AfterOpen);
}

void TDataSet::Close() {
  if (!Active()) return;
  Fire(BeforeClose);
  // An unfinished edit is abandoned, not posted, when a dataset closes.
  if (state_ == dsEdit || state_ == dsInsert) InternalCancel(state_ == dsInsert);
  InternalClose();
  lastUnread_ = false;
  state_ = dsInactive;
  // Destroys the TField objects, so pointers and references to them end here. fieldDefs_ is kept
  // and stays readable after closing.
  fields_.clear();
  dictionary_.reset();
  record_.clear();
  saved_.clear();
  keyBuffer_.clear();
  ResetPosition();
  Fire(AfterClose);
}

void TDataSet::ResetPosition() {
  eof_ = bof_ = empty_ = true;
  crack_ = 0;
  modified_ = false;
}

void TDataSet::SetDictionary(std::unique_ptr<TffDataDictionary> dictionary) {
  dictionary_ = std::move(dictionary);
  record_.assign(static_cast<size_t>(dictionary_->GetRecordLength()), 0);
  dictionary_->InitRecord(record_.data());
  MakeFields();
}

void TDataSet::MakeFields() {
  fields_.clear();
  fieldDefs_.clear();
  for (int32_t i = 0; i < dictionary_->FieldCount(); ++i) {
    const TffFieldDescriptor& d = dictionary_->Field(i);
    OpenedFieldType opened = FieldTypeForEngine(d);
    // The loop index doubles as the field number the dictionary is asked with, so fields_ must
    // keep the dictionary's order.
    fields_.push_back(std::make_unique<TField>(*this, i, d.name, opened.type, opened.size, d.type));
    fieldDefs_.push_back({d.name, opened.type, opened.size, d.required, d.decimals});
  }
}

void TDataSet::SetPositioned(bool hasRecord) {
  empty_ = !hasRecord;
  crack_ = 0;
  // Standing on a record is neither at the start nor at the end; moves that leave the dataset at
  // one of them (First, Last) say so afterwards.
  if (hasRecord) eof_ = bof_ = false;
  // Without a record the buffer is reset, so fields do not go on showing the values of the one
  // last read.
  if (!hasRecord) dictionary_->InitRecord(record_.data());
}

void TDataSet::First() {
  CheckBrowseMode();
  bool found = InternalFirst();
  SetPositioned(found);
  bof_ = true;
  eof_ = !found;
  Fire(AfterScroll);
  NotifyObservers();
}

void TDataSet::Last() {
  CheckBrowseMode();
  bool found = InternalLast();
  SetPositioned(found);
  eof_ = true;
  bof_ = !found;
  Fire(AfterScroll);
  NotifyObservers();
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (empty_ || eof_) {
    eof_ = true;
    return;
  }
  // Example: Prior on record 1 fails and sets crack_ to -1. The next Next calls InternalNext
  // twice, first back onto record 1, then to record 2; with one call the user would see no
  // movement.
  if (crack_ < 0) InternalNext();  // step back onto the record still shown
  crack_ = 0;
  if (InternalNext()) {
    bof_ = false;
    Fire(AfterScroll);
    NotifyObservers();
  } else {
    // Eof turns true only when a move fails, not on reaching the last record, so a loop that runs
    // until Eof still handles that record.
    eof_ = true;
    crack_ = 1;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (empty_ || bof_) {
    bof_ = true;
    return;
  }
  if (crack_ > 0) InternalPrior();
  crack_ = 0;
  if (InternalPrior()) {
    eof_ = false;
    Fire(AfterScroll);
    NotifyObservers();
  } else {
    bof_ = true;
    crack_ = -1;
  }
}

// A move that only hits an end is not counted: with two records left, MoveBy(5) returns 2.
// Controls are disabled meanwhile, so observers hear at most once, at the end.
int TDataSet::MoveBy(int distance) {
  int moved = 0;
  DisableControls();
  try {
    for (; distance > 0 && !eof_; --distance) {
      Next();
      if (!eof_) ++moved;
    }
    for (; distance < 0 && !bof_; ++distance) {
      Prior();
      if (!bof_) --moved;
    }
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return moved;
}

int64_t TDataSet::RecordCount() {
  RequireActive();
  return InternalRecordCount();
}

void TDataSet::InternalInitRecord() {
  dictionary_->InitRecord(record_.data());
  dictionary_->SetDefaultFieldValues(record_.data());
}

void TDataSet::BeginNewRecord(bool append) {
  RequireActive();
  if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
  CheckBrowseMode();
  DoBeforeInsert();
  if (append) {
    // The last record would only be shown again if the insert were cancelled: it is read then,
    // sparing every appended record a read of the one before it.
    InternalSetToEnd();
    lastUnread_ = true;
    crack_ = 0;
    eof_ = true;
    Fire(AfterScroll);
  } else {
    // Must precede InternalInitRecord, which overwrites the buffer Cancel will need.
    saved_ = record_;
  }
  InternalInitRecord();
  state_ = dsInsert;
  // Cleared before OnNewRecord, so a field set by that handler marks the record modified, and
  // moving away then posts it instead of cancelling.
  modified_ = false;
  Fire(OnNewRecord);
  DoAfterInsert();
  NotifyObservers();
}

void TDataSet::Append() { BeginNewRecord(true); }

void TDataSet::Insert() { BeginNewRecord(false); }

void TDataSet::Edit() {
  RequireActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
  if (empty_) {
    Insert();
    return;
  }
  CheckBrowseMode();
  DoBeforeEdit();
  InternalEdit();
  // Copied after InternalEdit, so that Cancel restores the buffer as that call left it.
  saved_ = record_;
  state_ = dsEdit;
  modified_ = false;
  DoAfterEdit();
  NotifyObservers();
}

void TDataSet::Post() {
  RequireActive();
  if (state_ == dsSetKey) {
    state_ = dsBrowse;
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) return;
  DoBeforePost();
  bool inserting = state_ == dsInsert;
  InternalPost(inserting);
  lastUnread_ = false;
  // Reached only if InternalPost did not raise; after a failed post the dataset is still in edit
  // or insert state and the user can correct the values or cancel.
  state_ = dsBrowse;
  modified_ = false;
  empty_ = false;
  eof_ = bof_ = false;
  crack_ = 0;
  DoAfterPost();
  NotifyObservers();
}

void TDataSet::Cancel() {
  RequireActive();
  if (state_ == dsSetKey) {
    state_ = dsBrowse;
    return;
  }
  if (state_ != dsEdit && state_ != dsInsert) return;
  DoBeforeCancel();
  bool inserting = state_ == dsInsert;
  InternalCancel(inserting);
  if (lastUnread_) {
    lastUnread_ = false;
    const bool found = InternalLast();
    SetPositioned(found);
    eof_ = true;
    bof_ = !found;
  } else {
    // The position flags need no repair here, since neither Edit nor Insert changed them.
    record_ = saved_;
  }
  state_ = dsBrowse;
  modified_ = false;
  DoAfterCancel();
  NotifyObservers();
}

void TDataSet::Delete() {
  RequireActive();
  // A record being inserted is not in the table yet, so deleting it means dropping the insert; the
  // delete events do not fire.
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  if (empty_) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  if (!CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
  DoBeforeDelete();
  InternalDelete();
  state_ = dsBrowse;
  modified_ = false;
  crack_ = 0;
  // The record that followed the deleted one takes its place; at the end, the one before it.
  if (InternalNext()) {
    eof_ = false;
  } else if (InternalPrior()) {
    eof_ = false;
  } else {
    SetPositioned(false);
    eof_ = bof_ = true;
  }
  DoAfterDelete();
  NotifyObservers();
}

void TDataSet::CheckBrowseMode() {
  RequireActive();
  if (state_ == dsEdit || state_ == dsInsert) {
    if (modified_)
      Post();
    else
      Cancel();
  } else if (state_ == dsSetKey) {
    Post();
  }
}

TField* TDataSet::FindField(std::string_view name) {
  // Callers mostly spell a name as the table does: an exact match first spares comparing every
  // field's name without regard to case, which a table's hot loops would pay on every value.
  for (auto& field : fields_)
    if (field->FieldName() == name) return field.get();
  for (auto& field : fields_)
    if (platform::SameNameNoCase(field->FieldName(), name)) return field.get();
  return nullptr;
}

TField& TDataSet::FieldByName(std::string_view name) {
  TField* field = FindField(name);
  if (field == nullptr) throw EDatabaseError("Field '" + std::string(name) + "' not found");
  return *field;
}

std::string TDataSet::GetBookmark() {
  RequireActive();
  if (empty_) return {};
  return InternalGetBookmark();
}

void TDataSet::GotoBookmark(const std::string& bookmark) {
  CheckBrowseMode();
  // GetBookmark gives an empty string for an empty dataset; going back to that leaves the position
  // alone, though a pending edit has been settled by now.
  if (bookmark.empty()) return;
  InternalGotoBookmark(bookmark);
  SetPositioned(true);
  eof_ = bof_ = false;
  Fire(AfterScroll);
  NotifyObservers();
}

std::unique_ptr<TBlobStream> TDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
  RequireActive();
  return InternalCreateBlobStream(field, mode);
}

uint8_t* TDataSet::ActiveBuffer() {
  if (state_ == dsSetKey && !keyBuffer_.empty()) return keyBuffer_.data();
  return record_.data();
}

void TDataSet::FieldChanged(TField&) {
  // Setting key values is not a modification, so modified_ stays as it is in set-key state.
  if (state_ == dsEdit || state_ == dsInsert) modified_ = true;
  NotifyObservers();
}

void TDataSet::EnableControls() {
  // Only the call that brings the count to zero notifies, and only if something changed meanwhile;
  // a surplus call does nothing.
  if (disableCount_ > 0 && --disableCount_ == 0 && changedWhileDisabled_) {
    changedWhileDisabled_ = false;
    NotifyObservers();
  }
}

void TDataSet::NotifyObservers() {
  if (disableCount_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  // An observer must not add another observer from inside its call, as growing the vector would
  // invalidate this loop.
  for (auto& observer : observers_) observer();
}

}  // namespace ff
