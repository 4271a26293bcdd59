/*
 * Carries out a dataset's navigation, editing, bookmarks and BLOB access as calls on one engine
 * cursor. OpenDatabase has to succeed first, since it sets the database through which Engine()
 * finds the engine. Records travel through RecordBuffer(), and expected outcomes such as the end
 * of the table come back as false, while other failures are raised.
 */
#include "engine/client/TffDataSet.h"

#include "engine/client/EDatabaseError.h"
#include "engine/client/TffBlobStream.h"
#include "engine/client/TffDatabase.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"

namespace ff {

TffDataSet::TffDataSet() { ClientRegistry::Instance().Add(static_cast<TffDataSetLink*>(this)); }

TffDataSet::~TffDataSet() { ClientRegistry::Instance().Remove(static_cast<TffDataSetLink*>(this)); }

// The names and modes take effect on opening, so the setters call this before they change
// anything.
void TffDataSet::RequireClosed(TffResult code) const {
  if (Active()) Ffdbbase::Check(code);
}

void TffDataSet::SetDatabaseName(const std::string& name) {
  RequireClosed(res::kDsTableOpen);
  databaseName_ = name;
}

void TffDataSet::SetSessionName(const std::string& name) {
  RequireClosed(res::kDsTableOpen);
  sessionName_ = name;
}

void TffDataSet::SetReadOnly(bool readOnly) {
  RequireClosed(res::kDsTableOpen);
  readOnly_ = readOnly;
}

void TffDataSet::dsSetExclusive(bool exclusive) {
  RequireClosed(res::kDsTableOpen);
  exclusive_ = exclusive;
}

// The dataset's own timeout wins, then the database's, then the default. Before opening, the
// database is looked up by name, so the answer is already available then.
int32_t TffDataSet::EffectiveTimeout() const {
  if (timeout_ != kInheritTimeout) return timeout_;
  TffBaseDatabase* db = database_ ? database_ : ClientRegistry::Instance().FindDatabase(sessionName_, databaseName_);
  return db ? db->EffectiveTimeout() : kDefaultTimeout;
}

TffBaseDatabase& TffDataSet::OpenDatabase() {
  if (databaseName_.empty()) Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"DatabaseName"});
  if (sessionName_.empty()) Ffdbbase::Check(res::kDsNoOwnerName);
  TffBaseDatabase* db = ClientRegistry::Instance().FindDatabase(sessionName_, databaseName_);
  if (db == nullptr) Ffdbbase::Check(res::kDsNoOwnerName);
  // Opening the database also opens its owners. database_ is set afterwards, so a failed opening
  // does not replace it.
  db->Open();
  database_ = db;
  return *db;
}

TffBaseDatabase& TffDataSet::Database() const { return *database_; }

TffBaseServerEngine& TffDataSet::Engine() const { return database_->Engine(); }

bool TffDataSet::InternalFirst() {
  // The cursor is placed before the first record, so the step forward reads that record; in an
  // empty table it returns false.
  Ffdbbase::Check(Engine().CursorSetToBegin(cursorID_));
  return InternalNext();
}

bool TffDataSet::InternalLast() {
  Ffdbbase::Check(Engine().CursorSetToEnd(cursorID_));
  return InternalPrior();
}

// Moves the cursor past the last record without reading, so the record buffer keeps its content.
void TffDataSet::InternalSetToEnd() { Ffdbbase::Check(Engine().CursorSetToEnd(cursorID_)); }

bool TffDataSet::InternalNext() {
  TffResult result = Engine().RecordGetNext(cursorID_, ffltNoLock, RecordBuffer());
  if (result == res::kEndOfTable) return false;
  Ffdbbase::Check(result);
  return true;
}

bool TffDataSet::InternalPrior() {
  TffResult result = Engine().RecordGetPrior(cursorID_, ffltNoLock, RecordBuffer());
  if (result == res::kBeginOfTable) return false;
  Ffdbbase::Check(result);
  return true;
}

// Reads the cursor's current record again. False means that there is none or that it has been
// deleted, and the caller has to find another position.
bool TffDataSet::Resync() {
  TffResult result = Engine().RecordGet(cursorID_, ffltNoLock, RecordBuffer());
  if (result == res::kNoCurrentRecord || result == res::kRecordDeleted) return false;
  Ffdbbase::Check(result);
  return true;
}

// Reads the record again under a write lock, so editing starts from what is stored now and not
// from an older copy in the buffer.
void TffDataSet::InternalEdit() { Ffdbbase::Check(Engine().RecordGet(cursorID_, ffltWriteLock, RecordBuffer())); }

void TffDataSet::InternalPost(bool inserting) {
  if (inserting)
    Ffdbbase::Check(Engine().RecordInsert(cursorID_, ffltWriteLock, RecordBuffer()));
  else
    Ffdbbase::Check(Engine().RecordModify(cursorID_, RecordBuffer(), true));
}

void TffDataSet::InternalCancel(bool) { Ffdbbase::Check(Engine().RecordRelLock(cursorID_, false)); }

void TffDataSet::InternalDelete() {
  TffResult result = Engine().RecordDelete(cursorID_, nullptr);
  // Deleted meanwhile by another cursor: the record is gone either way.
  if (ResultCategory(result) == 0x22) return;
  Ffdbbase::Check(result);
}

void TffDataSet::InternalClose() {
  if (cursorID_ == 0) return;
  // The result is ignored on purpose: the cursor must be closed even if no lock could be released.
  Engine().RecordRelLock(cursorID_, false);
  TffResult result = Engine().CursorClose(cursorID_);
  // Cleared before the check, so a second close returns at once even when this one fails.
  cursorID_ = 0;
  Ffdbbase::Check(result);
}

int64_t TffDataSet::InternalRecordCount() {
  uint32_t count = 0;
  Ffdbbase::Check(Engine().TableGetRecCount(cursorID_, count));
  return count;
}

std::string TffDataSet::InternalGetBookmark() {
  std::string bookmark;
  Ffdbbase::Check(Engine().CursorGetBookmark(cursorID_, bookmark));
  return bookmark;
}

void TffDataSet::InternalGotoBookmark(const std::string& bookmark) {
  Ffdbbase::Check(Engine().CursorSetToBookmark(cursorID_, bookmark));
  // Setting the bookmark only moves the cursor; this read fills the buffer. Unlike in Resync, a
  // deleted record raises an error here.
  Ffdbbase::Check(Engine().RecordGet(cursorID_, ffltNoLock, RecordBuffer()));
}

std::unique_ptr<TBlobStream> TffDataSet::InternalCreateBlobStream(TField& field, TBlobStreamMode mode) {
  // The stream keeps references to this dataset and the field plus a copy of the cursor ID, and
  // its destructor may still call the engine, so it must be destroyed before the dataset closes.
  return std::make_unique<TffBlobStream>(*this, field, mode, Engine(), cursorID_, readOnly_);
}

}  // namespace ff
