// The words a make meets and, for each, the record offsets it was met at: in memory up to a
// budget, and beyond it in sorted runs on a work file, merged word by word when the make writes.
//
// Invariants:
//  1. A word's offsets are kept as variable-length numbers: the distance from the word's previous
//     offset (the first from -1), or, for an offset at or below the previous one (records that
//     come out of order), a 0 followed by the offset itself.
//  2. A word met again at the offset it was last met at (twice in one record) is kept once.
//  3. A run holds its words in byte order, each once; runs are written in the order the records
//     were read, so a word's offsets over the runs, taken in run order, keep the reading order.
//  4. Omit words are entered without offsets and are never recorded or written to a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class TtaBits;
class RunFile;

// Every offset of one word, as stored: one or more encoded pieces, in reading order.
class PostingOffsets {
 public:
  struct Piece {
    const uint8_t* bytes;
    size_t length;
  };

  // Offsets kept (invariant 2 may leave duplicates across pieces of out-of-order records).
  int64_t Count() const { return count_; }
  // Appends every offset in reading order; returns false when they are not strictly ascending.
  bool AppendTo(std::vector<int32_t>& out) const;
  // Sets every offset's bit; an offset beyond the set's Max is a container error.
  void SetBitsIn(TtaBits& bits) const;
  // Encodes the offsets as one piece (invariant 1) into out; returns how many it kept.
  int64_t Reencode(std::vector<uint8_t>& out) const;

 private:
  friend class WordPostings;
  std::vector<Piece> pieces_;
  int64_t count_ = 0;
};

class WordPostings {
 public:
  static constexpr int64_t kDefaultBudget = int64_t{64} << 20;

  WordPostings();
  ~WordPostings();
  WordPostings(const WordPostings&) = delete;
  WordPostings& operator=(const WordPostings&) = delete;

  // Bytes of memory the recorded words may take before they go to a run.
  void SetBudget(int64_t bytes) { budget_ = bytes; }
  int64_t Budget() const { return budget_; }

  // Enters an omit word; one already entered stays as it is.
  void AddOmitWord(std::string_view word);
  // Records that word was met at offset (0 or more); false for an omit word.
  bool Add(std::string_view word, int32_t offset);
  bool OverBudget() const { return Memory() > budget_; }
  // Writes the recorded words to a new run and frees their memory; omit words stay.
  void Spill();

  // Recorded words not yet visited. Before Seal, with runs, the words of the largest run or those
  // in memory, whichever are more: as many as are known to be distinct without a merge.
  int WordCount() const;
  int OmitCount() const { return omitCount_; }
  int RunCount() const { return static_cast<int>(runs_.size()); }
  // Memory in use and its peak, in bytes.
  int64_t Memory() const;
  int64_t Peak() const { return peak_; }

  // Gets ready to visit: with runs, the words still in memory join them as a last run and the
  // distinct words over all runs are counted.
  void Seal();
  // Visits every recorded word once, in byte order, with all its offsets; take returns false to
  // stop. Each visited word leaves WordCount.
  using Visitor = std::function<bool(std::string_view word, const PostingOffsets& offsets)>;
  void ForEachWord(const Visitor& take);
  // Forgets every word, omit words and runs included.
  void Clear();

 private:
  struct Entry;
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = 0;  // entry index + 1; 0 is free
  };
  struct Run {
    uint64_t start;
    uint64_t end;
    int words;
  };
  class RunReader;

  std::string_view WordOf(const Entry& entry) const;
  uint32_t Find(std::string_view word, uint32_t hash) const;
  uint32_t Enter(std::string_view word, uint32_t hash, bool omit);
  void Grow();
  void PutByte(Entry& entry, uint8_t byte);
  void PutNumber(Entry& entry, uint32_t value);
  uint32_t NewChunk(size_t size);
  uint8_t* At(uint32_t position) { return slabs_[position >> kSlabShift].get() + (position & kSlabMask); }
  const uint8_t* At(uint32_t position) const { return slabs_[position >> kSlabShift].get() + (position & kSlabMask); }
  // The entry's offsets as one contiguous piece in scratch.
  void Gather(const Entry& entry, std::vector<uint8_t>& scratch) const;
  std::vector<uint32_t> SortedEntries() const;
  void ForgetRecorded();
  // Combines runs in groups until few enough are left to merge at once.
  void CombineRuns();
  // Merges runs [first, last): each distinct word once, with its pieces in run order. Returns the
  // number of distinct words; take may be null to count only.
  int MergeRuns(size_t first, size_t last, const Visitor* take);
  void NotePeak();

  static constexpr int kSlabShift = 20;
  static constexpr uint32_t kSlabMask = (1u << kSlabShift) - 1;

  int64_t budget_ = kDefaultBudget;
  std::vector<Entry> entries_;
  std::vector<Slot> slots_;  // none until a word is entered
  std::string wordBytes_;
  std::vector<std::unique_ptr<uint8_t[]>> slabs_;
  size_t slabsUsed_ = 0;   // slabs holding chunks; the rest wait for reuse
  uint32_t slabFill_ = 0;  // bytes taken in the last slab in use
  std::vector<std::string> omitWords_;
  int omitCount_ = 0;
  int recorded_ = 0;
  int sealedWords_ = -1;     // distinct words over all runs once sealed, less those visited
  int64_t mergeMemory_ = 0;  // read buffers while runs are merged
  int64_t peak_ = 0;
  std::unique_ptr<RunFile> file_;
  std::vector<Run> runs_;
};

}  // namespace rb
