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

// Journals of an earlier version ("1") carry a byte-wise checksum; they are still recovered.
constexpr char kMagic[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr char kMagicByteSum[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr char kCommit[8] = {'F', 'F', 'C', 'O', 'M', 'M', 'I', 'T'};
constexpr size_t kHeaderSize = 16;   // magic, LSN, block count
constexpr size_t kTrailerSize = 16;  // commit mark, checksum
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
  JournalWriter(FileHandle& handle, uint64_t expected, std::vector<uint8_t>& buffer)
      : handle_(handle), buffer_(buffer) {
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
  // Writes what is buffered; returns the bytes written in all.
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
  uint64_t written_ = 0;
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

// A parsed complete journal; false when it is incomplete or damaged. Bytes after the commit
// record are what an earlier, longer commit left and mean nothing.
struct Parsed {
  uint32_t lsn = 0;
  struct Record {
    std::string name;
    uint32_t block;
    uint32_t blockSize;
    size_t imageAt;
  };
  std::vector<Record> records;
};

bool Parse(const std::string& bytes, Parsed& parsed) {
  if (bytes.size() < kHeaderSize + kTrailerSize) return false;
  const bool byteSum = std::memcmp(bytes.data(), kMagicByteSum, 8) == 0;
  if (!byteSum && std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  parsed.lsn = blk::Get32(b, 8);
  uint32_t count = blk::Get32(b, 12);
  size_t limit = bytes.size() - kTrailerSize;
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (at > limit || limit - at < 10) return false;
    uint16_t nameLength = blk::Get16(b, at);
    if (limit - at - 2 < size_t(nameLength) + 8) return false;
    Parsed::Record record{bytes.substr(at + 2, nameLength), blk::Get32(b, at + 2 + nameLength),
                          blk::Get32(b, at + 6 + nameLength), at + 10 + nameLength};
    if (limit - record.imageAt < record.blockSize || record.blockSize < blk::hdr::kSize) return false;
    at = record.imageAt + record.blockSize;
    parsed.records.push_back(std::move(record));
  }
  return std::memcmp(bytes.data() + at, kCommit, 8) == 0 &&
         blk::Get64(b, at + 8) == (byteSum ? ByteSum(b, at) : Checksum(b, at));
}

// A journal found in the folder, locked by this recovery.
struct Found {
  std::string path;
  std::unique_ptr<FileHandle> handle;
  std::string bytes;
  Parsed parsed;
};

// Writes a journal's images into its files; false when a file it names is held by a live process
// (then the journal must stay for a later recovery).
bool Replay(FileSystem& files, const std::string& folder, const Found& journal) {
  std::map<std::string, std::vector<const Parsed::Record*>> byFile;
  for (const auto& record : journal.parsed.records)
    byFile[record.name.find('/') == std::string::npos ? Join(folder, record.name) : record.name].push_back(&record);
  bool whole = true;
  for (const auto& [file, records] : byFile) {
    if (!files.Exists(file)) continue;
    auto handle = files.Open(file, OpenMode::kReadWrite);
    if (!handle->TryLock(true)) {
      whole = false;
      continue;
    }
    uint8_t header[blk::hdr::kSize];
    if (handle->Size() >= sizeof header) {
      handle->ReadAt(0, header, sizeof header);
      // Committed to after this journal: its images would undo later work.
      if (blk::Get32(header, blk::kSignature) == blk::kHeaderSignature &&
          blk::Get32(header, blk::kLsn) > journal.parsed.lsn)
        continue;
    }
    for (const auto* record : records)
      handle->WriteAt(uint64_t(record->block) * record->blockSize, journal.bytes.data() + record->imageAt,
                      record->blockSize);
    handle->Flush();
  }
  return whole;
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

void CommitJournal::Write(uint32_t lsn, const std::vector<JournalBlock>& blocks) {
  Write(lsn, blocks, [&](size_t i) { return blocks[i].image; });
}

void CommitJournal::Write(uint32_t lsn, const std::vector<JournalBlock>& blocks,
                          const std::function<const uint8_t*(size_t)>& imageOf) {
  if (!handle_) RaiseEngineError(msg::kFileLockedByOther, {path_});
  // Written over the previous commit's journal, whose commit reached its files already.
  JournalWriter out(*handle_, SizeOf(blocks), buffer_);
  out.Add(kMagic, 8);
  uint32_t count = uint32_t(blocks.size());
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
  const uint64_t written = out.Drain();
  size_ = std::max<uint64_t>(size_, written);
  if (size_ > kKeepLimit && size_ > 4 * written) {
    handle_->Truncate(written);
    size_ = written;
  }
  handle_->Flush();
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
    found.bytes.resize(size_t(found.handle->Size()));
    if (!found.bytes.empty()) found.handle->ReadAt(0, found.bytes.data(), found.bytes.size());
    if (Parse(found.bytes, found.parsed)) {
      complete.push_back(std::move(found));
    } else {
      files.Delete(found.path);
    }
  }
  // Oldest first, so a later commit's images land last.
  std::sort(complete.begin(), complete.end(),
            [](const Found& a, const Found& b) { return a.parsed.lsn < b.parsed.lsn; });
  int replayed = 0;
  for (const Found& journal : complete) {
    bool whole = Replay(files, folder, journal);
    ++replayed;
    if (whole) files.Delete(journal.path);
  }
  return replayed;
}

}  // namespace ff
