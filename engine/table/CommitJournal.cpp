#include "engine/table/CommitJournal.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BlockFormat.h"

namespace ff {

namespace {

constexpr char kMagic[8] = {'F', 'F', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr char kCommit[8] = {'F', 'F', 'C', 'O', 'M', 'M', 'I', 'T'};
constexpr size_t kHeaderSize = 16;   // magic, LSN, block count
constexpr size_t kTrailerSize = 16;  // commit mark, checksum

uint64_t Checksum(const uint8_t* data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameIn(const std::string& folder, const std::string& path) {
  if (FolderOf(path) == folder) return path.substr(path.find_last_of('/') + 1);
  return path;  // another folder: kept whole
}

bool EndsWithJournalExtension(const std::string& name) {
  if (name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(std::toupper(static_cast<unsigned char>(c)));
  return tail == CommitJournal::kExtension;
}

// A parsed complete journal; false when it is incomplete or damaged.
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
  if (bytes.size() < kHeaderSize + kTrailerSize || std::memcmp(bytes.data(), kMagic, 8) != 0) return false;
  size_t body = bytes.size() - kTrailerSize;
  if (std::memcmp(bytes.data() + body, kCommit, 8) != 0) return false;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  if (blk::Get64(b, body + 8) != Checksum(b, body)) return false;
  parsed.lsn = blk::Get32(b, 8);
  uint32_t count = blk::Get32(b, 12);
  size_t at = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    if (body - at < 10) return false;
    uint16_t nameLength = blk::Get16(b, at);
    if (body - at - 2 < size_t(nameLength) + 8) return false;
    Parsed::Record record{bytes.substr(at + 2, nameLength), blk::Get32(b, at + 2 + nameLength),
                          blk::Get32(b, at + 6 + nameLength), at + 10 + nameLength};
    if (body - record.imageAt < record.blockSize || record.blockSize < blk::hdr::kSize) return false;
    at = record.imageAt + record.blockSize;
    parsed.records.push_back(std::move(record));
  }
  return at == body;
}

}  // namespace

uint64_t CommitJournal::SizeOf(const std::vector<JournalBlock>& blocks) {
  uint64_t size = kHeaderSize + kTrailerSize;
  for (const auto& block : blocks) size += 10 + block.path.size() + block.blockSize;
  return size;
}

std::string CommitJournal::Write(FileSystem& files, uint32_t lsn, const std::vector<JournalBlock>& blocks) {
  return Write(files, lsn, blocks, [&](size_t i) { return blocks[i].image; });
}

namespace {

// Appends to a file through a buffer, keeping the checksum of everything written.
class StreamingWriter {
 public:
  explicit StreamingWriter(FileHandle& handle) : handle_(handle) { buffer_.reserve(kBufferSize); }

  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) checksum_ = (checksum_ ^ bytes[i]) * 0x100000001b3ull;
    AddUnsummed(bytes, size);
  }
  void AddUnsummed(const uint8_t* bytes, size_t size) {
    while (size > 0) {
      const size_t take = std::min(size, kBufferSize - buffer_.size());
      buffer_.insert(buffer_.end(), bytes, bytes + take);
      bytes += take;
      size -= take;
      if (buffer_.size() == kBufferSize) Drain();
    }
  }
  uint64_t Checksum() const { return checksum_; }
  void Drain() {
    if (buffer_.empty()) return;
    handle_.WriteAt(written_, buffer_.data(), buffer_.size());
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  static constexpr size_t kBufferSize = size_t{1} << 20;
  FileHandle& handle_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
  uint64_t checksum_ = 0xcbf29ce484222325ull;  // the same FNV-1a as Checksum, taken as it goes
};

}  // namespace

std::string CommitJournal::Write(FileSystem& files, uint32_t lsn, const std::vector<JournalBlock>& blocks,
                                 const std::function<const uint8_t*(size_t)>& imageOf) {
  std::string folder = FolderOf(blocks.front().path);
  char name[16];
  std::snprintf(name, sizeof name, "%08X", lsn);
  std::string path = (folder.back() == '/' ? folder : folder + "/") + name + kExtension;
  try {
    auto handle = files.Open(path, OpenMode::kCreateOrTruncate);
    StreamingWriter out(*handle);
    out.Add(kMagic, 8);
    uint32_t count = uint32_t(blocks.size());
    out.Add(&lsn, 4);
    out.Add(&count, 4);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const JournalBlock& block = blocks[i];
      std::string fileName = NameIn(folder, block.path);
      uint16_t nameLength = uint16_t(fileName.size());
      out.Add(&nameLength, 2);
      out.Add(fileName.data(), fileName.size());
      out.Add(&block.block, 4);
      out.Add(&block.blockSize, 4);
      out.Add(imageOf(i), block.blockSize);
    }
    const uint64_t checksum = out.Checksum();
    out.AddUnsummed(reinterpret_cast<const uint8_t*>(kCommit), 8);
    out.AddUnsummed(reinterpret_cast<const uint8_t*>(&checksum), 8);
    out.Drain();
    handle->Flush();
  } catch (...) {
    Remove(files, path);
    throw;
  }
  return path;
}

void CommitJournal::Remove(FileSystem& files, const std::string& path) {
  try {
    if (files.Exists(path)) files.Delete(path);
  } catch (const std::exception&) {
    // A journal left behind is stale for every file it names (invariant 4).
  }
}

int CommitJournal::Recover(FileSystem& files, const std::string& folder) {
  int replayed = 0;
  std::vector<std::string> names;
  try {
    names = files.List(folder);
  } catch (const std::exception&) {
    return 0;
  }
  for (const std::string& entry : names) {
    if (!EndsWithJournalExtension(entry)) continue;
    std::string path = (folder.back() == '/' ? folder : folder + "/") + entry;
    std::string bytes;
    {
      auto handle = files.Open(path, OpenMode::kReadOnly);
      bytes.resize(size_t(handle->Size()));
      if (!bytes.empty()) handle->ReadAt(0, bytes.data(), bytes.size());
    }
    Parsed parsed;
    if (Parse(bytes, parsed)) {
      std::map<std::string, std::vector<const Parsed::Record*>> byFile;
      for (const auto& record : parsed.records)
        byFile[record.name.find('/') == std::string::npos ? (folder.back() == '/' ? folder : folder + "/") + record.name
                                                          : record.name]
            .push_back(&record);
      for (const auto& [file, records] : byFile) {
        if (!files.Exists(file)) continue;
        auto handle = files.Open(file, OpenMode::kReadWrite);
        uint8_t header[blk::hdr::kSize];
        if (handle->Size() >= sizeof header) {
          handle->ReadAt(0, header, sizeof header);
          // Committed to after this journal: its images would undo later work.
          if (blk::Get32(header, blk::kSignature) == blk::kHeaderSignature &&
              blk::Get32(header, blk::kLsn) > parsed.lsn)
            continue;
        }
        for (const auto* record : records)
          handle->WriteAt(uint64_t(record->block) * record->blockSize, bytes.data() + record->imageAt,
                          record->blockSize);
        handle->Flush();
      }
      ++replayed;
    }
    files.Delete(path);
  }
  return replayed;
}

}  // namespace ff
