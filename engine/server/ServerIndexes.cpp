// Adding an index to an existing table: the definition, then the fill on a worker thread.
//
// The two calls are kept apart as the client drives them (add, then rebuild and poll), but the
// file changes only once, when the fill runs: the new index enters the dictionary and is filled
// from every record in one transaction, so a failure (a duplicate in a unique index, a full disk)
// leaves the table exactly as it was.
#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/ServerChange.h"
#include "platform/Win1252.h"

namespace ff {

TffResult TffServerEngine::TableAddIndex(TffDatabaseID dbID, TffCursorID, const std::string& tableName,
                                         const TffIndexDescriptor& index) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!CanChangeTables(db)) return res::kDatabaseReadOnly;
    std::shared_ptr<TffSrTable> table = OpenTableLocked(db, tableName);
    if (table->cursorCount > 0) return res::kTableIsOpen;
    // Check the definition now, so the caller hears of a bad one before any work starts.
    TffDataDictionary trial(table->file->Dictionary());
    trial.SetReadOnly(false);
    trial.AddIndex(index.name, index.description, 0, static_cast<int32_t>(index.fields.size()), index.fields, {},
                   index.allowDuplicates, index.ascending, index.caseInsensitive);
    pendingIndexes_[table->key + "/" + platform::AnsiUpper(index.name)] = index;
    return res::kOk;
  });
}

TffResult TffServerEngine::TableRebuildIndex(TffDatabaseID dbID, const std::string& tableName,
                                             const std::string& indexName, int32_t, uint32_t& rebuildID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    std::shared_ptr<TffSrTable> table = OpenTableLocked(db, tableName);
    auto pending = pendingIndexes_.find(table->key + "/" + platform::AnsiUpper(indexName));
    if (pending == pendingIndexes_.end()) return res::kIndexDoesNotExist;
    if (table->cursorCount > 0) return res::kTableIsOpen;
    TffIndexDescriptor index = pending->second;
    pendingIndexes_.erase(pending);
    table->filling = true;

    rebuildID = NextHandle();
    auto task = std::make_unique<RebuildTask>();
    RebuildTask* raw = task.get();
    {
      std::lock_guard tasks(rebuildLock_);
      rebuilds_[rebuildID] = std::move(task);
    }
    raw->worker = std::thread([this, raw, dbID, table, index] {
      TffResult result = GuardedCall([&] {
        std::lock_guard work(lock_);
        TffSrDatabase& owner = DatabaseLocked(dbID);
        // The table is the fill's alone (filling), so the engine's lock is let go of between
        // steps: other calls run meanwhile instead of waiting for the whole fill.
        struct Done {
          TffSrTable& table;
          ~Done() { table.filling = false; }
        } done{*table};
        auto pause = [this] {
          int depth = lock_.Suspend();
          std::this_thread::yield();
          lock_.Resume(depth);
        };
        // A transaction of its own, committed (and so on disk) when the fill is complete.
        std::unique_ptr<Transaction> tx = StartBufferTransaction(owner);
        try {
          table->file->AddIndex(*tx, index.name, index.description, index.fields, index.allowDuplicates,
                                index.ascending, index.caseInsensitive, pause);
        } catch (...) {
          buffers_.Rollback(*tx);
          throw;
        }
        buffers_.Commit(*tx);
        return res::kOk;
      });
      raw->result = result;
      raw->finished = true;
    });
    return res::kOk;
  });
}

TffResult TffServerEngine::RebuildGetStatus(uint32_t rebuildID, bool& finished, TffResult& taskResult) {
  std::unique_ptr<RebuildTask> done;
  {
    std::lock_guard tasks(rebuildLock_);
    auto it = rebuilds_.find(rebuildID);
    if (it == rebuilds_.end()) return res::kInvalidHandle;
    finished = it->second->finished;
    if (!finished) return res::kOk;
    taskResult = it->second->result;
    done = std::move(it->second);
    rebuilds_.erase(it);
  }
  done->worker.join();
  return res::kOk;
}

}  // namespace ff
