#include "engine/table/BufferManager.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/CommitJournal.h"
#include "engine/table/SpillFile.h"
#include "platform/ErrorLog.h"

namespace ff {

struct BufferManager::Frame {
  uint64_t key = 0;
  BufferedFile* file = nullptr;
  uint32_t block = 0;
  std::unique_ptr<uint8_t[]> data;
  uint32_t size = 0;
  uint32_t pins = 0;
  Frame* prev = nullptr;
  Frame* next = nullptr;
};

Transaction::Transaction(uint32_t lsn) : lsn_(lsn), serial_(NextSerial()), levels_(1) {}

Transaction::~Transaction() {
  if (owner_ != nullptr) owner_->transactions_.erase(this);
}

size_t Transaction::ChangedBlockCount() const {
  size_t count = 0;
  for (const auto& level : levels_) count += level.size();
  return count;
}

// ---- BufferedFile ----

BufferedFile::BufferedFile(BufferManager& owner, uint32_t id, FileSystem& files, std::unique_ptr<FileHandle> handle,
                           uint32_t blockSize, std::string name)
    : owner_(owner), id_(id), files_(files), handle_(std::move(handle)), blockSize_(blockSize), name_(std::move(name)) {
  blocksOnDisk_ = handle_->Size() / blockSize_;
}

BufferedFile::~BufferedFile() { owner_.DetachFile(*this); }

// ---- BlockRef ----

BlockRef::BlockRef(const uint8_t* data, void* frame) : data_(data), frame_(frame) {
  if (frame_ != nullptr) ++static_cast<BufferManager::Frame*>(frame_)->pins;
}

BlockRef::BlockRef(BlockRef&& other) noexcept : data_(other.data_), frame_(other.frame_) {
  other.data_ = nullptr;
  other.frame_ = nullptr;
}

BlockRef& BlockRef::operator=(BlockRef&& other) noexcept {
  if (this != &other) {
    if (frame_ != nullptr) --static_cast<BufferManager::Frame*>(frame_)->pins;
    data_ = other.data_;
    frame_ = other.frame_;
    other.data_ = nullptr;
    other.frame_ = nullptr;
  }
  return *this;
}

BlockRef::~BlockRef() {
  if (frame_ != nullptr) --static_cast<BufferManager::Frame*>(frame_)->pins;
}

// ---- BufferManager ----

BufferManager::BufferManager(size_t maxRamBytes) : maxRam_(maxRamBytes) {}

BufferManager::~BufferManager() {
  while (!journals_.empty()) CloseJournal(journals_.begin()->first);
  for (Transaction* tx : transactions_) tx->owner_ = nullptr;
}

BufferManager::FolderKey BufferManager::FolderOf(const BufferedFile& file) {
  return {&file.files_, FolderOfPath(file.handle_->Path())};
}

CommitJournal& BufferManager::JournalFor(FileSystem& files, const std::string& folder) {
  auto it = journals_.find({&files, folder});
  if (it == journals_.end())
    it = journals_.emplace(FolderKey{&files, folder}, std::make_unique<CommitJournal>(files, folder)).first;
  return *it->second;
}

void BufferManager::PrepareJournal(FileSystem& files, const std::string& folder) { JournalFor(files, folder); }

void BufferManager::DropIdleJournal(FileSystem& files, const std::string& folder) {
  if (!folderFiles_.count({&files, folder})) CloseJournal({&files, folder});
}

void BufferManager::Checkpoint(CommitJournal& journal) {
  auto it = unflushed_.find(&journal);
  if (it != unflushed_.end()) {
    std::vector<BufferedFile*>& files = it->second;
    while (!files.empty()) {
      files.back()->handle_->Flush();
      files.back()->unflushed_ = false;
      files.pop_back();
    }
    unflushed_.erase(it);
  }
  journal.Restart();
}

void BufferManager::AbandonJournal(const FolderKey& folder) {
  auto it = journals_.find(folder);
  if (it == journals_.end()) return;
  it->second->HandOver();  // recovery writes its commits again when their files are next opened
  unflushed_.erase(it->second.get());
  journals_.erase(it);
}

void BufferManager::CloseJournal(const FolderKey& folder) {
  auto it = journals_.find(folder);
  if (it == journals_.end()) return;
  try {
    Checkpoint(*it->second);
    journals_.erase(it);
  } catch (const EffException&) {
    AbandonJournal(folder);
  }
}

std::vector<BufferManager::FolderKey> BufferManager::JournalsHolding(const BufferedFile& file) const {
  std::vector<FolderKey> holding;
  for (const auto& [folder, journal] : journals_) {
    auto it = unflushed_.find(journal.get());
    if (it != unflushed_.end() && std::count(it->second.begin(), it->second.end(), &file)) holding.push_back(folder);
  }
  return holding;
}

void BufferManager::FlushFile(BufferedFile& file) {
  if (!file.unflushed_) return;
  for (const FolderKey& folder : JournalsHolding(file)) Checkpoint(*journals_.at(folder));
  if (file.unflushed_) {  // its chain was left to recovery after a failed commit
    file.handle_->Flush();
    file.unflushed_ = false;
  }
}

void BufferManager::SettleFile(BufferedFile& file) {
  if (!file.unflushed_) return;
  for (const FolderKey& folder : JournalsHolding(file)) {
    try {
      Checkpoint(*journals_.at(folder));
    } catch (const EffException&) {
      AbandonJournal(folder);
    }
  }
  if (file.unflushed_) {
    // Its chain was left to recovery, which finishes the file when it is next opened: a failed
    // flush here loses nothing.
    try {
      file.handle_->Flush();
    } catch (const EffException&) {
      platform::LogCurrentError("journal");
    }
    file.unflushed_ = false;
  }
}

void BufferManager::CheckUsable(const BufferedFile& file) const {
  if (file.stale_) RaiseEngineError(msg::kCommitFailed);
}

std::unique_ptr<Transaction> BufferManager::StartTransaction(uint32_t lsn) {
  auto tx = std::make_unique<Transaction>(lsn);
  tx->owner_ = this;
  transactions_.insert(tx.get());
  return tx;
}

void BufferManager::SetMaxRam(size_t bytes) {
  maxRam_ = bytes;
  EvictToLimit();
}

std::unique_ptr<BufferedFile> BufferManager::Attach(FileSystem& files, std::unique_ptr<FileHandle> handle,
                                                    uint32_t blockSize, std::string name) {
  std::unique_ptr<BufferedFile> file(
      new BufferedFile(*this, nextFileId_++, files, std::move(handle), blockSize, std::move(name)));
  ++folderFiles_[FolderOf(*file)];
  return file;
}

void BufferManager::DetachFile(BufferedFile& file) {
  SettleFile(file);
  for (Transaction* tx : transactions_)
    for (auto& level : tx->levels_)
      for (auto it = level.begin(); it != level.end();) {
        if (it->second.file != &file) {
          ++it;
          continue;
        }
        Forget(*tx, it->second);
        it = level.erase(it);
      }
  ForgetCached(file);
  FolderKey folder = FolderOf(file);
  if (--folderFiles_[folder] == 0) {
    folderFiles_.erase(folder);
    CloseJournal(folder);
  }
}

void BufferManager::ForgetCached(BufferedFile& file) {
  std::vector<Frame*> doomed;
  for (auto& [key, frame] : frames_)
    if (frame->file == &file) doomed.push_back(frame.get());
  for (Frame* frame : doomed) Drop(frame);
}

void BufferManager::Unlink(Frame* frame) {
  (frame->prev ? frame->prev->next : lruHead_) = frame->next;
  (frame->next ? frame->next->prev : lruTail_) = frame->prev;
  frame->prev = frame->next = nullptr;
}

void BufferManager::Touch(Frame* frame) {
  if (lruHead_ == frame) return;
  if (frame->prev != nullptr || frame->next != nullptr || lruTail_ == frame) Unlink(frame);
  frame->next = lruHead_;
  if (lruHead_ != nullptr) lruHead_->prev = frame;
  lruHead_ = frame;
  if (lruTail_ == nullptr) lruTail_ = frame;
}

void BufferManager::Drop(Frame* frame) {
  Unlink(frame);
  cachedBytes_ -= frame->size;
  auto it = frames_.find(frame->key);
  // One dropped frame is kept for the next load, which usually follows an eviction at once; the
  // buffers of others go back to the pool.
  if (!spare_ && frame->pins == 0)
    spare_ = std::move(it->second);
  else if (frame->pins == 0)
    GiveBuffer(std::move(frame->data), frame->size);
  frames_.erase(it);
}

std::unique_ptr<uint8_t[]> BufferManager::TakeBuffer(uint32_t size) {
  auto it = spareBuffers_.find(size);
  if (it == spareBuffers_.end() || it->second.empty()) return std::unique_ptr<uint8_t[]>(new uint8_t[size]);
  std::unique_ptr<uint8_t[]> buffer = std::move(it->second.back());
  it->second.pop_back();
  spareBytes_ -= size;
  return buffer;
}

void BufferManager::GiveBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t size) {
  // A quarter of the cache's allowance is plenty to carry the turnover of a transaction's blocks.
  if (!buffer || spareBytes_ + size > maxRam_ / 4) return;
  spareBuffers_[size].push_back(std::move(buffer));
  spareBytes_ += size;
}

std::unique_ptr<BufferManager::Frame> BufferManager::NewFrame(BufferedFile& file, uint32_t block) {
  std::unique_ptr<Frame> frame;
  if (spare_ && spare_->size == file.blockSize_) {
    frame = std::move(spare_);
  } else {
    frame = std::make_unique<Frame>();
    frame->size = file.blockSize_;
    frame->data = TakeBuffer(file.blockSize_);
  }
  frame->key = Key(file, block);
  frame->file = &file;
  frame->block = block;
  frame->pins = 0;
  frame->prev = frame->next = nullptr;
  return frame;
}

void BufferManager::EvictToLimit() {
  Frame* candidate = lruTail_;
  while (cachedBytes_ > maxRam_ && candidate != nullptr) {
    Frame* previous = candidate->prev;
    if (candidate->pins == 0) Drop(candidate);
    candidate = previous;
  }
}

BufferManager::Frame* BufferManager::Load(BufferedFile& file, uint32_t block) {
  auto frame = NewFrame(file, block);
  file.handle_->ReadAt(uint64_t{block} * file.blockSize_, frame->data.get(), file.blockSize_);
  ++diskReads_;
  Frame* raw = frame.get();
  frames_.emplace(raw->key, std::move(frame));
  cachedBytes_ += raw->size;
  Touch(raw);
  EvictToLimit();
  return raw;
}

uint8_t* BufferManager::Resident(Transaction& tx, Transaction::Copy& copy) {
  copy.lastUse = tx.epoch_;
  if (copy.data) return copy.data.get();
  const uint32_t size = copy.file->blockSize_;
  std::unique_ptr<uint8_t[]> data = TakeBuffer(size);
  tx.spill_->Get(copy.slot, data.get(), size);
  copy.data = std::move(data);
  copy.dirty = false;
  tx.inMemory_ += size;
  return copy.data.get();
}

void BufferManager::Forget(Transaction& tx, Transaction::Copy& copy) {
  const uint32_t size = copy.file->blockSize_;
  if (copy.data) tx.inMemory_ -= size;
  if (copy.slot != SpillFile::kNoSlot && tx.spill_) tx.spill_->Free(copy.slot, size);
  GiveBuffer(std::move(copy.data), size);
  copy.slot = SpillFile::kNoSlot;
}

void BufferManager::ForgetLevel(Transaction& tx, Transaction::Level& level) {
  for (auto& [key, copy] : level) Forget(tx, copy);
  level.clear();
}

const uint8_t* BufferManager::FindCopy(Transaction& tx, uint64_t key) {
  for (auto level = tx.levels_.rbegin(); level != tx.levels_.rend(); ++level) {
    auto it = level->find(key);
    if (it != level->end()) return Resident(tx, it->second);
  }
  return nullptr;
}

BlockRef BufferManager::Read(BufferedFile& file, uint32_t block, const Transaction* tx) {
  CheckUsable(file);
  uint64_t key = Key(file, block);
  // Bringing a spilled copy back changes where the transaction keeps it, not what it holds.
  if (tx != nullptr)
    if (const uint8_t* copy = FindCopy(const_cast<Transaction&>(*tx), key)) return BlockRef(copy, nullptr);
  auto it = frames_.find(key);
  Frame* frame;
  if (it != frames_.end()) {
    frame = it->second.get();
    Touch(frame);
  } else {
    if (block >= file.blocksOnDisk_) RaiseEngineError(msg::kBadBlockNumber, {file.name_, block});
    frame = Load(file, block);
  }
  return BlockRef(frame->data.get(), frame);
}

uint8_t* BufferManager::Modify(BufferedFile& file, uint32_t block, Transaction& tx) {
  uint64_t key = Key(file, block);
  Transaction::Level& top = tx.levels_.back();
  auto it = top.find(key);
  if (it != top.end()) {
    uint8_t* data = Resident(tx, it->second);
    it->second.dirty = true;  // after Resident, which takes a copy it loads to be clean
    return data;
  }
  CheckUsable(file);
  std::unique_ptr<uint8_t[]> copy;
  if (tx.levels_.size() == 1 || FindCopy(tx, key) == nullptr) copy = TakeCached(key);
  if (!copy) {
    copy = TakeBuffer(file.blockSize_);
    BlockRef source = Read(file, block, &tx);
    std::memcpy(copy.get(), source.Data(), file.blockSize_);
  }
  uint8_t* data = copy.get();
  Transaction::Copy entry{&file, block, std::move(copy)};
  entry.lastUse = tx.epoch_;
  tx.levels_.back().emplace(key, std::move(entry));
  tx.inMemory_ += file.blockSize_;
  return data;
}

std::unique_ptr<uint8_t[]> BufferManager::TakeCached(uint64_t key) {
  auto it = frames_.find(key);
  if (it == frames_.end() || it->second->pins != 0) return nullptr;
  Frame* frame = it->second.get();
  Unlink(frame);
  cachedBytes_ -= frame->size;
  std::unique_ptr<uint8_t[]> data = std::move(frame->data);
  frames_.erase(it);
  return data;
}

uint8_t* BufferManager::Append(BufferedFile& file, uint32_t block, Transaction& tx) {
  CheckUsable(file);
  std::unique_ptr<uint8_t[]> copy = TakeBuffer(file.blockSize_);
  std::memset(copy.get(), blk::kFiller, file.blockSize_);
  uint8_t* data = copy.get();
  Transaction::Copy entry{&file, block, std::move(copy)};
  entry.lastUse = tx.epoch_;
  auto [it, inserted] = tx.levels_.back().try_emplace(Key(file, block));
  if (!inserted) Forget(tx, it->second);
  it->second = std::move(entry);
  tx.inMemory_ += file.blockSize_;
  return data;
}

void BufferManager::SafePoint(Transaction& tx) {
  ++tx.epoch_;
  if (tx.inMemory_ <= maxRam_ || tx.spillFailed_) return;
  try {
    Spill(tx);
  } catch (const std::exception&) {
    // Nothing is lost: the copies stay in memory, and the commit meets the disk's trouble itself.
    tx.spillFailed_ = true;
  }
}

void BufferManager::Spill(Transaction& tx) {
  std::vector<Transaction::Copy*> resident;
  for (auto& level : tx.levels_)
    for (auto& [key, copy] : level)
      if (copy.data) resident.push_back(&copy);
  if (resident.empty()) return;
  // The copies used longest ago go first, until half the allowance is free for what comes next.
  std::sort(resident.begin(), resident.end(), [](auto* a, auto* b) { return a->lastUse < b->lastUse; });
  if (!tx.spill_) {
    BufferedFile& file = *resident.front()->file;
    tx.spill_ = std::make_unique<SpillFile>(file.files_, FolderOfPath(file.handle_->Path()), tx.serial_);
  }
  for (Transaction::Copy* copy : resident) {
    if (tx.inMemory_ <= maxRam_ / 2) break;
    const uint32_t size = copy->file->blockSize_;
    if (copy->dirty || copy->slot == SpillFile::kNoSlot)
      copy->slot = tx.spill_->Put(copy->data.get(), size, copy->slot);
    copy->dirty = false;
    GiveBuffer(std::move(copy->data), size);
    tx.inMemory_ -= size;
  }
}

void BufferManager::Store(BufferedFile& file, uint32_t block, const uint8_t* data) {
  auto it = frames_.find(Key(file, block));
  if (it != frames_.end()) {
    std::memcpy(it->second->data.get(), data, file.blockSize_);
    return;
  }
  auto frame = NewFrame(file, block);
  std::memcpy(frame->data.get(), data, file.blockSize_);
  Frame* raw = frame.get();
  frames_.emplace(raw->key, std::move(frame));
  cachedBytes_ += raw->size;
  Touch(raw);
  EvictToLimit();
}

void BufferManager::StoreOwned(BufferedFile& file, uint32_t block, std::unique_ptr<uint8_t[]> data) {
  auto it = frames_.find(Key(file, block));
  if (it != frames_.end()) {
    // A pinned frame's bytes are being read: they are overwritten in place, as Store does.
    if (it->second->pins > 0) {
      std::memcpy(it->second->data.get(), data.get(), file.blockSize_);
      GiveBuffer(std::move(data), file.blockSize_);
    } else {
      GiveBuffer(std::exchange(it->second->data, std::move(data)), file.blockSize_);
    }
    return;
  }
  auto frame = std::make_unique<Frame>();
  frame->size = file.blockSize_;
  frame->data = std::move(data);
  frame->key = Key(file, block);
  frame->file = &file;
  frame->block = block;
  Frame* raw = frame.get();
  frames_.emplace(raw->key, std::move(frame));
  cachedBytes_ += raw->size;
  Touch(raw);
  EvictToLimit();
}

void BufferManager::WriteAll(Transaction& tx, Transaction::Level& level) {
  if (level.empty()) return;
  const uint32_t lsn = tx.lsn_;
  std::vector<Transaction::Copy*> order;
  order.reserve(level.size());
  for (auto& [key, copy] : level) order.push_back(&copy);
  // Invariant 3: per file, blocks 0, 1 and 2 after all others.
  auto rank = [](const Transaction::Copy* c) {
    return c->block <= 2 ? uint64_t{c->block} + (uint64_t{1} << 32) : uint64_t{c->block};
  };
  std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
    if (a->file != b->file) return a->file->id_ < b->file->id_;
    return rank(a) < rank(b);
  });
  std::vector<JournalBlock> images;
  images.reserve(order.size());
  for (const auto* copy : order)
    images.push_back({copy->file->handle_->Path(), copy->block, copy->file->blockSize_, nullptr});
  // Stamped with the commit's LSN as it goes out: a copy in memory where it is, a spilled one in
  // the scratch block it is read into.
  std::vector<uint8_t> scratch;
  auto imageOf = [&](size_t i) -> const uint8_t* {
    Transaction::Copy& copy = *order[i];
    uint8_t* image = copy.data.get();
    if (!image) {
      scratch.resize(copy.file->blockSize_);
      tx.spill_->Get(copy.slot, scratch.data(), copy.file->blockSize_);
      image = scratch.data();
    }
    blk::Set32(image, blk::kLsn, lsn);
    return image;
  };
  CommitJournal* journal;
  try {
    journal = &JournalFor(order.front()->file->files_, FolderOf(*order.front()->file).second);
  } catch (const EffException&) {
    RaiseEngineError(msg::kCommitFailed);
  }
  // The disk must hold the journal's growth and the blocks the transaction adds before anything is
  // written; a commit that needs no new room (the usual one) asks the disk nothing.
  uint64_t journalBytes = CommitJournal::SizeOf(images);
  for (size_t i = 0; i < order.size();) {
    BufferedFile* file = order[i]->file;
    uint64_t needed = i == 0 ? journal->GrowthFor(journalBytes) : 0;
    for (; i < order.size() && order[i]->file == file; ++i)
      if (order[i]->block >= file->blocksOnDisk_) needed += file->blockSize_;
    if (needed > 0 && file->files_.FreeSpace(file->handle_->Path()) < needed) RaiseEngineError(msg::kDiskFull);
  }
  // Invariant 5: nothing is written in place before the journal is durable.
  try {
    if (journal->Full(journalBytes)) Checkpoint(*journal);
    journal->Write(lsn, images, imageOf);
  } catch (const EffException&) {
    RaiseEngineError(msg::kCommitFailed);
  }
  // The complete journal decides the commit: a failed write is tried once more from its images.
  if (!WriteInPlace(order, imageOf) && !WriteInPlace(order, imageOf)) {
    AbandonJournal(FolderOf(*order.front()->file));
    bool namesDurable = true;
    for (Transaction::Copy* copy : order) {
      ForgetCached(*copy->file);
      copy->file->stale_ = true;
      namesDurable = namesDurable && copy->file->nameDurable_;
    }
    // A journal cannot finish a file whose very name may be lost: that commit failed (and the
    // new file goes with it, as its creator removes it).
    if (!namesDurable) RaiseEngineError(msg::kCommitFailed);
    return;
  }
  // The chain holds this commit until its files are flushed.
  std::vector<BufferedFile*>& waiting = unflushed_[journal];
  for (size_t i = 0; i < order.size(); ++i) {
    BufferedFile* file = order[i]->file;
    if (i > 0 && order[i - 1]->file == file) continue;  // a file's blocks lie together in order
    if (std::find(waiting.begin(), waiting.end(), file) == waiting.end()) waiting.push_back(file);
    file->unflushed_ = true;
  }
  // Only now are the copies done with (a retry still needed their images): the cache takes their
  // buffers as they are.
  for (Transaction::Copy* copy : order) {
    if (!copy->data) continue;
    tx.inMemory_ -= copy->file->blockSize_;
    StoreOwned(*copy->file, copy->block, std::move(copy->data));
  }
}

bool BufferManager::WriteInPlace(const std::vector<Transaction::Copy*>& order, const ImageOf& imageOf) {
  try {
    // Neighbouring blocks of a file go out in one write.
    BufferedFile* current = nullptr;
    constexpr size_t kRunBytes = size_t{1} << 20;
    std::vector<uint8_t>& run = run_;
    run.clear();
    run.reserve(kRunBytes);
    uint64_t runStart = 0;
    auto writeRun = [&] {
      if (run.empty()) return;
      current->handle_->WriteAt(runStart, run.data(), run.size());
      run.clear();
    };
    for (size_t i = 0; i < order.size(); ++i) {
      Transaction::Copy* copy = order[i];
      BufferedFile& file = *copy->file;
      const uint32_t size = file.blockSize_;
      const uint64_t at = uint64_t{copy->block} * size;
      if (&file != current || runStart + run.size() != at || run.size() + size > kRunBytes) {
        writeRun();
        current = &file;
        runStart = at;
      }
      const uint8_t* image = imageOf(i);
      run.insert(run.end(), image, image + size);
      file.blocksOnDisk_ = std::max<uint64_t>(file.blocksOnDisk_, uint64_t{copy->block} + 1);
      // A spilled copy has no buffer to hand over: its image is cached from the scratch block.
      if (!copy->data) Store(file, copy->block, image);
      if (i + 1 < order.size() && order[i + 1]->file == &file) continue;
      writeRun();
      // A new file is flushed, then named durably, at once: a journal cannot finish a file whose
      // name a crash may take away. Any other waits for its chain's checkpoint.
      if (!file.nameDurable_) {
        file.handle_->Flush();
        FlushFolderOf(file.files_, file.handle_->Path());
        file.nameDurable_ = true;
      }
    }
    return true;
  } catch (const EffException&) {
    return false;
  }
}

uint32_t BufferManager::CommitLsn(const Transaction& tx, const std::vector<BufferedFile*>& files) {
  // Another process may have committed to a file with LSNs of its own: the header LSN of a file
  // must only grow, or a stale journal could pass for a newer one.
  uint32_t lsn = tx.lsn_;
  for (BufferedFile* file : files) {
    if (file->blocksOnDisk_ == 0) continue;
    BlockRef header = Read(*file, 0, nullptr);
    if (blk::Get32(header.Data(), blk::kSignature) != blk::kHeaderSignature) continue;
    uint32_t written = blk::Get32(header.Data(), blk::kLsn);
    if (written != UINT32_MAX && written >= lsn) lsn = written + 1;
  }
  return lsn;
}

bool BufferManager::Commit(Transaction& tx) {
  if (tx.levels_.size() > 1) {
    Transaction::Level top = std::move(tx.levels_.back());
    tx.levels_.pop_back();
    Transaction::Level& below = tx.levels_.back();
    for (auto& [key, copy] : top) {
      auto [it, inserted] = below.try_emplace(key);
      if (!inserted) Forget(tx, it->second);
      it->second = std::move(copy);
    }
    return true;
  }
  if (tx.corrupted_) {
    Rollback(tx);
    throw EffDatabaseError(res::kTransactionCorrupt);
  }
  Transaction::Level& level = tx.levels_.front();
  // Block 0 of every changed file carries the file's highest LSN, so it is always written.
  std::vector<BufferedFile*> files;
  for (auto& [key, copy] : level)
    if (std::find(files.begin(), files.end(), copy.file) == files.end()) files.push_back(copy.file);
  for (BufferedFile* file : files) Modify(*file, 0, tx);
  tx.lsn_ = CommitLsn(tx, files);
  try {
    WriteAll(tx, level);
  } catch (...) {
    ForgetLevel(tx, level);
    tx.spill_.reset();
    tx.ended_ = true;
    throw;
  }
  ForgetLevel(tx, level);
  tx.spill_.reset();
  tx.ended_ = true;
  return false;
}

bool BufferManager::Rollback(Transaction& tx) {
  ForgetLevel(tx, tx.levels_.back());
  if (tx.levels_.size() > 1) {
    tx.levels_.pop_back();
    return true;
  }
  tx.spill_.reset();
  tx.ended_ = true;
  return false;
}

}  // namespace ff
