#include "wordindex/TrbMake.h"

#include <exception>
#include <stdexcept>

#include "platform/PendingEvents.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbTextLink.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

using TEngineState::esMake;
using TEngineState::esReading;
using TEngineState::esWriting;

TrbCustomMake::TrbCustomMake() { stateMask_ = stateMask_.With(esReading).With(esWriting); }

void TrbCustomMake::SetFirstSegment(int segment) {
  if (segment >= 0 && segment <= lastSegment_) firstSegment_ = segment;
}

void TrbCustomMake::SetLastSegment(int segment) {
  if (segment >= firstSegment_ && segment <= kLastSegmentDefault) lastSegment_ = segment;
}

void TrbCustomMake::Execute() {
  // Record sets left by a search or update belong to the index about to be replaced (and maybe
  // to another range of records); extending them would carry stale bits into the new index.
  const int abortsBefore = abortRequests_;
  if (Cache()) Cache()->Clear();
  SetState(TEngineStates{esMake});
  // Emptying a large cache lets pending events through; a Cancel pressed then stops this run.
  if (abortRequests_ != abortsBefore) Abort();
  try {
    RunRecords();
  } catch (...) {
    try {
      LeaveMake();
      // The record sets belong to an index that was not written.
      if (Cache()) Cache()->Clear();
    } catch (...) {
      // The run's own failure is the one the caller needs to see.
    }
    throw;
  }
  LeaveMake();
}

void TrbCustomMake::RunRecords() {
  SetState(State().With(esReading));
  TrbTextLink& text = *TextLink();
  if (Segmented() && firstSegment_ > 0)
    text.GotoNearestLocation(static_cast<int>(static_cast<int64_t>(text.GetMinIndex()) +
                                              static_cast<int64_t>(firstSegment_) * SegmentSize()));
  else
    text.Lowest();
  if (!text.Eof()) SetLocation(text.GetLocation());
  while (!text.Eof() && !Aborted() && (counterLimit_ == 0 || recordCounter_ < counterLimit_) &&
         Segment() <= lastSegment_) {
    ++recordCounter_;
    text.Process(*this);
    // Between records, so that one record's words never straddle two runs.
    if (Cache() && Cache()->Postings().OverBudget()) Cache()->Postings().Spill();
    text.Next();
    if (Segment() == lastSegment_ && !text.Eof()) SetLocation(text.GetLocation());
    platform::ProcessPendingEvents();
  }
  if (Cache() && Cache()->GetCount() > 0) Post(true);
}

void TrbCustomMake::LeaveMake() {
  if (State().Has(esReading) || State().Has(esWriting)) SetState(State().Without(esReading).Without(esWriting));
  SetState(State().Without(esMake));
}

void TrbCustomMake::Post(bool final) {
  TrbCustomCache& cache = *Cache();
  WordPostings& postings = cache.Postings();
  // The writing gauge takes its total from the word count when writing starts.
  postings.Seal();
  SetState(State().Without(esReading).With(esWriting));
  if (RecordSet()) {
    TtaBits& bits = RecordSet()->Bits();
    postings.ForEachWord([&](std::string_view word, const PostingOffsets& offsets) {
      if (Aborted()) return false;
      builder_.Build(offsets, bits, Buffer());
      StoreBlock(std::string(word), Buffer(), false);
      return true;
    });
  }
  cache.Clear();
  SetState(State().Without(esWriting));
  if (!final) SetState(State().With(esReading));
}

void TrbCustomMake::LoadOmitWords() {
  TrbCustomCache* cache = Cache();
  if (!cache) return;
  // An omit word listed twice is simply already there.
  for (const std::string& word : OmitList()) cache->Postings().AddOmitWord(Upcased(word));
}

void TrbCustomMake::HandleWord(const std::string& word) {
  TrbCustomCache* cache = Cache();
  if (!cache || !RecordSet()) return;
  // The record's bit must lie in the record set, as setting it would demand.
  if (Offset() >= RecordSet()->GetCapacity()) throw std::out_of_range("Bit number out of range");
  cache->Postings().Add(word, Offset());
}

void TrbCustomMake::WriteProperties() {
  const std::vector<uint8_t> stream = BuildProperties();
  if (WordsLink() && WordsLink()->BoolParam("SaveProperties", true)) WordsLink()->SaveProperties(stream);
}

void TrbCustomMake::SetSegment(int segment) {
  if (segment != Segment() && State().Has(esReading) && Cache() && Cache()->GetCount() > 0) Post(false);
  TrbEngine::SetSegment(segment);
}

void TrbCustomMake::BeforeState(TrbEngine& engine, TEngineState state) {
  if (state == esMake) {
    if (!Cache() && BoolParam("CacheRequired", true)) RaiseScrivel(msg::kCacheNotAssigned);
    if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
    if (!WordsLink()) RaiseScrivel(msg::kWordsLinkNotAssigned);
    WordsLink()->SetSegmented(Segmented());
    recordCounter_ = 0;
    ForgetLocation();
    TrbEngine::SetSegment(0);
  }
  TrbEngine::BeforeState(engine, state);
  if (state == esReading) LoadOmitWords();
}

void TrbCustomMake::AfterState(TrbEngine& engine, TEngineState state) {
  if (state != esMake) {
    TrbEngine::AfterState(engine, state);
    return;
  }
  FreeBuffer();
  std::exception_ptr failure;
  try {
    WriteProperties();
  } catch (...) {
    failure = std::current_exception();
  }
  // The links are put back even when the Properties row could not be written.
  TrbEngine::AfterState(engine, state);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace rb
