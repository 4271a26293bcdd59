/*
 * Keeps the words of an index, with their record sets, as rows of a database table, and creates
 * that table when the index is made. A making link defines the layout from its own sizes, while a
 * reading link takes them over from the table when it opens. Record sets are split over the data
 * fields on saving and joined again on reading, so both sides must use the same sizes. One extra
 * row, recognised by a size of zero, holds the engine's properties and the invalidation mark, and
 * scans step over it. Engine states drive the make, the transactions and the loading of the
 * properties.
 */
#include "wordindex/TrbWordsDataSetLink.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "wordindex/BlockLayout.h"
#include "wordindex/EScrivel.h"
#include "wordindex/StoredRecordSet.h"
#include "wordindex/TrbEngine.h"

namespace rb {

namespace {

constexpr const char* kWord = "rbWord";
constexpr const char* kSegment = "rbSegment";
constexpr const char* kReverse = "rbReverse";
constexpr const char* kCount = "rbCount";
constexpr const char* kLike = "rbLike";
constexpr const char* kSize = "rbSize";
constexpr const char* kBytes = "rbBytes";
constexpr const char* kChar = "rbChar";
constexpr const char* kBlob = "rbBlob";

}  // namespace

TrbWordsDataSetLink::TrbWordsDataSetLink(bool makeLink) : makeLink_(makeLink) {
  // BeforeState and AfterState start and commit the transaction on esWriting, so that state is
  // added to the mask.
  stateMask_ = stateMask_.With(TEngineState::esWriting);
}

// Raises when no table is set. GetActive, Close and Cancel test the pointer themselves and so also
// work without a table.
TrbWordsDataSet& TrbWordsDataSetLink::Table() {
  if (!dataSet_) RaiseScrivel(msg::kInvalidWordsDataSet);
  return *dataSet_;
}

void TrbWordsDataSetLink::SetDataSet(TrbWordsDataSet* dataSet) {
  dataSet_ = dataSet;
  // The next update or search must load the properties of the new table.
  propertiesRead_ = false;
}

bool TrbWordsDataSetLink::HasCapability(TCapability capability) const {
  switch (capability) {
    case TCapability::cpTrans:
      return true;
    case TCapability::cpBlob:
    case TCapability::cpBytes:
      return makeLink_;
    // cpChar ends up here, so SetCharFieldSize raises when this answer is used.
    default:
      return false;
  }
}

void TrbWordsDataSetLink::RequireCapability(TCapability capability) const {
  if (!HasCapability(capability)) RaiseScrivel(msg::kCapabilityNotSupported);
}

// A size outside 5 to 40 is ignored without an error, as is any size given to a reading link.
void TrbWordsDataSetLink::SetWordFieldSize(int size) {
  if (makeLink_ && size >= 5 && size <= 40) wordFieldSize_ = size;
}

void TrbWordsDataSetLink::SetLikeFieldSize(int size) {
  if (makeLink_ && size >= 0 && size <= 40) likeFieldSize_ = size;
}

// field refers to one of the three members cleared here, so it must be assigned last. At most one
// of them is then nonzero: with bytes at 64, choosing a blob size of 128 leaves bytes 0 and blob
// 128.
void TrbWordsDataSetLink::SetDataFieldSize(int& field, int size) {
  bytesFieldSize_ = charFieldSize_ = blobFieldSize_ = 0;
  field = size;
}

void TrbWordsDataSetLink::SetBytesFieldSize(int size) {
  RequireCapability(TCapability::cpBytes);
  if (makeLink_ && (size == 0 || (size >= 24 && size <= 1024))) SetDataFieldSize(bytesFieldSize_, size);
}

void TrbWordsDataSetLink::SetCharFieldSize(int size) {
  RequireCapability(TCapability::cpChar);
  // The size is rounded down to a multiple of 4: 250 becomes 248.
  if (makeLink_ && (size == 0 || (size >= 32 && size <= 252))) SetDataFieldSize(charFieldSize_, size / 4 * 4);
}

void TrbWordsDataSetLink::SetBlobFieldSize(int size) {
  RequireCapability(TCapability::cpBlob);
  if (makeLink_ && (size == 0 || (size >= 24 && size <= 1024))) SetDataFieldSize(blobFieldSize_, size);
}

void TrbWordsDataSetLink::SetReverseField(bool on) {
  if (makeLink_) reverseField_ = on;
}

// A count of 0 turns transactions off; a negative one is ignored.
void TrbWordsDataSetLink::SetTransactions(int count) {
  RequireCapability(TCapability::cpTrans);
  if (count >= 0) transactions_ = count;
}

// rbBlob is defined even when its size is 0, since SaveData writes it for each block. The other
// data fields exist when their size is above 0, and rbReverse is as wide as rbWord because it
// holds the same characters.
std::vector<WordsFieldDef> TrbWordsDataSetLink::FieldDefs() const {
  std::vector<WordsFieldDef> fields;
  fields.push_back({kWord, WordsFieldType::wfString, wordFieldSize_, true});
  if (Segmented()) fields.push_back({kSegment, WordsFieldType::wfSmallInt, 0, true});
  if (reverseField_) fields.push_back({kReverse, WordsFieldType::wfString, wordFieldSize_, false});
  fields.push_back({kCount, WordsFieldType::wfInteger, 0, false});
  if (likeFieldSize_ > 0) fields.push_back({kLike, WordsFieldType::wfString, likeFieldSize_, false});
  fields.push_back({kSize, WordsFieldType::wfInteger, 0, false});
  if (bytesFieldSize_ > 0) fields.push_back({kBytes, WordsFieldType::wfBytes, bytesFieldSize_, false});
  if (charFieldSize_ > 0) fields.push_back({kChar, WordsFieldType::wfString, charFieldSize_, false});
  fields.push_back({kBlob, WordsFieldType::wfBlob, blobFieldSize_, false});
  return fields;
}

// A segmented index has one row per word and segment, so the unique key then needs both fields.
void TrbWordsDataSetLink::AddWordIndex() {
  Table().AddIndex({kWord, Segmented() ? std::string(kWord) + ";" + kSegment : std::string(kWord), true});
}

// Not unique, as several words may share one rbLike value; rbWord as the second field orders those
// words.
void TrbWordsDataSetLink::AddLikeIndex() {
  if (likeFieldSize_ > 0) Table().AddIndex({kLike, std::string(kLike) + ";" + kWord, false});
}

void TrbWordsDataSetLink::AddReverseIndex() {
  if (reverseField_) Table().AddIndex({kReverse, kReverse, false});
}

// These fields are the ones reading and saving always use. The others are optional and tested
// where they are needed.
void TrbWordsDataSetLink::CheckDataSet() {
  TrbWordsDataSet& table = Table();
  for (const char* field : {kWord, kCount, kSize, kBlob})
    if (!table.HasField(field)) RaiseScrivel(msg::kInvalidWordsDataSet);
}

// The full name has 14 characters and is cut to fit rbWord: with a field size of 5, the two 7F
// characters and Pro remain. Saving and locating both call this, so they agree as long as the
// field size does.
std::string TrbWordsDataSetLink::PropertiesWord() const {
  std::string word = "\x7F\x7FProperties\x7F\x7F";
  if (word.size() > static_cast<size_t>(wordFieldSize_)) word.resize(static_cast<size_t>(wordFieldSize_));
  return word;
}

bool TrbWordsDataSetLink::GetActive() { return dataSet_ && dataSet_->Active(); }

std::string TrbWordsDataSetLink::GetLike() {
  if (!Table().HasField(kLike)) RaiseScrivel(msg::kLikeNotAvailable);
  return Table().GetString(kLike);
}

std::string TrbWordsDataSetLink::GetReverse() {
  if (!Table().HasField(kReverse)) RaiseScrivel(msg::kReverseNotAvailable);
  return Table().GetString(kReverse);
}

int TrbWordsDataSetLink::GetSegment() { return Segmented() ? Table().GetInteger(kSegment) : 0; }

std::string TrbWordsDataSetLink::GetWord() { return Table().GetString(kWord); }

int TrbWordsDataSetLink::GetWordCount() { return Table().GetInteger(kCount); }

// Longer text is cut to the field, and without an rbLike field the call does nothing.
void TrbWordsDataSetLink::SetLike(std::string_view like) {
  if (likeFieldSize_ > 0 && Table().HasField(kLike))
    Table().SetString(kLike, like.substr(0, static_cast<size_t>(likeFieldSize_)));
}

void TrbWordsDataSetLink::SetOrder(TWordsOrder order) {
  switch (order) {
    case TWordsOrder::woNone:
      Table().SetIndexName("");
      break;
    case TWordsOrder::woWord:
      Table().SetIndexName(kWord);
      break;
    case TWordsOrder::woLike:
      if (!Table().HasField(kLike)) RaiseScrivel(msg::kLikeNotAvailable);
      Table().SetIndexName(kLike);
      break;
    case TWordsOrder::woReverse:
      if (!Table().HasField(kReverse)) RaiseScrivel(msg::kReverseNotAvailable);
      Table().SetIndexName(kReverse);
      break;
  }
}

void TrbWordsDataSetLink::SetSegment(int segment) {
  if (Segmented()) Table().SetInteger(kSegment, segment);
}

// Writes rbReverse along with rbWord, byte by byte from the end, so the two cannot drift apart.
void TrbWordsDataSetLink::SetWord(std::string_view word) {
  TrbWordsDataSet& table = Table();
  table.SetString(kWord, word);
  if (table.HasField(kReverse)) table.SetString(kReverse, std::string(word.rbegin(), word.rend()));
}

bool TrbWordsDataSetLink::Eof() { return Table().Eof(); }

// Without segments the segment argument is ignored and the word alone identifies the row.
bool TrbWordsDataSetLink::GotoWord(std::string_view word, int segment) {
  return Table().Locate(word, Segmented() ? std::optional<int>(segment) : std::nullopt);
}

bool TrbWordsDataSetLink::HasReverse() { return Table().HasField(kReverse); }

void TrbWordsDataSetLink::Close() {
  if (dataSet_) dataSet_->Close();
  propertiesRead_ = false;
}

// Counts a change already made to the table and renews the transaction when the limit is reached.
// With transactions_ at 3, the third change commits and the count starts again at 0. Outside a
// transaction nothing is counted.
void TrbWordsDataSetLink::CountChange() {
  if (!inTransaction_ || transactions_ <= 0 || ++changesInTransaction_ < transactions_) return;
  Table().Commit();
  Table().StartTransaction();
  changesInTransaction_ = 0;
}

void TrbWordsDataSetLink::Delete() {
  Table().Delete();
  CountChange();
}

void TrbWordsDataSetLink::Edit() {
  Table().Edit();
  ++edited_;
}

void TrbWordsDataSetLink::Insert() {
  Table().Insert();
  ++inserted_;
}

// AfterPost runs last, when the row is posted and a due commit has been done.
void TrbWordsDataSetLink::Post() {
  Table().Post();
  CountChange();
  if (AfterPost) AfterPost(*this);
}

void TrbWordsDataSetLink::Cancel() {
  if (dataSet_) dataSet_->Cancel();
}

// SaveProperties writes a size of 0, which no saved record set has. A null size does not count as
// the Properties row.
bool TrbWordsDataSetLink::OnPropertiesRow() {
  TrbWordsDataSet& table = Table();
  return !table.IsNull(kSize) && table.GetInteger(kSize) == 0;
}

void TrbWordsDataSetLink::SkipPropertiesForward() {
  while (!Table().Eof() && OnPropertiesRow()) Table().Next();
}

void TrbWordsDataSetLink::First() {
  Table().First();
  SkipPropertiesForward();
}

void TrbWordsDataSetLink::Next() {
  Table().Next();
  SkipPropertiesForward();
}

// Bof is tested before the row, so the walk ends at the start of the table even if the Properties
// row is there.
void TrbWordsDataSetLink::Prior() {
  Table().Prior();
  while (!Table().Bof() && OnPropertiesRow()) Table().Prior();
}

void TrbWordsDataSetLink::PrepareScan(std::string_view prefix) {
  Table().FindNearest(prefix);
  SkipPropertiesForward();
}

// A missing field gives size 0 or false, which makes ReadData skip it and join the parts as they
// were split.
void TrbWordsDataSetLink::AdoptTableSizes() {
  TrbWordsDataSet& table = Table();
  if (table.HasField(kWord)) wordFieldSize_ = table.FieldSize(kWord);
  likeFieldSize_ = table.HasField(kLike) ? table.FieldSize(kLike) : 0;
  bytesFieldSize_ = table.HasField(kBytes) ? table.FieldSize(kBytes) : 0;
  charFieldSize_ = table.HasField(kChar) ? table.FieldSize(kChar) : 0;
  reverseField_ = table.HasField(kReverse);
  SetSegmented(table.HasField(kSegment));
}

void TrbWordsDataSetLink::Open() {
  TrbWordsDataSet& table = Table();
  if (!table.Active()) table.Open();
  // A reading link takes the layout the make gave the table.
  if (!makeLink_) AdoptTableSizes();
}

// Gives the buffer size ReadData needs for the current row: the stored bytes plus the
// kStoredOffset bytes that are left out of the table. A null size counts as 0 stored bytes, and a
// negative one gives 0.
size_t TrbWordsDataSetLink::DataSize() {
  TrbWordsDataSet& table = Table();
  const int32_t stored = table.IsNull(kSize) ? 0 : table.GetInteger(kSize);
  return stored < 0 ? 0 : static_cast<size_t>(stored) + block::kStoredOffset;
}

// Rebuilds the block of the current row in buffer and returns its full size. The row's size is
// checked against the smallest block and against the buffer before anything is copied.
int TrbWordsDataSetLink::ReadData(uint8_t* buffer, size_t size) {
  TrbWordsDataSet& table = Table();
  const int32_t stored = table.IsNull(kSize) ? 0 : table.GetInteger(kSize);
  // Must come before the cast below, which would turn a negative size into a huge one.
  if (stored < block::kCompressedHeaderSize - block::kStoredOffset) RaiseScrivel(msg::kInvalidBlockSize);
  const size_t blockSize = static_cast<size_t>(stored) + block::kStoredOffset;
  if (blockSize > size) RaiseScrivel(msg::kDecompressBufferTooSmall);
  StoredParts parts;
  if (bytesFieldSize_ > 0 && table.HasField(kBytes)) parts.bytes = table.GetBytes(kBytes);
  if (charFieldSize_ > 0 && table.HasField(kChar)) parts.chars = table.GetString(kChar);
  if (!table.IsNull(kBlob)) parts.blob = table.GetBlob(kBlob);
  JoinStoredBytes(parts, static_cast<size_t>(stored), bytesFieldSize_, charFieldSize_, buffer + block::kStoredOffset);
  // The stamp belongs to the cached block, so one fresh from the table starts at 0.
  block::Put(buffer, block::kUseStamp, 0);
  // The block's own size must agree with the row's, or its payload would be read past its end.
  if (block::Get(buffer, block::kSize) != static_cast<int32_t>(blockSize)) RaiseScrivel(msg::kInvalidBlockSize);
  return static_cast<int>(blockSize);
}

// In a segmented index the Properties row is in segment 0. A row with an empty rbBlob is treated
// like a missing one.
std::vector<uint8_t> TrbWordsDataSetLink::ReadProperties() {
  TrbWordsDataSet& table = Table();
  if (!table.Locate(PropertiesWord(), Segmented() ? std::optional<int>(0) : std::nullopt) || table.IsNull(kBlob))
    RaiseScrivel(msg::kPropertiesNotFound);
  return table.GetBlob(kBlob);
}

// The Properties row leaves rbCount empty; this value in it is the invalidation mark.
constexpr int32_t kInvalidatedMark = -1;

// Changes rbCount alone, so the stored properties stay readable. A table without the Properties
// row cannot be marked and raises.
void TrbWordsDataSetLink::MarkInvalidated() {
  TrbWordsDataSet& table = Table();
  if (!table.Active()) table.Open();
  if (!table.Locate(PropertiesWord(), Segmented() ? std::optional<int>(0) : std::nullopt))
    RaiseScrivel(msg::kPropertiesNotFound);
  table.Edit();
  table.SetInteger(kCount, kInvalidatedMark);
  table.Post();
}

// A missing Properties row or an empty rbCount means not invalidated. Locate moves the table, so a
// caller that needs its current row must position again afterwards.
bool TrbWordsDataSetLink::Invalidated() {
  TrbWordsDataSet& table = Table();
  if (!table.Active()) table.Open();
  return table.Locate(PropertiesWord(), Segmented() ? std::optional<int>(0) : std::nullopt) && !table.IsNull(kCount) &&
         table.GetInteger(kCount) == kInvalidatedMark;
}

void TrbWordsDataSetLink::ResetCounters() {
  inserted_ = 0;
  edited_ = 0;
}

// Fills the fields of a row that is already in insert or edit; the caller posts it.
void TrbWordsDataSetLink::SaveData(const uint8_t* block) {
  TrbWordsDataSet& table = Table();
  const int32_t size = block::Get(block, block::kSize);
  const size_t stored = static_cast<size_t>(size - block::kStoredOffset);
  // The sign of the count is dropped: a block with -12 is stored as 12 records.
  table.SetInteger(kCount, std::abs(block::Get(block, block::kCount)));
  table.SetInteger(kSize, static_cast<int32_t>(stored));
  StoredParts parts = SplitStoredBytes(block + block::kStoredOffset, stored, bytesFieldSize_, charFieldSize_);
  if (bytesFieldSize_ > 0) table.SetBytes(kBytes, parts.bytes);
  if (charFieldSize_ > 0) table.SetString(kChar, parts.chars);
  table.SetBlob(kBlob, parts.blob);
}

// Works on the table directly instead of through Insert, Edit and Post, so this row is left out of
// the counters, the transaction count and AfterPost. On an existing row rbBlob alone is written,
// and a mark in rbCount stays.
void TrbWordsDataSetLink::SaveProperties(const std::vector<uint8_t>& stream) {
  TrbWordsDataSet& table = Table();
  if (table.Locate(PropertiesWord(), Segmented() ? std::optional<int>(0) : std::nullopt)) {
    table.Edit();
  } else {
    table.Insert();
    table.SetString(kWord, PropertiesWord());
    table.SetInteger(kSize, 0);
    if (Segmented()) table.SetInteger(kSegment, 0);
  }
  table.SetBlob(kBlob, stream);
  table.Post();
}

// Prepares an empty or existing table for a make. The table is closed before it becomes exclusive,
// created before it is opened, and checked last, when its fields can be asked for.
void TrbWordsDataSetLink::EnterMake() {
  TrbWordsDataSet& table = Table();
  table.Close();
  table.SetExclusive(true);
  // The table is re-created without indexes: an order left from the last run would not exist.
  table.SetIndexName("");
  bool controlsDisabled = false;
  try {
    if (BoolParam("CreateDataSet", true)) {
      try {
        table.DeleteTable();
      } catch (...) {
        // A table that is not there yet is what we want anyway.
      }
      table.CreateTable(FieldDefs());
    }
    if (BoolParam("AddWordIndexAtStart", false)) AddWordIndex();
    table.DisableControls();
    controlsDisabled = true;
    ResetCounters();
    table.Open();
    CheckDataSet();
  } catch (...) {
    // Not entered: the table must not stay exclusive or with its controls off.
    try {
      // Errors of this clean-up are swallowed so that the caller gets the one that stopped the
      // make.
      if (controlsDisabled) table.EnableControls();
      table.Close();
      table.SetExclusive(false);
    } catch (...) {
    }
    throw;
  }
}

// Runs each closing step even if an earlier one failed, then rethrows the first failure. Otherwise
// a failed index would leave the table exclusive and its controls off. An aborted make gets no
// indexes here but is still committed, closed and reopened.
void TrbWordsDataSetLink::LeaveMake(TrbEngine& engine) {
  TrbWordsDataSet& table = Table();
  std::exception_ptr failure;
  auto attempt = [&](auto&& step) {
    try {
      step();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  const bool aborted = engine.Aborted();
  const bool addWordIndex = BoolParam("AddWordIndex", true);
  if (!aborted) {
    attempt([&] {
      engine.SetState(engine.State().With(TEngineState::esIndexing));
      // An index already added by EnterMake must not be added twice.
      if (addWordIndex && !BoolParam("AddWordIndexAtStart", false)) AddWordIndex();
      if (BoolParam("AddLikeIndex", true)) AddLikeIndex();
      if (BoolParam("AddReverseIndex", true)) AddReverseIndex();
    });
    // A separate step, so that esIndexing is also cleared when adding an index failed.
    attempt([&] { engine.SetState(engine.State().Without(TEngineState::esIndexing)); });
  }
  if (inTransaction_) {
    attempt([&] { table.Commit(); });
    inTransaction_ = false;
  }
  attempt([&] { table.EnableControls(); });
  attempt([&] { table.Close(); });
  attempt([&] { table.SetExclusive(false); });
  attempt([&] {
    table.Open();
    // The order needs the word index, so it is left unset after an abort or when that index was
    // not wanted.
    if (!aborted && addWordIndex) table.SetIndexName(kWord);
  });
  if (failure) std::rethrow_exception(failure);
}

void TrbWordsDataSetLink::BeforeState(TrbEngine& engine, TEngineState state) {
  switch (state) {
    case TEngineState::esMake:
      if (makeLink_) EnterMake();
      break;
    case TEngineState::esWriting:
      if (transactions_ > 0) {
        Table().StartTransaction();
        inTransaction_ = true;
        changesInTransaction_ = 0;
      }
      break;
    case TEngineState::esUpdate:
    case TEngineState::esSearch:
      Open();
      // Loaded once and kept until Close, Reset or another table clears the flag.
      if (!propertiesRead_) {
        engine.ReadProperties(ReadProperties());
        propertiesRead_ = true;
      }
      // Bits of an index whose range moved name other records than they were set for. Asked at
      // every search, since another process may have made the mark since the row was read.
      if (state == TEngineState::esSearch && Invalidated()) RaiseScrivel(msg::kDictionaryInvalidated);
      break;
    default:
      break;
  }
}

void TrbWordsDataSetLink::AfterState(TrbEngine& engine, TEngineState state) {
  if (state == TEngineState::esWriting && inTransaction_) {
    // Cleared before the commit, so that LeaveMake does not commit again if this one fails.
    inTransaction_ = false;
    Table().Commit();
  } else if (state == TEngineState::esMake && makeLink_) {
    LeaveMake(engine);
  }
}

void TrbWordsDataSetLink::Reset() { propertiesRead_ = false; }

}  // namespace rb
