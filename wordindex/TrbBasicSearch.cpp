#include "wordindex/TrbBasicSearch.h"

#include <climits>

#include "wordindex/BlockLayout.h"
#include "wordindex/CharTables.h"
#include "wordindex/EScrivel.h"
#include "wordindex/FoldedWordMatch.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbTextLink.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

namespace {

constexpr int kResetResultMax = 7;

bool SameWordNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto& upper = UpperTable();
  for (size_t i = 0; i < a.size(); ++i)
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

}  // namespace

TrbBasicSearch::TrbBasicSearch() : result_(kResetResultMax) {}

void TrbBasicSearch::SetAnyChar(char c) {
  if (c == anyChar_) return;
  if (c == oneChar_) RaiseScrivel(msg::kAnyCharIsOneChar);
  anyChar_ = c;
}

void TrbBasicSearch::SetOneChar(char c) {
  if (c == oneChar_) return;
  if (c == anyChar_) RaiseScrivel(msg::kAnyCharIsOneChar);
  oneChar_ = c;
}

void TrbBasicSearch::CheckSettings() const {
  if (searchLogic_ != TSearchLogic::slAnd || searchMode_ != TSearchMode::smSearch || international_)
    RaiseScrivel(msg::kCapabilityNotSupported);
}

void TrbBasicSearch::Execute() {
  // A search that fails matches nothing, rather than leaving the last result or a part of this.
  result_.ClearAll();
  matchingWords_.clear();
  notFound_.clear();
  if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
  if (!WordsLink()) RaiseScrivel(msg::kWordsLinkNotAssigned);
  CheckSettings();
  // A fresh state: an abort of the last search does not carry over.
  SetState(TEngineStates{TEngineState::esSearch});
  try {
    BeforeSearch();
    if (!emptyRange_) Search(searchFor_);
  } catch (...) {
    result_.ClearAll();
    try {
      AfterSearch();
    } catch (...) {
      // The search's own failure is the one the caller needs to see.
    }
    throw;
  }
  AfterSearch();
}

void TrbBasicSearch::BeforeSearch() {
  startTime_ = Now();
  wordsProcessed_ = wordsSearched_ = wordsIgnored_ = 0;
  matchingWords_.clear();
  notFound_.clear();
  PrepareReading();
  PrepareBits();
}

void TrbBasicSearch::PrepareReading() {
  const char wildcards[] = {anyChar_, oneChar_};
  searchDelimiters_ = Delimiters().SetWithout(std::string_view(wildcards, 2));
  // Wildcard scans and the rows of a segmented word are read in word order.
  WordsLink()->SetOrder(TWordsOrder::woWord);
  if (Folding()) LoadedWordMap();
}

const FoldedWordMap& TrbBasicSearch::LoadedWordMap() {
  if (!wordMap_) RaiseScrivel(msg::kCapabilityNotSupported);
  if (!wordMap_->Loaded()) wordMap_->Load(*WordsLink());
  return *wordMap_;
}

int TrbBasicSearch::RangeMax() {
  TrbTextLink& text = *TextLink();
  const int64_t max = static_cast<int64_t>(text.GetMaxIndex()) - text.GetMinIndex();
  // An empty table has no records to match; a one-bit set filled with ones would invent one.
  return max < 0 || max > INT_MAX - 8 ? -1 : static_cast<int>(max);
}

void TrbBasicSearch::PrepareBits() {
  resultBase_ = TextLink()->GetMinIndex();
  const int max = RangeMax();
  emptyRange_ = max < 0;
  if (emptyRange_) {
    result_.ClearAll();
    return;
  }
  if (result_.Max() != max) result_.SetMax(max);
  result_.SetAll();
}

void TrbBasicSearch::AfterSearch() {
  searchTime_ = std::chrono::duration_cast<std::chrono::milliseconds>(Now() - startTime_).count();
  FinishReading();
}

void TrbBasicSearch::FinishReading() {
  if (Cache()) Cache()->Compress(*this);
  SetState(State().Without(TEngineState::esSearch));
}

void TrbBasicSearch::WhileReading(const std::function<void()>& work) {
  if (!TextLink()) RaiseScrivel(msg::kTextLinkNotAssigned);
  if (!WordsLink()) RaiseScrivel(msg::kWordsLinkNotAssigned);
  SetState(TEngineStates{TEngineState::esSearch});
  try {
    PrepareReading();
    work();
  } catch (...) {
    try {
      FinishReading();
    } catch (...) {
      // The work's own failure is the one the caller needs to see.
    }
    throw;
  }
  FinishReading();
}

void TrbBasicSearch::CutQuery(std::string_view text, const std::function<void(std::string word, bool atEnd)>& take) {
  const std::string upper = Upcased(text);
  if (OnParseWord) {
    std::string_view rest(upper);
    while (!rest.empty() && !Aborted()) {
      const size_t before = rest.size();
      std::string word = OnParseWord(*this, rest, true);
      take(std::move(word), rest.empty());
      if (rest.size() >= before) break;  // a parser that consumes nothing would never end
    }
    return;
  }
  // A run cut to kMaxWordRun still reaches the end when only its own letters follow it.
  size_t lastDelimiter = upper.size();
  while (lastDelimiter > 0 && !searchDelimiters_[static_cast<unsigned char>(upper[lastDelimiter - 1])]) --lastDelimiter;
  WordDelimiters::CutWords(upper, searchDelimiters_, kMaxWordRun, [&](std::string_view word) {
    if (Aborted()) return;
    const size_t start = static_cast<size_t>(word.data() - upper.data());
    take(std::string(word), start >= lastDelimiter);
  });
}

void TrbBasicSearch::Search(std::string_view text) {
  if (text.empty()) {
    result_.ClearAll();
    return;
  }
  CutQuery(text, [&](std::string word, bool) { SearchWord(std::move(word)); });
  if (wordsSearched_ == 0) result_.ClearAll();
}

std::vector<std::string> TrbBasicSearch::QueryWords(std::string_view text, bool lastAsPrefix) {
  std::vector<std::string> words;
  CutQuery(text, [&](std::string word, bool atEnd) {
    if (TakeQueryWord(word, lastAsPrefix && atEnd)) words.push_back(std::move(word));
  });
  return words;
}

void TrbBasicSearch::DoPreviewWord(std::string& word) {
  if (OnPreviewWord) OnPreviewWord(*this, word);
}

void TrbBasicSearch::DoSearch() {
  if (OnSearch) OnSearch(*this);
}

bool TrbBasicSearch::TakeQueryWord(std::string& word, bool asPrefix) {
  DoPreviewWord(word);
  const int maxLength = WordsLink()->MaxWordLen();
  if (maxLength >= 0 && word.size() > static_cast<size_t>(maxLength)) word.resize(static_cast<size_t>(maxLength));
  if (asPrefix && (word.empty() || word.back() != anyChar_)) word += anyChar_;
  return !IgnoreWord(word);
}

void TrbBasicSearch::SearchWord(std::string word) {
  ++wordsProcessed_;
  if (!TakeQueryWord(word, false)) {
    ++wordsIgnored_;
    return;
  }
  ++wordsSearched_;
  if (Folding())
    FindMatching(word);
  else if (HasWildcard(word))
    ScanWord(word);
  else
    FindWord(word);
}

void TrbBasicSearch::FindMatching(const std::string& word) {
  const std::vector<FoldedWordMap::WordId> ids = WordsMatching(*wordMap_, word, anyChar_, oneChar_);
  if (ids.empty()) {
    result_.ClearAll();
    notFound_.push_back(word);
    return;
  }
  if (ids.size() == 1 && !HasWildcard(word)) return FindWord(wordMap_->At(ids.front()).word);
  TtaBits matched(result_.Max());
  for (FoldedWordMap::WordId id : ids) {
    const FoldedWordMap::Entry& entry = wordMap_->At(id);
    EnterMatchingWord(entry.word, entry.records);
    // Once every record is matched, more record sets cannot add any.
    if (matched.Count() <= matched.Max()) AddRecordsOf(entry.word, matched);
  }
  result_.AndWith(matched);
}

bool TrbBasicSearch::HasWildcard(std::string_view word) const {
  return word.find(anyChar_) != std::string_view::npos || word.find(oneChar_) != std::string_view::npos;
}

bool TrbBasicSearch::IgnoreWord(const std::string& word) const {
  if (static_cast<int>(word.size()) < MinWordLen() && word.find(anyChar_) == std::string::npos) return true;
  return OnOmitList(word);
}

bool TrbBasicSearch::OnOmitList(const std::string& word) const {
  for (const std::string& omit : OmitList())
    if (SameWordNoCase(omit, word)) return true;
  return false;
}

void TrbBasicSearch::FindWord(const std::string& word) {
  if (!LoadRecordSet(word)) {
    result_.ClearAll();  // an AND cannot match any more
    notFound_.push_back(word);
    return;
  }
  TrbBaseBits& bits = *RecordSet();
  EnterMatchingWord(word, bits.GetCount());
  result_.AndWith(bits.Bits());
}

bool TrbBasicSearch::LoadRecordSet(const std::string& word) {
  bool known = false;
  if (LoadCached(word, known)) return true;
  if (!ReadBits(word)) return false;
  if (!known) CacheRecordSet(word);
  return true;
}

bool TrbBasicSearch::AddRecordsOf(const std::string& word, TtaBits& bits) {
  // Served from the cache when it holds the word, but not added to it: a count reads many words
  // once each, which would only push out the record sets searches use again.
  bool known = false;
  if (!LoadCached(word, known) && !ReadBits(word)) return false;
  bits.OrWith(RecordSet()->Bits());
  return true;
}

TrbBaseCache* TrbBasicSearch::SearchCache() const { return Segmented() ? nullptr : Cache(); }

bool TrbBasicSearch::LoadCached(const std::string& word, bool& known) {
  TrbBaseCache* cache = SearchCache();
  if (!cache) return false;
  TrbRetrieval retrieval = cache->Retrieve(word, false, INT_MAX);
  known = retrieval.found;
  if (!retrieval.newBlock) return false;  // not cached, or held without a block
  TrbBaseBits& bits = *RecordSet();
  bits.ResizeFrom(retrieval.oldBlock);
  if (retrieval.oldBlock != retrieval.newBlock) {
    // A compressed or differently sized block is replaced by a copy block of the current size.
    bits.CopyTo(retrieval.newBlock);
    cache->FreeMemory(std::move(retrieval.replaced));
  }
  return true;
}

void TrbBasicSearch::CacheRecordSet(const std::string& word) {
  TrbBaseCache* cache = SearchCache();
  if (!cache) return;
  TrbBaseBits& bits = *RecordSet();
  TrbBlock block = cache->GetMemory(static_cast<size_t>(bits.CopyBufferSize()));
  block::Put(block.Data(), block::kUseStamp, 0);
  bits.CopyTo(block.Data());
  cache->Add(word, std::move(block));
}

void TrbBasicSearch::EnterMatchingWord(const std::string& word, int records) {
  matchingWords_[word] = TMatchingWord{wordsProcessed_, records};
}

std::vector<int> TrbBasicSearch::MatchingLocations() const {
  std::vector<int> locations;
  locations.reserve(static_cast<size_t>(result_.Count()));
  for (int n = result_.NextSet(0); n >= 0; n = result_.NextSet(n + 1)) locations.push_back(resultBase_ + n);
  return locations;
}

std::vector<std::string> TrbBasicSearch::MatchingWords() const {
  std::vector<std::string> words;
  words.reserve(matchingWords_.size());
  for (const auto& entry : matchingWords_) words.push_back(entry.first);
  return words;
}

void TrbBasicSearch::DropCleanBlocks() {
  if (!Cache()) return;
  // Blocks waiting to be written are the updater's to write; everything else may be stale.
  Cache()->Iterate(
      this,
      [](TrbEngine*, const std::string&, uint8_t* block, bool& remove) {
        remove = !block || block::Get(block, block::kUseStamp) >= 0;
        return true;
      },
      false, false);
}

void TrbBasicSearch::Initialize() {
  ForgetIndex();
  if (wordMap_) wordMap_->Forget();
  DropCleanBlocks();
  EnterAndLeave(TEngineState::esSearch);
}

void TrbBasicSearch::Reset() {
  FlushCache();
  if (WordsLink()) WordsLink()->Reset();
  if (TextLink()) TextLink()->Reset();
  ForgetLocation();
  result_.SetMax(kResetResultMax);
  result_.ClearAll();
}

}  // namespace rb
