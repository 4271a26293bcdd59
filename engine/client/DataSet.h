// TDataSet: the dataset contract every table and query follows.
//
// States: inactive, browse, edit, insert and set-key. Navigation keeps the record under the cursor
// in one record buffer (the engine's record layout); edits go into that buffer and Cancel restores
// the copy taken when editing began. The engine-backed datasets implement the Internal operations;
// this class keeps the states, the events, the Bof/Eof flags and the fields.
//
// Contract of the Internal operations (all raise on failure):
//  1. InternalFirst/InternalLast move to the first/last record and read it; false when there is none.
//  2. InternalNext/InternalPrior read the following/preceding record; false at the end, and the
//     engine cursor is then past that end (this class remembers it and steps back over the record
//     still shown when the user moves the other way).
//  3. InternalPost leaves the cursor on the posted record and re-reads it (the engine may have
//     filled fields such as auto-increment numbers).
//  4. After InternalDelete the cursor stands where the record was: the next record follows it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/client/Field.h"
#include "engine/table/DataDictionary.h"

namespace ff {

enum TDataSetState : uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

enum class TBlobStreamMode : uint8_t { bmRead, bmWrite, bmReadWrite };

// A stream over one BLOB field of the current record.
class TBlobStream {
 public:
  virtual ~TBlobStream() = default;
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual void Write(const void* buffer, size_t count) = 0;
  virtual int64_t Size() = 0;
  virtual void Seek(int64_t position) = 0;
  // Reads everything from the start.
  std::string ReadAll();
  void WriteAll(std::string_view bytes);
};

struct TFieldDef {
  std::string name;
  TFieldType dataType = ftUnknown;
  int32_t size = 0;
  bool required = false;
  int32_t precision = 0;
};

enum TIndexOption : uint8_t {
  ixPrimary = 1,
  ixUnique = 2,
  ixDescending = 4,
  ixCaseInsensitive = 8,
};

struct TIndexDef {
  std::string name;
  std::string fields;  // field names separated by ";"
  uint8_t options = 0;
};

class TDataSet {
 public:
  using Event = std::function<void(TDataSet&)>;

  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  TDataSetState State() const { return state_; }
  bool Active() const { return state_ != dsInactive; }
  void Open();
  void Close();
  void SetActive(bool active) { active ? Open() : Close(); }

  void First();
  void Last();
  void Next();
  void Prior();
  // Moves up to distance records (negative: back); returns how many it moved.
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return Active() && empty_; }
  virtual int64_t RecordCount();

  void Append();
  void Insert();
  void Edit();
  // Virtual so a dataset can make a change and what it sets off one transaction.
  virtual void Post();
  void Cancel();
  virtual void Delete();
  bool Modified() const { return modified_; }
  // Posts a pending edit (or cancels an unmodified one); raises when not open.
  void CheckBrowseMode();

  TField& FieldByName(std::string_view name);
  TField* FindField(std::string_view name);
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField& Fields(int index) { return *fields_.at(index); }

  std::string GetBookmark();
  void GotoBookmark(const std::string& bookmark);

  std::unique_ptr<TBlobStream> CreateBlobStream(TField& field, TBlobStreamMode mode);

  // Attached controls are not told of changes while disabled (nesting counts).
  void DisableControls() { ++disableCount_; }
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  // Called when the current record or its values change (not while controls are disabled).
  void AddDataObserver(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

  std::vector<TFieldDef>& FieldDefs() { return fieldDefs_; }
  std::vector<TIndexDef>& IndexDefs() { return indexDefs_; }

  // The dictionary of the open table or result (null while inactive).
  const TffDataDictionary* Dictionary() const { return dictionary_.get(); }

  // The buffer fields read and write: the key buffer in set-key state, the record otherwise.
  virtual uint8_t* ActiveBuffer();
  // Called by a field after it changed the active buffer.
  void FieldChanged(TField& field);
  // In set-key state only the fields of the current index may be set.
  virtual bool IsKeyField(int32_t fieldNo) const { return fieldNo >= 0; }

  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
  Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, OnNewRecord, AfterScroll;

 protected:
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  virtual bool InternalFirst() = 0;
  virtual bool InternalLast() = 0;
  // Moves the cursor past the last record without reading one (where an appended record goes).
  virtual void InternalSetToEnd() = 0;
  virtual bool InternalNext() = 0;
  virtual bool InternalPrior() = 0;
  virtual void InternalEdit() = 0;
  virtual void InternalPost(bool inserting) = 0;
  virtual void InternalCancel(bool inserting) = 0;
  virtual void InternalDelete() = 0;
  virtual int64_t InternalRecordCount() = 0;
  virtual std::string InternalGetBookmark() = 0;
  virtual void InternalGotoBookmark(const std::string& bookmark) = 0;
  virtual std::unique_ptr<TBlobStream> InternalCreateBlobStream(TField& field, TBlobStreamMode mode) = 0;
  // A new record for Append/Insert: all fields null, defaults applied.
  virtual void InternalInitRecord();
  // Raised when a change is asked of a dataset that cannot change (queries).
  virtual bool CanModify() const { return true; }

  // Installs the dictionary of the opened table or result and makes the fields from it.
  void SetDictionary(std::unique_ptr<TffDataDictionary> dictionary);
  uint8_t* RecordBuffer() { return record_.data(); }
  const uint8_t* RecordBuffer() const { return record_.data(); }
  void SetState(TDataSetState state) { state_ = state; }
  // Re-reads nothing; marks the dataset as positioned on a record read by the subclass.
  void SetPositioned(bool hasRecord);
  void NotifyObservers();
  void Fire(const Event& event) {
    if (event) event(*this);
  }
  // The event points; a subclass that must act around them (the word-indexed table) overrides.
  virtual void DoBeforeInsert() { Fire(BeforeInsert); }
  virtual void DoAfterInsert() { Fire(AfterInsert); }
  virtual void DoBeforeEdit() { Fire(BeforeEdit); }
  virtual void DoAfterEdit() { Fire(AfterEdit); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeCancel() { Fire(BeforeCancel); }
  virtual void DoAfterCancel() { Fire(AfterCancel); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoAfterDelete() { Fire(AfterDelete); }
  void RequireActive() const;
  void RequireBrowse() const;

  std::vector<uint8_t> keyBuffer_;

 private:
  void MakeFields();
  void ResetPosition();
  void BeginNewRecord(bool append);

  TDataSetState state_ = dsInactive;
  bool eof_ = true;
  bool bof_ = true;
  bool empty_ = true;
  bool modified_ = false;
  // The engine cursor went past an end while the record shown stayed: 1 past the end, -1 before
  // the start, 0 on the record shown.
  int crack_ = 0;
  // An Append went to the end without reading the last record; a Cancel reads it then.
  bool lastUnread_ = false;
  std::unique_ptr<TffDataDictionary> dictionary_;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> saved_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<TFieldDef> fieldDefs_;
  std::vector<TIndexDef> indexDefs_;
  std::vector<std::function<void()>> observers_;
  int disableCount_ = 0;
  bool changedWhileDisabled_ = false;
};

}  // namespace ff
