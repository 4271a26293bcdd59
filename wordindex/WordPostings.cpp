/*
 * Collects offsets for each word in memory and hands them back word by word in byte order. Add
 * finds the word through an open-addressed slot table and appends the offset, as a variable-length
 * step, to a chain of chunks cut from large slabs. Spill writes the recorded words, sorted, to a
 * work file as one run and empties the memory, entering the omit words again. ForEachWord reads
 * straight from memory while no run exists; otherwise Seal spills the rest, combines the runs to a
 * bounded number and counts the words before the final merge.
 */
#include "wordindex/WordPostings.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <stdexcept>

#include "wordindex/RunFile.h"
#include "wordindex/TtaBits.h"

namespace rb {

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// A power of two, as doubling keeps it, so that a hash is reduced to a slot by masking.
constexpr size_t kInitialSlots = size_t{1} << 14;
constexpr size_t kSlabSize = size_t{1} << 20;
// Chunks double from 16 bytes to 4 KB: a word met once costs one small chunk, a common word's
// offsets run in large ones. Each chunk starts with the position of the next.
constexpr uint32_t kChunkLink = 4;
constexpr int kMaxChunkStep = 8;
constexpr size_t kMinReadBuffer = size_t{64} << 10;
constexpr size_t kMaxReadBuffer = size_t{1} << 20;
// Runs merged at once; more are first combined in groups of this many, so that the read buffers
// stay within bounds however many runs a large build leaves.
constexpr size_t kMaxMergeWidth = 64;

// Index 0 gives 16 bytes, index 3 gives 128, and index 8 and above give 4096. A chunk's size
// follows from its index in the chain, so it is not stored.
uint32_t ChunkSize(uint32_t index) { return 16u << std::min<uint32_t>(index, kMaxChunkStep); }

// Up to eight bytes of a word as one number, without reading past its end. Two numbers are
// equal only when the bytes are, for a given n: below eight the loads overlap but cover every byte.
uint64_t Chunk(const char* p, size_t n) {
  uint64_t v = 0;
  if (n >= 8) {
    std::memcpy(&v, p, 8);
  } else if (n >= 4) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    v = low | uint64_t{high} << 32;
  } else if (n > 0) {
    // For lengths 1, 2 and 3 the positions read are 0, 0, 0, then 0, 1, 1, then 0, 1, 2, so no
    // byte is missed.
    v = uint64_t{static_cast<uint8_t>(p[0])} | uint64_t{static_cast<uint8_t>(p[n / 2])} << 8 |
        uint64_t{static_cast<uint8_t>(p[n - 1])} << 16;
  }
  return v;
}

// Eight bytes at a time: words are short, and this runs for every word of every record.
uint32_t HashOf(std::string_view word) {
  // Starting from the length keeps "a" and "aaa" apart, which Chunk turns into the same number.
  uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < word.size(); i += 8) {
    hash = (hash ^ Chunk(word.data() + i, word.size() - i)) * 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 31;
  }
  // The upper half is mixed in because the slot is taken from the low bits of the result.
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// Both sides must hold n bytes, so Find compares the lengths first.
bool SameBytes(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; i += 8)
    if (Chunk(a + i, n - i) != Chunk(b + i, n - i)) return false;
  return true;
}

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

[[noreturn]] void Damaged() { throw std::runtime_error("The word index build's work file is damaged"); }

// Reads one variable-length number; the work file is ours, but a short one must not be overrun.
uint32_t ReadNumber(const uint8_t*& p, const uint8_t* end) {
  uint32_t value = 0;
  // Five groups of seven bits are enough for 32 bits; a fifth byte that still announces another is
  // an error.
  for (int shift = 0; shift < 35; shift += 7) {
    if (p == end) Damaged();
    const uint8_t byte = *p++;
    value |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return value;
  }
  Damaged();
}

void AppendNumber(std::vector<uint8_t>& out, uint64_t value) {
  // Seven bits at a time, the lowest first, with the high bit set while more follow: 300 becomes
  // 0xAC, 0x02, since 300 is 44 plus 2 times 128.
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// Calls take with every offset of the pieces, in stored order (invariant 1).
template <typename Take>
void Decode(const std::vector<PostingOffsets::Piece>& pieces, Take&& take) {
  for (const PostingOffsets::Piece& piece : pieces) {
    const uint8_t* p = piece.bytes;
    const uint8_t* end = p + piece.length;
    // Starting at -1 gives offset 0 the step 1 and leaves step 0 free as a signal. The restart for
    // each piece matches runs that were encoded independently of each other.
    int64_t previous = -1;
    while (p < end) {
      const uint32_t step = ReadNumber(p, end);
      // A step of 0 says that the offset itself follows. The numbers 6, 4, 0, 3 therefore decode
      // to the offsets 5, 9, 3.
      const int64_t offset = step == 0 ? ReadNumber(p, end) : previous + step;
      if (offset > INT32_MAX) Damaged();
      take(static_cast<int32_t>(offset));
      previous = offset;
    }
  }
}

}  // namespace

// One cache line: short words sit in the entry itself, so a lookup reads its slot and its entry.
struct WordPostings::Entry {
  // Eight fields of four bytes, two of one byte and these 30 make up the 64 bytes that the
  // constructor asserts.
  static constexpr size_t kInline = 30;
  uint32_t hash;
  uint32_t head;     // first chunk, kNone for an omit word
  uint32_t tail;     // where the next byte goes
  uint32_t tailEnd;  // end of the last chunk
  uint32_t chunks;
  int32_t last;  // the offset met last
  int32_t count;
  uint32_t spilled;  // where a longer word's bytes start in wordBytes_
  uint8_t length;
  bool omit;
  char inlined[kInline];
};
bool PostingOffsets::AppendTo(std::vector<int32_t>& out) const {
  bool ascending = true;
  // The check goes on from the last offset already in out, so several calls can build one list.
  // The offsets are appended even when the result is false, which a repeated offset causes too.
  int64_t previous = out.empty() ? -1 : out.back();
  Decode(pieces_, [&](int32_t offset) {
    if (offset <= previous) ascending = false;
    previous = offset;
    out.push_back(offset);
  });
  return ascending;
}

int64_t PostingOffsets::Reencode(std::vector<uint8_t>& out) const {
  out.clear();
  int64_t previous = -1;
  int64_t kept = 0;
  Decode(pieces_, [&](int32_t offset) {
    // Add drops such a repeat within a run, but one piece may end with the offset the next begins
    // with. Pieces holding 5, 9 and 9, 12 become the steps 6, 4, 3 with a count of 3.
    if (offset == previous) return;
    if (offset > previous) {
      AppendNumber(out, static_cast<uint64_t>(offset - previous));
    } else {
      out.push_back(0);
      AppendNumber(out, static_cast<uint64_t>(offset));
    }
    previous = offset;
    ++kept;
  });
  return kept;
}

void PostingOffsets::SetBitsIn(TtaBits& bits) const {
  Decode(pieces_, [&](int32_t offset) { bits.Set(offset); });
}

// ---- reading a run back ----

class WordPostings::RunReader {
 public:
  RunReader(RunFile& file, const Run& run, int index, size_t bufferSize)
      : file_(file), position_(run.start), end_(run.end), index_(index), buffer_(bufferSize) {}

  int Index() const { return index_; }
  const std::string& Word() const { return word_; }
  int64_t Count() const { return count_; }

  // Reads the next word's heading; false at the end of the run.
  bool Next() {
    // Offsets the caller did not take are passed over here, so a pass that just counts words need
    // not call Bytes.
    SkipBytes();
    if (Available() == 0 && position_ == end_) return false;
    Ensure(1);
    const size_t length = buffer_[at_];
    // The length byte, at most 255 bytes of word and two numbers of at most five bytes each come
    // to 266 bytes, far less than the smallest buffer.
    Ensure(1 + length + 10);
    const uint8_t* p = buffer_.data() + at_ + 1;
    const uint8_t* limit = buffer_.data() + filled_;
    // Near the end of the run Ensure may have had less to give than was asked for.
    if (static_cast<size_t>(limit - p) < length) Damaged();
    word_.assign(reinterpret_cast<const char*>(p), length);
    p += length;
    count_ = ReadNumber(p, limit);
    pending_ = ReadNumber(p, limit);
    at_ = static_cast<size_t>(p - buffer_.data());
    return true;
  }

  // The current word's encoded offsets; valid until the next call of Next.
  PostingOffsets::Piece Bytes() {
    // The common case returns a view into the buffer without copying, which is why the next refill
    // makes the piece invalid.
    if (pending_ <= buffer_.size()) {
      Ensure(pending_);
      if (Available() < pending_) Damaged();
      const PostingOffsets::Piece piece{buffer_.data() + at_, pending_};
      at_ += pending_;
      pending_ = 0;
      return piece;
    }
    // Longer than the buffer: what is buffered, then the rest straight from the file.
    large_.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(at_),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(filled_));
    // More than zero, since pending_ exceeds the whole buffer and so also the part of it still
    // unread.
    const size_t rest = pending_ - large_.size();
    if (position_ + rest > end_) Damaged();
    large_.resize(pending_);
    file_.ReadAt(position_, large_.data() + (pending_ - rest), rest);
    position_ += rest;
    at_ = filled_ = 0;
    pending_ = 0;
    return {large_.data(), large_.size()};
  }

  size_t Memory() const { return buffer_.size() + large_.capacity(); }

 private:
  size_t Available() const { return filled_ - at_; }

  void SkipBytes() {
    if (pending_ == 0) return;
    const size_t inBuffer = std::min(pending_, Available());
    at_ += inBuffer;
    // What lies beyond the buffer is skipped without being read. This is right because a remainder
    // exists only when the buffer has just been used up.
    position_ += pending_ - inBuffer;
    if (position_ > end_) Damaged();
    pending_ = 0;
  }

  // Makes at least n bytes available when the run has them.
  void Ensure(size_t n) {
    if (Available() >= n) return;
    std::memmove(buffer_.data(), buffer_.data() + at_, Available());
    filled_ = Available();
    at_ = 0;
    // Fills all the free room rather than just n bytes, and stops at the end of the run so that
    // bytes of the next run are not taken for this one. Callers check what they really got.
    const size_t take = static_cast<size_t>(std::min<uint64_t>(buffer_.size() - filled_, end_ - position_));
    if (take > 0) file_.ReadAt(position_, buffer_.data() + filled_, take);
    filled_ += take;
    position_ += take;
  }

  RunFile& file_;
  uint64_t position_;  // next byte of the file to buffer
  uint64_t end_;
  int index_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  size_t filled_ = 0;
  size_t pending_ = 0;  // bytes of the current word's offsets not yet taken
  std::string word_;
  int64_t count_ = 0;
  std::vector<uint8_t> large_;
};

// ---- the store ----

WordPostings::WordPostings() { static_assert(sizeof(Entry) == 64); }

WordPostings::~WordPostings() = default;

int WordPostings::WordCount() const {
  if (sealedWords_ >= 0) return sealedWords_;
  int known = recorded_;
  // Before sealing, runs may share words, so the largest single count is a figure the total is
  // sure to reach: runs of 300 and 500 words with 200 in memory give 500.
  for (const Run& run : runs_) known = std::max(known, run.words);
  return known;
}

int64_t WordPostings::Memory() const {
  return static_cast<int64_t>((slabsUsed_ << kSlabShift) + entries_.size() * sizeof(Entry) +
                              slots_.size() * sizeof(Slot) + wordBytes_.size()) +
         mergeMemory_;
}

void WordPostings::NotePeak() {
  // Counts what is allocated, including slabs kept for reuse after a spill, whereas Memory counts
  // what is in use.
  const int64_t held = static_cast<int64_t>((slabs_.size() << kSlabShift) + entries_.capacity() * sizeof(Entry) +
                                            slots_.capacity() * sizeof(Slot) + wordBytes_.capacity()) +
                       mergeMemory_;
  peak_ = std::max(peak_, held);
}

std::string_view WordPostings::WordOf(const Entry& entry) const {
  // The view points into entries_ or wordBytes_ and goes stale when either one grows.
  return {entry.length <= Entry::kInline ? entry.inlined : wordBytes_.data() + entry.spilled, entry.length};
}

uint32_t WordPostings::Find(std::string_view word, uint32_t hash) const {
  // Without slots the mask would wrap round to all ones and the first probe would read outside the
  // table.
  if (slots_.empty()) return kNone;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    // Slots hold the entry's index plus one, so zero means free. Enter keeps at least half the
    // slots free, which guarantees that the probing ends.
    if (slot.entry == 0) return kNone;
    if (slot.hash != hash) continue;
    const Entry& entry = entries_[slot.entry - 1];
    if (entry.length == word.size() && SameBytes(WordOf(entry).data(), word.data(), word.size())) return slot.entry - 1;
  }
}

void WordPostings::Grow() {
  std::vector<Slot> slots(slots_.empty() ? kInitialSlots : slots_.size() * 2, Slot{});
  const size_t mask = slots.size() - 1;
  for (uint32_t index = 0; index < entries_.size(); ++index) {
    // The stored hash is enough to place an entry again; the words are not read, and no comparison
    // is needed because they are already distinct.
    size_t i = entries_[index].hash & mask;
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = {entries_[index].hash, index + 1};
  }
  slots_.swap(slots);
  NotePeak();
}

uint32_t WordPostings::NewChunk(size_t size) {
  // A chunk does not cross from one slab into the next; when the rest of a slab is too small it
  // stays unused.
  if (slabsUsed_ == 0 || slabFill_ + size > kSlabSize) {
    // After a spill the slabs already allocated are filled again before a new one is added.
    if (slabsUsed_ == slabs_.size()) slabs_.push_back(std::make_unique<uint8_t[]>(kSlabSize));
    ++slabsUsed_;
    slabFill_ = 0;
    NotePeak();
  }
  // The slab's number sits in the high bits and the place within it in the low ones.
  const uint32_t position = static_cast<uint32_t>(((slabsUsed_ - 1) << kSlabShift) + slabFill_);
  slabFill_ += static_cast<uint32_t>(size);
  Store32(At(position), kNone);
  return position;
}

uint32_t WordPostings::Enter(std::string_view word, uint32_t hash, bool omit) {
  // Words are cut to at most 40 characters before they get here; a longer one is a caller's bug.
  if (word.size() > 255) throw std::length_error("Word too long for the build");
  // The table doubles before it is more than half full: with 16384 slots, entry 8193 brings 32768.
  // This has to come before push_back, since Grow enters whatever entries_ holds and the new word
  // would get two slots.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  const size_t capacity = entries_.capacity();
  Entry entry{};
  entry.hash = hash;
  entry.length = static_cast<uint8_t>(word.size());
  if (word.size() <= Entry::kInline) {
    std::memcpy(entry.inlined, word.data(), word.size());
  } else {
    // Kept as a position rather than a pointer, because the string may move as it grows.
    entry.spilled = static_cast<uint32_t>(wordBytes_.size());
    wordBytes_.append(word);
  }
  entry.omit = omit;
  // Makes the first step the offset plus one, just as Decode expects.
  entry.last = -1;
  entry.head = kNone;
  // Add refuses offsets for omit words, so they need no chunk.
  if (!omit) {
    entry.head = NewChunk(ChunkSize(0));
    entry.tail = entry.head + kChunkLink;
    entry.tailEnd = entry.head + ChunkSize(0);
    entry.chunks = 1;
  }
  entries_.push_back(entry);
  if (entries_.capacity() != capacity) NotePeak();
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = {hash, static_cast<uint32_t>(entries_.size())};
  return static_cast<uint32_t>(entries_.size() - 1);
}

void WordPostings::AddOmitWord(std::string_view word) {
  const uint32_t hash = HashOf(word);
  // A word already recorded stays recorded, so an omit word has to be entered before it is first
  // added.
  if (Find(word, hash) != kNone) return;
  Enter(word, hash, true);
  // ForgetRecorded enters the omit words again from this list.
  omitWords_.emplace_back(word);
  ++omitCount_;
}

void WordPostings::PutByte(Entry& entry, uint8_t byte) {
  if (entry.tail == entry.tailEnd) {
    // The full chunk starts its own size before tailEnd. It has to be found before tailEnd moves
    // on, so that its link can be set to the new chunk.
    const uint32_t previous = entry.tailEnd - ChunkSize(entry.chunks - 1);
    const uint32_t size = ChunkSize(entry.chunks);
    const uint32_t chunk = NewChunk(size);
    Store32(At(previous), chunk);
    entry.tail = chunk + kChunkLink;
    entry.tailEnd = chunk + size;
    ++entry.chunks;
  }
  *At(entry.tail++) = byte;
}

void WordPostings::PutNumber(Entry& entry, uint32_t value) {
  while (value >= 0x80) {
    PutByte(entry, static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  PutByte(entry, static_cast<uint8_t>(value));
}

bool WordPostings::Add(std::string_view word, int32_t offset) {
  const uint32_t hash = HashOf(word);
  uint32_t index = Find(word, hash);
  if (index == kNone) {
    index = Enter(word, hash, false);
    ++recorded_;
  }
  // Entering may have moved the entries.
  Entry& entry = entries_[index];
  if (entry.omit) return false;
  // Just the last offset is compared: 5, 5, 9 keeps two offsets, but 5, 9, 5 keeps all three.
  if (entry.last == offset) return true;
  if (offset > entry.last) {
    // Subtracted in 64 bits, because the largest offset as a first one gives the step 2^31, which
    // an int32_t cannot hold.
    PutNumber(entry, static_cast<uint32_t>(static_cast<int64_t>(offset) - entry.last));
  } else {
    // Real steps are at least 1, so a zero can announce an offset that goes backwards: 3 after 9
    // is stored as 0, 3.
    PutByte(entry, 0);
    PutNumber(entry, static_cast<uint32_t>(offset));
  }
  entry.last = offset;
  ++entry.count;
  return true;
}

void WordPostings::Gather(const Entry& entry, std::vector<uint8_t>& scratch) const {
  scratch.clear();
  uint32_t chunk = entry.head;
  for (uint32_t k = 0; k < entry.chunks; ++k) {
    const uint8_t* start = At(chunk);
    const uint8_t* end = k + 1 == entry.chunks ? At(entry.tail) : start + ChunkSize(k);
    scratch.insert(scratch.end(), start + kChunkLink, end);
    chunk = Load32(start);
  }
}

std::vector<uint32_t> WordPostings::SortedEntries() const {
  std::vector<uint32_t> order;
  order.reserve(static_cast<size_t>(recorded_));
  for (uint32_t index = 0; index < entries_.size(); ++index)
    if (!entries_[index].omit) order.push_back(index);
  // Compares bytes as unsigned values, as the comparison in MergeRuns does; the merge depends on
  // every run being sorted this way.
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return WordOf(entries_[a]) < WordOf(entries_[b]); });
  return order;
}

void WordPostings::Spill() {
  // No run is left without words.
  if (recorded_ == 0) return;
  if (!file_) file_ = std::make_unique<RunFile>();
  const uint64_t start = file_->Size();
  std::vector<uint8_t> heading;
  std::vector<uint8_t> bytes;
  for (uint32_t index : SortedEntries()) {
    const Entry& entry = entries_[index];
    Gather(entry, bytes);
    heading.clear();
    const std::string_view word = WordOf(entry);
    // A record is the word's length, its bytes, the number of offsets and the number of encoded
    // bytes, followed by those bytes. RunReader::Next reads the fields in this order.
    heading.push_back(entry.length);
    heading.insert(heading.end(), word.begin(), word.end());
    AppendNumber(heading, static_cast<uint32_t>(entry.count));
    AppendNumber(heading, bytes.size());
    file_->Append(heading.data(), heading.size());
    file_->Append(bytes.data(), bytes.size());
  }
  // The word count must be taken before ForgetRecorded sets it to zero.
  runs_.push_back({start, file_->Size(), recorded_});
  ForgetRecorded();
}

void WordPostings::ForgetRecorded() {
  entries_.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
  wordBytes_.clear();
  slabsUsed_ = 0;
  slabFill_ = 0;
  recorded_ = 0;
  // Moved aside because AddOmitWord appends to omitWords_ while this list is being walked.
  const std::vector<std::string> omitted = std::move(omitWords_);
  omitWords_.clear();
  omitCount_ = 0;
  for (const std::string& word : omitted) AddOmitWord(word);
}

void WordPostings::Seal() {
  // With no run the words can be read from memory. Once sealed, a further call returns before
  // Spill, so adding has to be finished by the first one.
  if (runs_.empty() || sealedWords_ >= 0) return;
  Spill();
  CombineRuns();
  // Without a visitor this pass reads the headings and skips the offsets, just to learn how many
  // different words the runs hold.
  sealedWords_ = MergeRuns(0, runs_.size(), nullptr);
}

void WordPostings::ForEachWord(const Visitor& take) {
  if (!runs_.empty()) {
    Seal();
    MergeRuns(0, runs_.size(), &take);
    return;
  }
  std::vector<uint8_t> bytes;
  PostingOffsets offsets;
  for (uint32_t index : SortedEntries()) {
    const Entry& entry = entries_[index];
    Gather(entry, bytes);
    // The piece points into bytes, which the next word overwrites, so the offsets are valid only
    // during the call of take.
    offsets.pieces_.assign(1, {bytes.data(), bytes.size()});
    offsets.count_ = entry.count;
    // Lowered before the call, so that WordCount tells the visitor how many words are still to
    // come.
    --recorded_;
    if (!take(WordOf(entry), offsets)) return;
  }
}

void WordPostings::CombineRuns() {
  // 5000 runs become 79 in the first round and 2 in the second.
  while (runs_.size() > kMaxMergeWidth) {
    std::vector<Run> combined;
    std::vector<uint8_t> heading;
    std::vector<uint8_t> bytes;
    // Groups are made of neighbouring runs and stay in their order, so a word's earlier offsets
    // still come before its later ones.
    for (size_t first = 0; first < runs_.size(); first += kMaxMergeWidth) {
      const size_t last = std::min(first + kMaxMergeWidth, runs_.size());
      if (last - first == 1) {
        combined.push_back(runs_[first]);
        continue;
      }
      const uint64_t start = file_->Size();
      const Visitor write = [&](std::string_view word, const PostingOffsets& offsets) {
        // The pieces cannot simply be joined, since each one starts from -1 again. The count must
        // be the one returned here, as repeats between runs are dropped.
        const int64_t count = offsets.Reencode(bytes);
        heading.assign(1, static_cast<uint8_t>(word.size()));
        heading.insert(heading.end(), word.begin(), word.end());
        AppendNumber(heading, static_cast<uint64_t>(count));
        AppendNumber(heading, bytes.size());
        file_->Append(heading.data(), heading.size());
        file_->Append(bytes.data(), bytes.size());
        return true;
      };
      const int words = MergeRuns(first, last, &write);
      combined.push_back({start, file_->Size(), words});
    }
    // Replaced after the whole round, because MergeRuns picks its runs by their index in runs_.
    runs_.swap(combined);
  }
}

int WordPostings::MergeRuns(size_t first, size_t last, const Visitor* take) {
  // The readers share half the budget within the two limits: 64 MB over 64 runs gives 512 KB each.
  // The range must not be empty, or this would divide by zero.
  const size_t bufferSize =
      std::clamp(static_cast<size_t>(budget_) / (2 * (last - first)), kMinReadBuffer, kMaxReadBuffer);
  std::vector<std::unique_ptr<RunReader>> readers;
  for (size_t i = first; i < last; ++i)
    readers.push_back(std::make_unique<RunReader>(*file_, runs_[i], static_cast<int>(i), bufferSize));
  mergeMemory_ = static_cast<int64_t>(bufferSize * readers.size());
  NotePeak();
  // The smallest word first, and for one word the earlier run first (invariant 3).
  auto later = [](const RunReader* a, const RunReader* b) {
    // The queue puts its greatest element on top, so the order is reversed to bring up the
    // smallest word.
    const int order = a->Word().compare(b->Word());
    return order != 0 ? order > 0 : a->Index() > b->Index();
  };
  std::priority_queue<RunReader*, std::vector<RunReader*>, decltype(later)> heap(later);
  for (auto& reader : readers)
    if (reader->Next()) heap.push(reader.get());
  int words = 0;
  std::vector<RunReader*> same;
  PostingOffsets offsets;
  bool goOn = true;
  while (!heap.empty() && goOn) {
    same.clear();
    same.push_back(heap.top());
    heap.pop();
    // The readers leave the queue before they advance, since Next changes the word they are
    // ordered by.
    while (!heap.empty() && heap.top()->Word() == same.front()->Word()) {
      same.push_back(heap.top());
      heap.pop();
    }
    ++words;
    if (take) {
      offsets.pieces_.clear();
      offsets.count_ = 0;
      for (RunReader* reader : same) {
        offsets.pieces_.push_back(reader->Bytes());
        // An upper limit when two runs share an offset at their border.
        offsets.count_ += reader->Count();
      }
      int64_t held = 0;
      for (auto& reader : readers) held += static_cast<int64_t>(reader->Memory());
      mergeMemory_ = held;
      NotePeak();
      // Still -1 while CombineRuns works, so just the final pass counts down.
      if (sealedWords_ > 0) --sealedWords_;
      goOn = (*take)(same.front()->Word(), offsets);
    }
    // Advanced only after the visitor has returned, because the pieces point into the readers'
    // buffers.
    for (RunReader* reader : same)
      if (reader->Next()) heap.push(reader);
  }
  mergeMemory_ = 0;
  return words;
}

void WordPostings::Clear() {
  entries_.clear();
  // Swapping gives the memory back, which ForgetRecorded avoids in order to reuse it.
  std::vector<Slot>().swap(slots_);
  std::string().swap(wordBytes_);
  slabs_.clear();
  slabsUsed_ = 0;
  slabFill_ = 0;
  // Unlike after a spill, the omit words go too and must be entered again for the next build.
  omitWords_.clear();
  omitCount_ = 0;
  recorded_ = 0;
  sealedWords_ = -1;
  file_.reset();
  runs_.clear();
  mergeMemory_ = 0;
}

}  // namespace rb
