#include "wordindex/TrbBaseUpdate.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbTextLink.h"

namespace rb {

using TEngineState::esUpdate;
using enum TUpdateOperation;

void TrbBaseUpdate::DoAfterBatch() {
  if (AfterBatch) AfterBatch(*this);
}

void TrbBaseUpdate::DoWordRecords(const std::string& word, int32_t before, int32_t after) {
  if (OnWordRecords && before != after) OnWordRecords(word, after - before);
}

void TrbBaseUpdate::InUpdatePeriod(const std::function<void()>& work) {
  if (State().Has(esUpdate)) {
    work();
    return;
  }
  SetState(TEngineStates{esUpdate});
  try {
    work();
  } catch (...) {
    try {
      SetState(TEngineStates{});
    } catch (...) {
      // The work's own failure is the one to report.
    }
    throw;
  }
  SetState(TEngineStates{});
}

void TrbBaseUpdate::RunEvent(const std::function<void()>& work) {
  try {
    InUpdatePeriod(work);
  } catch (...) {
    operation_ = uoNone;
    throw;
  }
}

void TrbBaseUpdate::BeforeInsert() {
  // Entering reads the index and its range while the new row is not yet in the table: a range
  // first read after the post would take a record below the index's lowest as the new lowest and
  // shift every bit. A missing index also stops the insert before the record is written.
  RunEvent([&] { operation_ = uoInsert; });
}

void TrbBaseUpdate::BeforeEdit() {
  RunEvent([&] {
    operation_ = uoEditStarted;
    CollectRecord();
  });
}

void TrbBaseUpdate::AfterPost() {
  RunEvent([&] {
    const int location = TextLink()->GetLocation();
    if (operation_ == uoEditStarted) {
      // Its words were never indexed, so there is nothing to compare them with.
      if (outsideIndex_) RaiseScrivel(msg::kDictionaryInvalidated);
      if (location == changeLocation_) {
        operation_ = uoEditPosted;
        ProcessRecord();
        DeleteWords();
      } else {
        // The record's key changed: its old words leave the old place, all its words go to the new.
        SetLocation(changeLocation_);
        DeleteWords();
        operation_ = uoInsert;
        PostInsert(location);
      }
    } else if (operation_ == uoInsert) {
      PostInsert(location);
    }
    operation_ = uoNone;
  });
}

void TrbBaseUpdate::BeforeDelete() {
  RunEvent([&] {
    // Deleting from a started edit: the words collected then are the stored ones, while the
    // record's fields may already hold the user's unsaved changes. A cancelled edit of another
    // record does not count.
    const bool editedHere = operation_ == uoEditStarted && TextLink()->GetLocation() == changeLocation_;
    operation_ = uoDelete;
    if (!editedHere) CollectRecord();
  });
}

void TrbBaseUpdate::AfterDelete() {
  if (operation_ != uoDelete) {
    operation_ = uoNone;
    return;
  }
  const int location = changeLocation_;
  const bool outside = outsideIndex_;
  RunEvent([&] {
    if (!outside) {
      SetLocation(location);
      DeleteWords();
    }
    operation_ = uoNone;
  });
  if (outside) RaiseScrivel(msg::kDictionaryInvalidated);
  TextLink()->CheckLocation(location, false);
}

void TrbBaseUpdate::BatchAdd() {
  RunEvent([&] {
    operation_ = uoInsert;
    PostInsert(TextLink()->GetLocation());
    operation_ = uoNone;
  });
  DoAfterBatch();
}

void TrbBaseUpdate::BatchDelete() {
  RunEvent([&] {
    operation_ = uoDelete;
    CollectRecord();
    if (outsideIndex_) RaiseScrivel(msg::kDictionaryInvalidated);
    DeleteWords();
    operation_ = uoNone;
  });
  DoAfterBatch();
}

void TrbBaseUpdate::BatchAddRange(int first, int last) {
  if (first > last) RaiseScrivel(msg::kInvalidParameter);
  batchWords_.Clear();
  batchWords_.SetBudget(batchMemory_);
  try {
    RunEvent([&] { AddBatch(first, last); });
  } catch (...) {
    batchWords_.Clear();
    throw;
  }
  DoAfterBatch();
}

void TrbBaseUpdate::AddBatch(int first, int last) {
  TrbTextLink& text = *TextLink();
  const int minBefore = text.GetMinIndex();
  const int maxBefore = text.GetMaxIndex();
  // A range read after the records came would already hold them, and they would be taken for
  // indexed ones.
  if (maxBefore >= minBefore && first <= maxBefore) RaiseScrivel(msg::kDictionaryInvalidated);
  // The record sets are written straight to their rows: nothing cached may disagree with them.
  if (Cache()) FlushCache();
  text.CheckLocation(first, true);
  text.CheckLocation(last, true);
  GrowRange();
  ForgetLocation();
  CollectBatch(first, last);
  WriteBatch();
  ForgetLocation();
  batchWords_.Clear();
  operation_ = uoNone;
}

void TrbBaseUpdate::CollectBatch(int first, int last) {
  TrbTextLink& text = *TextLink();
  for (const std::string& word : words_.OmitWords()) batchWords_.AddOmitWord(word);
  operation_ = uoBatchInsert;
  text.PlaceBookmark();
  try {
    // Stepping on is enough while the table runs in key order; a gap or another order is met
    // by looking the location up.
    bool placed = false;
    for (int64_t location = first; location <= last; ++location) {
      if (!placed || text.Eof() || text.GetLocation() != location)
        placed = text.GotoLocation(static_cast<int>(location));
      if (!placed) continue;
      text.Process(*this);
      // Between records, so that one record's words never straddle two runs.
      if (batchWords_.OverBudget()) batchWords_.Spill();
      text.Next();
    }
  } catch (...) {
    text.RestoreBookmark();
    throw;
  }
  text.RestoreBookmark();
}

void TrbBaseUpdate::WriteBatch() {
  // In the order of the Words table's key, so that its rows are met where the last one was left.
  const int64_t segmentSize = SegmentSize();
  std::vector<int32_t> distances;
  std::vector<int> offsets;
  batchWords_.ForEachWord([&](std::string_view word, const PostingOffsets& recorded) {
    distances.clear();
    // Records are read in rising order, so their distances come ascending; should a table hand
    // them otherwise, they are put in order here.
    if (!recorded.AppendTo(distances)) {
      std::sort(distances.begin(), distances.end());
      distances.erase(std::unique(distances.begin(), distances.end()), distances.end());
    }
    const std::string name(word);
    for (size_t i = 0; i < distances.size();) {
      const int64_t segment = distances[i] / segmentSize;
      offsets.clear();
      for (; i < distances.size() && distances[i] / segmentSize == segment; ++i)
        offsets.push_back(static_cast<int>(distances[i] - segment * segmentSize));
      SetSegment(static_cast<int>(segment));
      SetWordBits(name, offsets);
    }
    return true;
  });
}

void TrbBaseUpdate::Initialize() {
  Forget();
  InUpdatePeriod([] {});
}

void TrbBaseUpdate::Forget() {
  if (Cache()) Cache()->Clear();
  ForgetIndex();
  operation_ = uoNone;
  words_.DropRecordWords();
}

bool TrbBaseUpdate::InIndexRange(int location) {
  TrbTextLink& text = *TextLink();
  return location >= text.GetMinIndex() && location <= text.GetMaxIndex();
}

void TrbBaseUpdate::CollectRecord() {
  changeLocation_ = TextLink()->GetLocation();
  outsideIndex_ = !InIndexRange(changeLocation_);
  if (outsideIndex_)
    words_.DropRecordWords();
  else
    ProcessRecord();
}

void TrbBaseUpdate::ProcessRecord() {
  if (operation_ != uoEditPosted) words_.DropRecordWords();
  TextLink()->Process(*this);
}

void TrbBaseUpdate::PostInsert(int location) {
  TrbTextLink& text = *TextLink();
  const int maxBefore = text.GetMaxIndex();
  text.CheckLocation(location, true);
  if (location > maxBefore) GrowRange();
  // The insert may have started the range, so the location is placed afresh.
  ForgetLocation();
  ProcessRecord();
}

void TrbBaseUpdate::GrowRange() {
  TrbTextLink& text = *TextLink();
  TrbBaseBits& bits = *RecordSet();
  const int64_t range =
      std::min<int64_t>(static_cast<int64_t>(text.GetMaxIndex()) - text.GetMinIndex() + 1, SegmentSize());
  if (range <= bits.GetCapacity()) return;
  bits.SetCapacity(static_cast<int>(range));
  SetBufferSize(static_cast<size_t>(bits.CompressBufferSize()));
  if (Cache()) Cache()->SetBlockSize(bits.CopyBufferSize());
}

void TrbBaseUpdate::HandleWord(const std::string& word) {
  switch (operation_) {
    case uoEditStarted:
    case uoDelete:
      if (!words_.Find(word)) words_.Add(word, TWordMark::wmOld);
      break;
    case uoEditPosted:
      if (TWordMark* mark = words_.Find(word)) {
        if (*mark != TWordMark::wmOmit) *mark = TWordMark::wmNew;
      } else {
        words_.Add(word, TWordMark::wmNew);
        UpdateWord(word, true);
      }
      break;
    case uoInsert:
      if (!words_.Find(word)) {
        words_.Add(word, TWordMark::wmNew);
        UpdateWord(word, true);
      }
      break;
    case uoBatchInsert: {
      // A word met again in the same record is kept once; an omit word is not kept.
      const int64_t distance = static_cast<int64_t>(Segment()) * SegmentSize() + Offset();
      if (distance > std::numeric_limits<int32_t>::max()) RaiseScrivel(msg::kInvalidParameter);
      batchWords_.Add(word, static_cast<int32_t>(distance));
      break;
    }
    case uoNone:
      break;
  }
}

void TrbBaseUpdate::DeleteWords() {
  for (const std::string& word : words_.TakeOldWords()) UpdateWord(word, false);
}

void TrbBaseUpdate::SyncOmitWords() {
  std::vector<std::string> omit;
  omit.reserve(OmitList().size());
  for (const std::string& word : OmitList()) omit.push_back(Upcased(word));
  if (omit != words_.OmitWords()) words_.SetOmitWords(omit);
}

void TrbBaseUpdate::BeforeState(TrbEngine& engine, TEngineState state) {
  if (state == esUpdate) {
    if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
    if (!WordsLink()) RaiseScrivel(msg::kWordsLinkNotAssigned);
  }
  TrbReadEngine::BeforeState(engine, state);
  // The omit words come with the Properties row, which entering may just have read.
  if (state == esUpdate) SyncOmitWords();
}

}  // namespace rb
