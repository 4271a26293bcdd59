#include "engine/table/CommitJournal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BlockFormat.h"

namespace ff {

namespace {

// A journal is a chain of commit entries, each numbered one above the one before it. Journals of
// earlier versions hold one commit from offset 0: "2" with the lane checksum, "1" with a byte-wise
// one; they are still recovered.
constexpr char kMagic[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '3'};
constexpr char kMagicOne[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr char kMagicByteSum[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr char kCommit[8] = {'F', 'F', 'C', 'O', 'M', 'M', 'I', 'T'};
constexpr size_t kHeaderSize = 24;     // magic, sequence number, LSN, block count
constexpr size_t kOneHeaderSize = 16;  // an earlier version's: magic, LSN, block count
constexpr size_t kTrailerSize = 16;    // commit mark, checksum
// A chain longer than this starts again from the journal's start once its files are flushed.
constexpr uint64_t kChainLimit = 2u << 20;
// A journal left much larger than its commits by one big commit is cut back to size.
constexpr uint64_t kKeepLimit = 4u << 20;

uint64_t ByteSum(const uint8_t* data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

uint64_t Mix(uint64_t lane, uint64_t word) {
  lane ^= word * 0x9E3779B97F4A7C15ull;
  lane = (lane << 31) | (lane >> 33);
  return lane * 0xC2B2AE3D27D4EB4Full;
}

// Catches a journal cut short or torn by a crash (not tampering): four lanes of eight bytes at
// a time, since every commit sums all its block images. Taken as the bytes come, so a commit
// streams through; the grouping into 32 bytes runs over the whole journal, not per piece added.
class JournalSum {
 public:
  void Add(const uint8_t* data, size_t size) {
    total_ += size;
    if (pending_ > 0) {
      const size_t take = std::min(size, kGroup - pending_);
      std::memcpy(group_ + pending_, data, take);
      pending_ += take;
      data += take;
      size -= take;
      if (pending_ < kGroup) return;
      Group(group_);
      pending_ = 0;
    }
    for (; size >= kGroup; data += kGroup, size -= kGroup) Group(data);
    std::memcpy(group_, data, size);
    pending_ = size;
  }

  uint64_t Value() const {
    uint64_t hash = total_;
    for (uint64_t lane : lanes_) hash = Mix(hash, lane);
    for (size_t at = 0; at < pending_; ++at) hash = Mix(hash, group_[at]);
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 29);
  }

 private:
  static constexpr size_t kGroup = 32;
  void Group(const uint8_t* data) {
    for (size_t lane = 0; lane < 4; ++lane) lanes_[lane] = Mix(lanes_[lane], blk::Get64(data, 8 * lane));
  }

  uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  uint8_t group_[kGroup] = {};
  size_t pending_ = 0;
  uint64_t total_ = 0;
};

uint64_t Checksum(const uint8_t* data, size_t size) {
  JournalSum sum;
  sum.Add(data, size);
  return sum.Value();
}

// Writes a journal from its start through a bounded buffer, summing what it writes.
class JournalWriter {
 public:
  // buffer is the caller's, kept from commit to commit so it is not grown and faulted in again.
  JournalWriter(FileHandle& handle, uint64_t at, uint64_t expected, std::vector<uint8_t>& buffer)
      : handle_(handle), buffer_(buffer), written_(at) {
    buffer_.clear();
    buffer_.reserve(size_t(std::min<uint64_t>(expected, kBufferSize)));
  }

  void Add(const void* data, size_t size) {
    sum_.Add(static_cast<const uint8_t*>(data), size);
    AddUnsummed(data, size);
  }
  void AddUnsummed(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
      const size_t take = std::min(size, kBufferSize - buffer_.size());
      buffer_.insert(buffer_.end(), bytes, bytes + take);
      bytes += take;
      size -= take;
      if (buffer_.size() == kBufferSize) Drain();
    }
  }
  uint64_t Checksum() const { return sum_.Value(); }
  // Writes what is buffered; returns where the written bytes end.
  uint64_t Drain() {
    if (!buffer_.empty()) {
      handle_.WriteAt(written_, buffer_.data(), buffer_.size());
      written_ += buffer_.size();
      buffer_.clear();
    }
    return written_;
  }

 private:
  static constexpr size_t kBufferSize = size_t{1} << 20;
  FileHandle& handle_;
  std::vector<uint8_t>& buffer_;
  uint64_t written_;
  JournalSum sum_;
};

std::string Join(const std::string& folder, const std::string& name) {
  return (folder.back() == '/' ? folder : folder + "/") + name;
}

std::string NameIn(const std::string& folder, const std::string& path) {
  if (FolderOfPath(path) == folder) return path.substr(path.find_last_of('/') + 1);
  return path;  // another folder: kept whole
}

bool IsJournalName(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  return tail == CommitJournal::kExtension;
}

// One commit of a journal: its LSN and where each block image lies in the journal's bytes.
struct Entry {
  uint32_t lsn = 0;
  struct Record {
    std::string name;
    uint32_t block;
    uint32_t blockSize;
    size_t imageAt;
  };
  std::vector<Record> records;
};

// The complete entry at `at`, whose header of headerSize bytes ends with its LSN and block count;
// false when it is incomplete or damaged. next is where the entry ends.
bool ParseEntry(const std::string& bytes, size_t at, size_t headerSize, bool byteSum, Entry& entry, size_t& next) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() < at || bytes.size() - at < headerSize + kTrailerSize) return false;
  const size_t start = at;
  entry.lsn = blk::Get32(b, at + headerSize - 8);
  const uint32_t count = blk::Get32(b, at + headerSize - 4);
  const size_t limit = bytes.size() - kTrailerSize;
  at += headerSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (at > limit || limit - at < 10) return false;
    uint16_t nameLength = blk::Get16(b, at);
    if (limit - at - 2 < size_t(nameLength) + 8) return false;
    Entry::Record record{bytes.substr(at + 2, nameLength), blk::Get32(b, at + 2 + nameLength),
                         blk::Get32(b, at + 6 + nameLength), at + 10 + nameLength};
    if (limit - record.imageAt < record.blockSize || record.blockSize < blk::hdr::kSize) return false;
    at = record.imageAt + record.blockSize;
    entry.records.push_back(std::move(record));
  }
  if (std::memcmp(bytes.data() + at, kCommit, 8) != 0) return false;
  const uint64_t sum = byteSum ? ByteSum(b + start, at - start) : Checksum(b + start, at - start);
  if (blk::Get64(b, at + 8) != sum) return false;
  next = at + kTrailerSize;
  return true;
}

// The complete commits of a journal, oldest first. A chain ends at the first entry that is
// incomplete, damaged or not numbered one above the one before it: what follows is what an
// earlier chain or a commit cut short left, and means nothing.
std::vector<Entry> Parse(const std::string& bytes) {
  std::vector<Entry> entries;
  if (bytes.size() < 8) return entries;
  const bool byteSum = std::memcmp(bytes.data(), kMagicByteSum, 8) == 0;
  if (byteSum || std::memcmp(bytes.data(), kMagicOne, 8) == 0) {
    Entry entry;
    size_t next;
    if (ParseEntry(bytes, 0, kOneHeaderSize, byteSum, entry, next)) entries.push_back(std::move(entry));
    return entries;
  }
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  uint64_t sequence = 0;
  while (bytes.size() - at >= kHeaderSize && std::memcmp(bytes.data() + at, kMagic, 8) == 0) {
    const uint64_t number = blk::Get64(b, at + 8);
    if (!entries.empty() && number != sequence + 1) break;
    Entry entry;
    size_t next;
    if (!ParseEntry(bytes, at, kHeaderSize, false, entry, next)) break;
    entries.push_back(std::move(entry));
    sequence = number;
    at = next;
  }
  return entries;
}

// A journal found in the folder, locked by this recovery.
struct Found {
  std::string path;
  std::unique_ptr<FileHandle> handle;
  std::string bytes;
  std::vector<Entry> entries;
  bool whole = true;  // every file it names was dealt with
};

// One block image bound for a file.
struct Image {
  Found* journal;
  uint32_t lsn;
  const Entry::Record* record;
};

// Writes the images of the journals into one file, oldest commit first. A journal's images are
// passed over when the file's header LSN is above the journal's newest commit to it: someone
// committed to the file after that journal's owner had flushed and let go of it.
void ReplayFile(FileSystem& files, const std::string& file, std::vector<Image>& images) {
  if (!files.Exists(file)) return;
  auto handle = files.Open(file, OpenMode::kReadWrite);
  if (!handle->TryLock(true)) {
    // Held by a live process, which opened it after its journals' owners were done with it.
    for (const Image& image : images) image.journal->whole = false;
    return;
  }
  std::map<const Found*, uint32_t> newest;
  for (const Image& image : images) newest[image.journal] = std::max(newest[image.journal], image.lsn);
  bool known = false;
  uint32_t headerLsn = 0;
  uint8_t header[blk::hdr::kSize];
  if (handle->Size() >= sizeof header) {
    handle->ReadAt(0, header, sizeof header);
    known = blk::Get32(header, blk::kSignature) == blk::kHeaderSignature;
    headerLsn = blk::Get32(header, blk::kLsn);
  }
  std::stable_sort(images.begin(), images.end(), [](const Image& a, const Image& b) { return a.lsn < b.lsn; });
  for (const Image& image : images) {
    if (known && headerLsn > newest[image.journal]) continue;
    const Entry::Record& record = *image.record;
    handle->WriteAt(uint64_t(record.block) * record.blockSize, image.journal->bytes.data() + record.imageAt,
                    record.blockSize);
  }
  handle->Flush();
}

void Replay(FileSystem& files, const std::string& folder, std::vector<Found>& journals) {
  std::map<std::string, std::vector<Image>> byFile;
  for (Found& journal : journals)
    for (const Entry& entry : journal.entries)
      for (const Entry::Record& record : entry.records) {
        std::string file = record.name.find('/') == std::string::npos ? Join(folder, record.name) : record.name;
        byFile[file].push_back({&journal, entry.lsn, &record});
      }
  for (auto& [file, images] : byFile) ReplayFile(files, file, images);
}

}  // namespace

uint64_t CommitJournal::SizeOf(const std::vector<JournalBlock>& blocks) {
  uint64_t size = kHeaderSize + kTrailerSize;
  for (const auto& block : blocks) size += 10 + block.path.size() + block.blockSize;
  return size;
}

CommitJournal::CommitJournal(FileSystem& files, const std::string& folder) : files_(files), folder_(folder) {
  auto lock = LockFolder(files_, folder_, true);
  RecoverLocked(files_, folder_);
  // Names still present belong to live owners (recovery removed the rest).
  for (uint32_t number = 1; !handle_; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", number);
    path_ = Join(folder_, std::string(name) + kExtension);
    if (files_.Exists(path_)) continue;
    handle_ = files_.Open(path_, OpenMode::kCreate);
  }
  try {
    if (!handle_->TryLock(true)) RaiseEngineError(msg::kFileLockedByOther, {path_});
    lock->Flush();
  } catch (...) {
    handle_.reset();
    files_.Delete(path_);
    throw;
  }
}

CommitJournal::~CommitJournal() {
  if (!handle_) return;
  try {
    // Voided first: a recovery that opened it just before it goes finds nothing to replay.
    char blank[sizeof kMagic] = {};
    handle_->WriteAt(0, blank, sizeof blank);
    files_.Delete(path_);
  } catch (const std::exception&) {
    // A journal left behind is stale for every file it names (invariant 4).
  }
}

void CommitJournal::HandOver() { handle_.reset(); }

bool CommitJournal::Full(uint64_t entryBytes) const { return chainEnd_ > 0 && chainEnd_ + entryBytes > kChainLimit; }

uint64_t CommitJournal::GrowthFor(uint64_t entryBytes) const {
  const uint64_t end = (Full(entryBytes) ? 0 : chainEnd_) + entryBytes;
  return end > size_ ? end - size_ : 0;
}

void CommitJournal::Write(uint32_t lsn, const std::vector<JournalBlock>& blocks) {
  Write(lsn, blocks, [&](size_t i) { return blocks[i].image; });
}

void CommitJournal::Write(uint32_t lsn, const std::vector<JournalBlock>& blocks,
                          const std::function<const uint8_t*(size_t)>& imageOf) {
  if (!handle_) RaiseEngineError(msg::kFileLockedByOther, {path_});
  const uint64_t entryBytes = SizeOf(blocks);
  if (Full(entryBytes)) RaiseEngineError(msg::kCommitFailed);  // the caller restarts the chain first
  JournalWriter out(*handle_, chainEnd_, entryBytes, buffer_);
  out.Add(kMagic, 8);
  const uint64_t number = sequence_ + 1;
  uint32_t count = uint32_t(blocks.size());
  out.Add(&number, 8);
  out.Add(&lsn, 4);
  out.Add(&count, 4);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const JournalBlock& block = blocks[i];
    std::string fileName = NameIn(folder_, block.path);
    uint16_t nameLength = uint16_t(fileName.size());
    out.Add(&nameLength, 2);
    out.Add(fileName.data(), fileName.size());
    out.Add(&block.block, 4);
    out.Add(&block.blockSize, 4);
    out.Add(imageOf(i), block.blockSize);
  }
  const uint64_t checksum = out.Checksum();
  out.AddUnsummed(kCommit, 8);
  out.AddUnsummed(&checksum, 8);
  const uint64_t end = out.Drain();
  size_ = std::max<uint64_t>(size_, end);
  if (chainEnd_ == 0 && size_ > kKeepLimit && size_ > 4 * end) {
    handle_->Truncate(end);
    size_ = end;
  }
  handle_->Flush();
  // Numbered and placed only once durable: a failed write is simply written over by the next.
  sequence_ = number;
  chainEnd_ = end;
}

int CommitJournal::Recover(FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  try {
    names = files.List(folder);
  } catch (const std::exception&) {
    return 0;
  }
  // Nothing to recover needs no lock; a journal made after this listing has a live owner.
  if (std::none_of(names.begin(), names.end(), IsJournalName)) return 0;
  auto lock = LockFolder(files, folder, true);
  return RecoverLocked(files, folder);
}

int CommitJournal::RecoverLocked(FileSystem& files, const std::string& folder) {
  std::vector<Found> complete;
  for (const std::string& entry : files.List(folder)) {
    if (!IsJournalName(entry)) continue;
    Found found;
    found.path = Join(folder, entry);
    try {
      found.handle = files.Open(found.path, OpenMode::kReadWrite);
    } catch (const EffException&) {
      continue;  // a folder this process may not change: its journals are left to one that may
    }
    if (!found.handle->TryLock(true)) continue;  // its owner is alive
    // The owner removes its journal before letting go of the lock: gone now, it was done with.
    if (!files.Exists(found.path)) continue;
    found.bytes.resize(size_t(found.handle->Size()));
    if (!found.bytes.empty()) found.handle->ReadAt(0, found.bytes.data(), found.bytes.size());
    found.entries = Parse(found.bytes);
    if (found.entries.empty()) {
      files.Delete(found.path);
    } else {
      complete.push_back(std::move(found));
    }
  }
  Replay(files, folder, complete);
  for (const Found& journal : complete)
    if (journal.whole) files.Delete(journal.path);
  return int(complete.size());
}

}  // namespace ff
