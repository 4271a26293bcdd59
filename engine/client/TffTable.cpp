/*
 * Opens a table's cursor and searches, re-indexes, creates, empties and deletes the table. Key
 * searches share keyBuffer_, a whole record of which only the key fields matter: SetKey and
 * EditKey open it for assignment, GotoKey and GotoNearest hand it to the engine, and Locate
 * borrows it to build a key of its own. indexID_ is the active index, and 0 or less means that
 * there are no key fields. AddIndex and EmptyTable close an open dataset for the engine call and
 * open it again afterwards.
 */
#include "engine/client/TffTable.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/client/EDatabaseError.h"
#include "engine/client/TffDatabase.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"
#include "platform/PathResolver.h"
#include "platform/PendingEvents.h"
#include "platform/Win1252.h"

namespace ff {

namespace {

// Splits at semicolons, trims spaces and drops empty parts: " Name ; ;Age" gives "Name" and "Age".
// An empty text gives an empty list.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

constexpr const char* kSequentialIndexName = "Sequential Access Index";

}  // namespace

void TffBaseTable::SetTableName(const std::string& name) {
  RequireClosed(res::kDsTableOpen);
  tableName_ = name;
}

// Opens the cursor and falls back to reading at most once: the second call passes true, so another
// kTableReadOnly raises. The fallback also sets the dataset's read-only flag, which stays set for
// later opens.
void TffBaseTable::OpenCursor(bool readOnly) {
  TffBaseDatabase& db = OpenDatabase();
  TffTableOpenReply reply;
  TffResult result =
      db.Engine().TableOpen(db.DatabaseID(), tableName_, false, indexName_, 0, readOnly ? omReadOnly : omReadWrite,
                            Exclusive() ? smExclusive : smShared, EffectiveTimeout(), cursorID_, reply);
  if (result == res::kTableReadOnly) {
    // The file can only be read: a dataset that asked for writing falls back to reading.
    if (readOnly) Ffdbbase::Check(res::kDsReadOnlyTrouble);
    SetReadOnlyFromDatabase(true);
    OpenCursor(true);
    return;
  }
  Ffdbbase::Check(result);
  // The open asked for the index by name, so its number is taken from the reply.
  indexID_ = reply.indexID;
  SetDictionary(std::move(reply.dictionary));
}

void TffBaseTable::InternalOpen() {
  if (tableName_.empty()) Ffdbbase::Check(res::kDsNoTableName);
  OpenCursor(ReadOnly());
}

bool TffBaseTable::IsKeyField(int32_t fieldNo) const {
  const TffDataDictionary* dict = Dictionary();
  // While Locate builds a key, every field counts as a key field, because the index it will use
  // may not be the active one.
  if (buildingLocateKey_) return true;
  if (dict == nullptr || indexID_ <= 0) return false;
  const TffIndexDescriptor& index = dict->Index(indexID_);
  return std::find(index.fields.begin(), index.fields.end(), fieldNo) != index.fields.end();
}

int32_t TffBaseTable::IndexFieldCount(int32_t index) const {
  if (index <= 0) return 0;
  return static_cast<int32_t>(Dictionary()->Index(index).fields.size());
}

// Switches the order of an open table and tries to stay on the current record. On a closed table
// the name is only stored, and it takes effect at the next open.
void TffBaseTable::btSetIndexName(const std::string& name) {
  if (platform::SameNameNoCase(name, indexName_)) return;
  if (!Active()) {
    indexName_ = name;
    return;
  }
  CheckBrowseMode();
  // An empty name selects index 0; an unknown name gives a negative number and raises.
  int32_t index = name.empty() ? 0 : Dictionary()->GetIndexFromName(name);
  if (index < 0) Ffdbbase::Check(res::kIndexDoesNotExist);
  TffResult result = Engine().CursorSwitchToIndex(cursorID_, "", index, true);
  bool stayed = true;
  // Without a current record there is no position to carry over, so the switch is repeated without
  // one and the dataset then starts at the first record.
  if (result == res::kNoCurrentRecord || result == res::kRecordDeleted) {
    result = Engine().CursorSwitchToIndex(cursorID_, "", index, false);
    stayed = false;
  }
  Ffdbbase::Check(result);
  indexName_ = name;
  indexID_ = index;
  if (stayed && Resync()) {
    SetPositioned(true);
    NotifyObservers();
  } else {
    First();
  }
}

void TffBaseTable::SetIndexFieldNames(const std::string& fieldNames) {
  if (!Active()) Ffdbbase::Check(res::kDsTableUnnamed);
  std::vector<int32_t> fields = ResolveFields(fieldNames);
  for (int32_t i = 0; i < Dictionary()->IndexCount(); ++i) {
    // The lists must match in full and in order: "A;B" finds an index on A and B, but not one on B
    // and A or on A, B and C. Index 0 is skipped, and the first match wins.
    if (i > 0 && Dictionary()->Index(i).fields == fields) {
      btSetIndexName(Dictionary()->Index(i).name);
      return;
    }
  }
  Ffdbbase::Check(res::kIndexDoesNotExist);
}

std::vector<int32_t> TffBaseTable::ResolveFields(const std::string& fieldNames) const {
  std::vector<int32_t> fields;
  for (const std::string& name : SplitNames(fieldNames)) {
    int32_t number = Dictionary()->GetFieldFromName(name);
    if (number < 0) throw EDatabaseError("Field '" + name + "' not found");
    fields.push_back(number);
  }
  return fields;
}

// Starts a new, blank key, dropping the values of the one before; EditKey keeps them for changing.
void TffBaseTable::SetKey() {
  RequireActive();
  CheckBrowseMode();
  keyBuffer_.assign(static_cast<size_t>(Dictionary()->GetRecordLength()), 0);
  Dictionary()->InitRecord(keyBuffer_.data());
  SetState(dsSetKey);
}

void TffBaseTable::EditKey() {
  RequireActive();
  CheckBrowseMode();
  // There is no earlier key to change, so this begins one as SetKey does.
  if (keyBuffer_.empty()) {
    SetKey();
    return;
  }
  SetState(dsSetKey);
}

void TffBaseTable::AfterKeyMove(bool found) {
  SetPositioned(found);
  NotifyObservers();
}

bool TffBaseTable::GotoKey() {
  RequireActive();
  // Leaving the key state keeps keyBuffer_, so the same key can be searched again or changed with
  // EditKey.
  if (State() == dsSetKey) SetState(dsBrowse);
  CheckBrowseMode();
  // A keyFieldCount_ of 2 on a three-field index searches by the first two fields; 0 uses all
  // three.
  int32_t fields = keyFieldCount_ > 0 ? keyFieldCount_ : IndexFieldCount(indexID_);
  std::vector<uint8_t> found(static_cast<size_t>(Dictionary()->GetRecordLength()));
  TffResult result = Engine().RecordGetForKey(cursorID_, false, fields, 0, keyBuffer_.data(), found.data(), true);
  // A missing key is an ordinary answer. The engine wrote into a separate buffer, so the current
  // record's data is still intact here; other failures raise.
  if (result == res::kRecordNotFound) return false;
  Ffdbbase::Check(result);
  std::copy(found.begin(), found.end(), RecordBuffer());
  AfterKeyMove(true);
  return true;
}

void TffBaseTable::GotoNearest() {
  RequireActive();
  if (State() == dsSetKey) SetState(dsBrowse);
  CheckBrowseMode();
  int32_t fields = keyFieldCount_ > 0 ? keyFieldCount_ : IndexFieldCount(indexID_);
  // With keys 10, 20 and 30 in ascending order and 20 as the key, this lands on 20, or on 30 when
  // keyExclusive_ is set. The call only positions the cursor, so Resync has to read the record.
  Ffdbbase::Check(Engine().CursorSetToKey(cursorID_, keyExclusive_ ? skaGreater : skaGreaterEqual, false, fields, 0,
                                          keyBuffer_.data()));
  if (Resync()) {
    AfterKeyMove(true);
  } else {
    // Nothing at or after the key: the dataset stands on its last record, at the end.
    Last();
  }
}

// True when the fields are the index's first ones in the same order: for an index on A, B and C,
// the lists A and A, B fit, but B or A, C do not. The size test must come first, since std::equal
// would otherwise read past the end of the index's fields.
bool TffBaseTable::IsLeadingFieldsOf(int32_t index, const std::vector<int32_t>& fields) const {
  if (index <= 0) return false;
  const auto& indexFields = Dictionary()->Index(index).fields;
  return fields.size() <= indexFields.size() && std::equal(fields.begin(), fields.end(), indexFields.begin());
}

// Builds a key record without disturbing a key set by SetKey: the buffer and the dataset state are
// saved first and restored whether or not an assignment fails. The caller must supply a value for
// each field, as Locate checks.
std::vector<uint8_t> TffBaseTable::KeyRecordFor(const std::vector<int32_t>& fields,
                                                const std::vector<std::string>& values) {
  // The key is filled through the fields themselves, so values convert exactly as assignments do.
  std::vector<uint8_t> saved = keyBuffer_;
  TDataSetState state = State();
  keyBuffer_.assign(static_cast<size_t>(Dictionary()->GetRecordLength()), 0);
  Dictionary()->InitRecord(keyBuffer_.data());
  SetState(dsSetKey);
  buildingLocateKey_ = true;
  try {
    for (size_t i = 0; i < fields.size(); ++i) Fields(fields[i]).SetAsString(values[i]);
  } catch (...) {
    buildingLocateKey_ = false;
    SetState(state);
    keyBuffer_ = saved;
    throw;
  }
  buildingLocateKey_ = false;
  SetState(state);
  std::vector<uint8_t> key = std::move(keyBuffer_);
  keyBuffer_ = saved;
  return key;
}

// Finds a record by field values through the active index if that fits, else through another
// index, else by reading the rows one by one. Returns false when nothing matches; an unknown field
// name or a wrong number of values raises.
bool TffBaseTable::Locate(const std::string& fieldNames, const std::vector<std::string>& values, uint8_t options) {
  RequireActive();
  CheckBrowseMode();
  std::vector<int32_t> fields = ResolveFields(fieldNames);
  if (fields.empty() || fields.size() != values.size()) throw EDatabaseError("Locate needs one value per field");
  auto usable = [&](int32_t index) {
    return IsLeadingFieldsOf(index, fields) &&
           (!(options & loCaseInsensitive) || Dictionary()->Index(index).caseInsensitive);
  };
  // Length of the last value when it may match in part: "Smi" gives 3. It stays 0, meaning no
  // partial match, when the option is off or the last field is not a string.
  int32_t partial = 0;
  if ((options & loPartialKey) && IsStringType(Dictionary()->GetFieldType(fields.back())))
    partial = static_cast<int32_t>(values.back().size());
  // The active index is preferred because it needs no second cursor; otherwise the lowest-numbered
  // usable index is taken.
  int32_t index = usable(indexID_) ? indexID_ : -1;
  for (int32_t i = 1; index < 0 && i < Dictionary()->IndexCount(); ++i)
    if (usable(i)) index = i;
  if (index < 0) return LocateByScan(fields, values, options);

  std::vector<uint8_t> key = KeyRecordFor(fields, values);
  std::vector<uint8_t> found(static_cast<size_t>(Dictionary()->GetRecordLength()));
  auto count = static_cast<int32_t>(fields.size());
  if (index == indexID_) {
    TffResult result = Engine().RecordGetForKey(cursorID_, false, count, partial, key.data(), found.data(), true);
    if (result != res::kOk) return false;
  } else {
    // Another index serves the search: look it up with a second cursor, then move this one there.
    TffCursorID helper = 0;
    TffTableOpenReply reply;
    Ffdbbase::Check(Engine().TableOpen(Database().DatabaseID(), tableName_, false, "", index, omReadOnly, smShared,
                                       EffectiveTimeout(), helper, reply));
    TffResult result = Engine().RecordGetForKey(helper, false, count, partial, key.data(), found.data(), true);
    if (result == res::kOk) result = Engine().CursorSetToCursor(cursorID_, helper);
    // The helper is closed before the result is tested, so it is released on a miss as well.
    Engine().CursorClose(helper);
    if (result != res::kOk) return false;
  }
  // Both branches have filled this buffer and placed the cursor on the record, so the dataset can
  // show it without another read.
  std::copy(found.begin(), found.end(), RecordBuffer());
  AfterKeyMove(true);
  return true;
}

bool TffBaseTable::LocateByScan(const std::vector<int32_t>& fields, const std::vector<std::string>& values,
                                uint8_t options) {
  // Compares values as text. With loPartialKey, "Sm" matches "Smith", but the shorter value "S"
  // does not match "Sm".
  auto same = [&](std::string value, std::string wanted) {
    if (options & loCaseInsensitive) {
      value = platform::AnsiUpper(value);
      wanted = platform::AnsiUpper(wanted);
    }
    if (options & loPartialKey) return value.compare(0, wanted.size(), wanted) == 0;
    return value == wanted;
  };
  // Remembers where the scan began, so that a failed search can return there. An empty bookmark
  // means there is no place to return to.
  std::string start = GetBookmark();
  DisableControls();
  bool found = false;
  try {
    for (First(); !Eof(); Next()) {
      // Each row starts as a match, and the first differing field ends its comparison.
      found = true;
      for (size_t i = 0; i < fields.size() && found; ++i) found = same(Fields(fields[i]).AsString(), values[i]);
      if (found) break;
    }
    // Done while the controls are still disabled, so that they do not follow the move back.
    if (!found && !start.empty()) GotoBookmark(start);
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
  return found;
}

// Builds the table from the field and index definitions, replacing an existing table of that name.
// Fields go into the dictionary first, because the indexes look up their field numbers there.
void TffBaseTable::CreateTable() {
  RequireClosed(res::kDsTableOpen);
  if (tableName_.empty()) Ffdbbase::Check(res::kDsNoTableName);
  TffBaseDatabase& db = OpenDatabase();
  TffDataDictionary dictionary(8192);
  for (const TFieldDef& def : FieldDefs()) {
    auto engineType = EngineTypeForField(def.dataType, def.size);
    if (!engineType)
      Ffdbbase::RaiseDatasetError(res::kDsFieldTypeUnsupported, {std::string(FieldTypeName(def.dataType)), def.name});
    dictionary.AddField(def.name, "", engineType->type, engineType->units, def.precision, def.required);
  }
  for (const TIndexDef& def : IndexDefs()) {
    // A definition with this name, in any letter case, is not turned into a keyed index.
    if (platform::AnsiUpper(def.name) == platform::AnsiUpper(kSequentialIndexName)) continue;
    std::vector<int32_t> fields;
    for (const std::string& name : SplitNames(def.fields)) {
      // Names beyond kMaxIndexFields are left out of the index.
      if (fields.size() == TffDataDictionary::kMaxIndexFields) break;
      int32_t number = dictionary.GetFieldFromName(name);
      if (number < 0) throw EDatabaseError("Field '" + name + "' not found");
      fields.push_back(number);
    }
    // The dictionary takes the opposite sense of two options: ixUnique becomes "no duplicates
    // allowed" and ixDescending becomes "not ascending".
    dictionary.AddIndex(def.name, "", 0, static_cast<int32_t>(fields.size()), fields, {}, !(def.options & ixUnique),
                        !(def.options & ixDescending), (def.options & ixCaseInsensitive) != 0);
  }
  Ffdbbase::Check(db.Engine().TableBuild(db.DatabaseID(), true, tableName_, false, dictionary));
}

// Adds an index in two engine steps, first the definition and then the fill, and waits for the
// fill to end. An open dataset is closed meanwhile and afterwards returned to its record.
void TffBaseTable::AddIndex(const std::string& name, const std::string& fieldNames, uint8_t options) {
  bool wasOpen = Active();
  std::string position;
  if (wasOpen) {
    CheckBrowseMode();
    position = GetBookmark();
    Close();
  }
  TffBaseDatabase& db = OpenDatabase();
  std::unique_ptr<TffDataDictionary> dictionary;
  // Read from the engine, because the dataset is closed by now and may never have been open.
  Ffdbbase::Check(db.Engine().TableGetDictionary(db.DatabaseID(), tableName_, dictionary));
  TffIndexDescriptor index;
  index.name = name;
  for (const std::string& field : SplitNames(fieldNames)) {
    if (index.fields.size() == TffDataDictionary::kMaxIndexFields) break;
    int32_t number = dictionary->GetFieldFromName(field);
    if (number < 0) throw EDatabaseError("Field '" + field + "' not found");
    index.fields.push_back(number);
  }
  index.fieldCount = static_cast<int32_t>(index.fields.size());
  index.allowDuplicates = !(options & ixUnique);
  index.ascending = !(options & ixDescending);
  index.caseInsensitive = (options & ixCaseInsensitive) != 0;
  Ffdbbase::Check(db.Engine().TableAddIndex(db.DatabaseID(), 0, tableName_, index));
  uint32_t task = 0;
  Ffdbbase::Check(db.Engine().TableRebuildIndex(db.DatabaseID(), tableName_, name, 0, task));
  // The fill runs on the engine's worker; ask after it soon (most indexes are small), then every
  // quarter second.
  int waitMs = 1;
  for (;;) {
    bool finished = false;
    TffResult result = res::kOk;
    // Two results are checked: this one says whether the status could be read, and the one below
    // whether the fill itself worked.
    Ffdbbase::Check(db.Engine().RebuildGetStatus(task, finished, result));
    if (finished) {
      Ffdbbase::Check(result);
      break;
    }
    // Pending events are handled between the questions, so the application keeps responding during
    // a long fill.
    platform::ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    // The wait doubles from 1 ms to 2, 4 and so on up to 128, then stays at 250.
    waitMs = std::min(waitMs * 2, 250);
  }
  if (wasOpen) {
    Open();
    if (!position.empty()) {
      try {
        GotoBookmark(position);
      } catch (const std::exception&) {
        First();  // the record went meanwhile: start from the top
      }
    }
  }
}

// Removes the table's records and leaves the dataset open or closed as it was. No position is
// kept, since its record would be gone.
void TffBaseTable::EmptyTable() {
  bool wasOpen = Active();
  if (wasOpen) {
    CheckBrowseMode();
    Close();
  }
  TffBaseDatabase& db = OpenDatabase();
  Ffdbbase::Check(db.Engine().TableEmpty(db.DatabaseID(), 0, tableName_));
  if (wasOpen) Open();
}

// Closes the dataset by itself, unlike CreateTable, which raises when the table is open.
void TffBaseTable::DeleteTable() {
  Close();
  TffBaseDatabase& db = OpenDatabase();
  Ffdbbase::Check(db.Engine().TableDelete(db.DatabaseID(), tableName_));
}

}  // namespace ff
