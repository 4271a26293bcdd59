/*
 * Ties the text link, words link, record set and cache together. A state change is announced to
 * them in a fixed order, because the record set sizes itself from the text link and the cache from
 * the record set. Text is upcased, cut into words and passed through ProcessWord to HandleWord,
 * while SetLocation turns a record's location into segment and offset. WriteBlock stores changed
 * blocks under the current segment, so they must be written before the segment changes.
 */
#include "wordindex/TrbEngine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "wordindex/BlockLayout.h"
#include "wordindex/CharTables.h"
#include "wordindex/EScrivel.h"
#include "wordindex/PropertiesStream.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbTextLink.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

namespace {
constexpr int32_t kPropertiesVersion = 2120;
constexpr int32_t kPropertiesSecondValue = 32;
// Largest multiple of 16 that fits an int, so rounding up an accepted size cannot overflow.
constexpr int kLargestSegmentSize = 2147483632;
}  // namespace

TrbEngine::TrbEngine() : TrbEngine(std::make_unique<TrbBits>()) {}

TrbEngine::TrbEngine(std::unique_ptr<TrbBaseBits> recordSet)
    : recordSet_(std::move(recordSet)), upcase_(AnsiUpperInPlace), like_(LikeKey) {}

TrbEngine::~TrbEngine() = default;

// Going from make to update enters update first and leaves make afterwards, and state_ still holds
// the old set during both. An exception from either step keeps the new state from being assigned.
void TrbEngine::SetState(TEngineStates newState) {
  if (newState == state_) return;
  const TEngineStates added = newState.Minus(state_);
  const TEngineStates removed = state_.Minus(newState);
  for (int i = 0; i < kEngineStateCount; ++i) {
    const auto s = static_cast<TEngineState>(i);
    if (added.Has(s) && stateMask_.Has(s)) BeforeState(*this, s);
  }
  for (int i = 0; i < kEngineStateCount; ++i) {
    const auto s = static_cast<TEngineState>(i);
    if (removed.Has(s) && stateMask_.Has(s)) AfterState(*this, s);
  }
  // Sampled just before the handler, so only an abort raised by the handler is carried over; one
  // set earlier is left to newState.
  const bool abortedBefore = state_.Has(TEngineState::esAbort);
  if (OnStateChange) OnStateChange(*this, newState);
  // A progress window lets clicks through while it follows the change; a Cancel made then stands.
  if (!abortedBefore && state_.Has(TEngineState::esAbort)) newState = newState.With(TEngineState::esAbort);
  state_ = newState;
}

void TrbEngine::Abort() {
  ++abortRequests_;
  SetState(state_.With(TEngineState::esAbort));
}

void TrbEngine::BeforeState(TrbEngine&, TEngineState state) {
  TrbBase* const order[] = {wordsLink_, textLink_, recordSet_.get(), cache_};
  // Skipped components are counted too, so the index matches order; the one that threw is not
  // counted and not told it left.
  int entered = 0;
  try {
    for (TrbBase* component : order) {
      if (component && component->StateMask().Has(state)) component->BeforeState(*this, state);
      ++entered;
    }
  } catch (...) {
    // Components already told they entered are told they left, so that none stays half-entered.
    for (int i = entered - 1; i >= 0; --i) {
      if (!order[i] || !order[i]->StateMask().Has(state)) continue;
      try {
        order[i]->AfterState(*this, state);
      } catch (...) {
      }
    }
    throw;
  }
  if (recordSet_) SetBufferSize(static_cast<size_t>(recordSet_->CompressBufferSize()));
}

void TrbEngine::AfterState(TrbEngine&, TEngineState state) {
  TrbBase* const order[] = {cache_, recordSet_.get(), wordsLink_, textLink_};
  std::exception_ptr first;
  // Every component is told even when one fails; the first failure is raised afterwards.
  for (TrbBase* component : order) {
    if (!component || !component->StateMask().Has(state)) continue;
    try {
      component->AfterState(*this, state);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void TrbEngine::SetMinWordLen(int length) {
  if (length >= 1) minWordLen_ = length;
}

void TrbEngine::SetSegmentSize(int size) {
  if (size <= 0 || size > kLargestSegmentSize)
    segmentSize_ = kUnsegmented;
  else
    segmentSize_ = static_cast<int>(RoundUp16(static_cast<size_t>(size)));
}

void TrbEngine::SetOmitList(std::vector<std::string> list) {
  if (list.size() > static_cast<size_t>(kMaxOmitWords)) RaiseScrivel(msg::kTooManyOmitWords);
  omitList_ = std::move(list);
}

void TrbEngine::SetUpcaseRoutine(CaseRoutine routine) { upcase_ = routine ? std::move(routine) : AnsiUpperInPlace; }

void TrbEngine::SetLikeRoutine(LikeRoutine routine) { like_ = routine ? std::move(routine) : LikeKey; }

std::string TrbEngine::Upcased(std::string_view word) const {
  std::string text(word);
  upcase_(text.data(), text.size());
  return text;
}

void TrbEngine::SetLocation(int location) {
  if (locationKnown_ && location == location_) return;
  const int minIndex = textLink_ ? textLink_->GetMinIndex() : 0;
  // With a minimum index of 1 and segments of 4096, location 10000 lies at distance 9999, which is
  // segment 2, offset 1807.
  const int64_t distance = static_cast<int64_t>(location) - minIndex;
  const int64_t segment = distance / segmentSize_;
  const int64_t offset = distance - segment * segmentSize_;
  SetSegment(static_cast<int>(segment));
  SetOffset(static_cast<int>(offset));
  location_ = location;
  locationKnown_ = true;
}

void TrbEngine::SetOffset(int offset) {
  if (offset < 0) RaiseScrivel(msg::kInvalidParameter);
  offset_ = offset;
}

void TrbEngine::SetSegment(int segment) { segment_ = segment; }

// Needed when the segment size or the minimum index changes, since SetLocation otherwise skips a
// location it already knows.
void TrbEngine::ForgetLocation() { locationKnown_ = false; }

// Upcases the caller's buffer in place, so the words cut from it go to ProcessWord with upcase
// false. A parser has to shorten rest by what it consumed.
void TrbEngine::ProcessPChar(char* text, size_t length) {
  upcase_(text, length);
  if (OnParseWord) {
    std::string_view rest(text, length);
    while (!rest.empty() && !Aborted()) {
      const size_t before = rest.size();
      ProcessWord(OnParseWord(*this, rest, false), false);
      if (rest.size() >= before) break;  // a parser that consumes nothing would never end
    }
    return;
  }
  WordDelimiters::CutWords(std::string_view(text, length), delimiters_.Flags(), kMaxWordRun,
                           [&](std::string_view word) { ProcessWord(std::string(word), false); });
}

void TrbEngine::ProcessString(std::string_view text) {
  if (text.empty()) return;
  // Works on a copy because upcasing changes the text. Words are cut from this shared buffer, so
  // code called for a word must not call ProcessString again.
  textBuffer_.assign(text.begin(), text.end());
  ProcessPChar(textBuffer_.data(), textBuffer_.size());
}

void TrbEngine::ProcessList(const std::vector<std::string>& lines, bool asText) {
  for (const std::string& line : lines) {
    if (asText)
      ProcessString(line);
    else
      ProcessWord(line, true);
  }
}

// The word is cut to the maximum before the minimum length is tested and OnAcceptWord is asked, so
// both see the form that is handled. A rejected word does not reach HandOver, so its neighbours
// still form a pair.
void TrbEngine::ProcessWord(std::string word, bool upcase) {
  if (Aborted() || !wordsLink_) return;
  if (upcase) upcase_(word.data(), word.size());
  const int maxLength = wordsLink_->MaxWordLen();
  if (maxLength >= 0 && word.size() > static_cast<size_t>(maxLength)) word.resize(static_cast<size_t>(maxLength));
  if (static_cast<int>(word.size()) < minWordLen_ || !AcceptWord(word)) return;
  HandleWord(word);
  if (wordPairs_) HandOver(word);
}

void TrbEngine::HandOver(const std::string& word) {
  if (!previousWord_.empty()) {
    const int maxLength = wordsLink_->MaxWordLen();
    std::string previous = previousWord_;
    std::string current = word;
    // Two characters are kept for the dots. With a maximum of 20, words of 12 and 8 exceed 18, so
    // the first is cut to 9 and the pair takes 19.
    if (static_cast<int>(previous.size() + current.size()) > maxLength - 2) {
      const size_t half = static_cast<size_t>(std::max(maxLength / 2 - 1, 0));
      if (previous.size() > half) previous.resize(half);
      if (current.size() > half) current.resize(half);
    }
    HandleWord("." + previous + current + ".");
  }
  previousWord_ = word;
}

bool TrbEngine::AcceptWord(const std::string& word) { return !OnAcceptWord || OnAcceptWord(*this, word); }

// The order of fields is the format: ReadProperties must read them in this order, with the same
// links attached, or later values are misread. An unsegmented engine writes 0.
std::vector<uint8_t> TrbEngine::BuildProperties() {
  PropertiesWriter writer;
  writer.WriteInteger(kPropertiesVersion);
  writer.WriteInteger(kPropertiesSecondValue);
  if (textLink_) textLink_->WriteStream(*this, writer);
  if (wordsLink_) wordsLink_->WriteStream(*this, writer);
  writer.WriteInteger(minWordLen_);
  writer.WriteListBegin();
  for (const std::string& word : omitList_) writer.WriteString(Upcased(word));
  writer.WriteListEnd();
  writer.WriteInteger(Segmented() ? segmentSize_ : 0);
  writer.WriteString(WordDelims());
  writer.WriteBoolean(ansi_);
  writer.WriteBoolean(wordPairs_);
  return writer.Bytes();
}

void TrbEngine::ReadProperties(std::vector<uint8_t> stream) {
  constexpr int kFirstVersionWithWordPairs = 2040;
  PropertiesReader reader(std::move(stream));
  propertiesVersion_ = reader.ReadInteger();
  reader.ReadInteger();
  if (textLink_) textLink_->ReadStream(*this, reader);
  if (wordsLink_) wordsLink_->ReadStream(*this, reader);
  SetMinWordLen(reader.ReadInteger());
  SetOmitList(reader.ReadStringList());
  const int segmentSize = reader.ReadInteger();
  SetSegmentSize(segmentSize == 0 ? kUnsegmented : segmentSize);
  SetWordDelims(reader.ReadString());
  ansi_ = reader.ReadBoolean();
  // Streams before 2040 have no such field, and the version test comes first so that none is read.
  wordPairs_ = propertiesVersion_ >= kFirstVersionWithWordPairs && reader.ReadBoolean();
}

void TrbEngine::FlushCache() { WriteModifiedBlocks(true); }

void TrbEngine::WriteModifiedBlocks(bool release) {
  if (!cache_) return;
  // Freeing comes after the whole writing pass, so a failed write releases no block.
  cache_->Iterate(
      this,
      [&](TrbEngine*, const std::string& word, uint8_t* block, bool&) {
        if (block && block::Get(block, block::kUseStamp) < 0) WriteBlock(word, block);
        return true;
      },
      release, release);
}

void TrbEngine::WriteBlock(const std::string& word, uint8_t* block) {
  if (!wordsLink_ || !recordSet_) return;
  const bool found = wordsLink_->GotoWord(word, segment_);
  // An empty record set needs no row, so an existing one is deleted. Compressed blocks have a
  // negative count and go on to StoreBlock.
  if (block::Get(block, block::kCount) == 0) {
    if (found) wordsLink_->Delete();
  } else {
    StoreBlock(word, block, found);
  }
  // Reached only when the write succeeded; until then the negative stamp keeps the block marked
  // for writing.
  block::Put(block, block::kUseStamp, std::abs(block::Get(block, block::kUseStamp)));
}

void TrbEngine::StoreBlock(const std::string& word, const uint8_t* block, bool rowFound) {
  const uint8_t* data = block;
  if (!block || !block::IsCompressed(block)) {
    if (BufferSize() < static_cast<size_t>(recordSet_->CompressBufferSize()))
      SetBufferSize(static_cast<size_t>(recordSet_->CompressBufferSize()));
    // With TrbBits, a null block stores the record set itself, and a copy block of another size
    // replaces the set's contents on the way.
    recordSet_->Compress(block, Buffer());
    data = Buffer();
  }
  if (rowFound) {
    wordsLink_->Edit();
  } else {
    wordsLink_->Insert();
  }
  try {
    // The key fields are set for a new row only; a found one was located by its word and segment.
    if (!rowFound) {
      wordsLink_->SetLike(Like(word));
      wordsLink_->SetSegment(segment_);
      wordsLink_->SetWord(word);
    }
    wordsLink_->SaveData(data);
    wordsLink_->Post();
  } catch (...) {
    try {
      wordsLink_->Cancel();
    } catch (...) {
      // The write's own failure is the one to report.
    }
    throw;
  }
}

}  // namespace rb
