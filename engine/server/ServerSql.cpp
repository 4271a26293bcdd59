/*
 * Lets the SQL engine work on the server's tables and hands its results back as cursors. A
 * statement gets a database object from the engine, opens a table through it, has rows passed to a
 * visitor, and deletes rows inside a transaction object that rolls back unless it is committed.
 * These objects keep the database's ID and look it up under lock_ when they need it, rather than
 * holding a pointer to it. They take lock_ even where the calling code already holds it, so it
 * must allow re-entry. The statement calls at the end just pass requests on to the SQL engine.
 */
#include "engine/server/ServerSql.h"

#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/ServerChange.h"
#include "engine/server/SrResultCursor.h"
#include "engine/sql/TffSqlEngine.h"
#include "engine/table/BinaryValueStream.h"
#include "platform/ErrorLog.h"

namespace ff {

// Fields are added in dictionary order without gaps, so a field number means the same in both.
// Walk relies on this when it gives a dictionary field number to the record reader.
DictionarySchema::DictionarySchema(const TffDataDictionary& dictionary, std::string tableName)
    : tableName_(std::move(tableName)), logicalLength_(dictionary.LogicalRecordLength()) {
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i) {
    const TffFieldDescriptor& f = dictionary.Field(i);
    fields_.push_back({f.name, static_cast<int>(f.type), f.units, f.decimals, f.offset, f.length});
  }
}

// ---- the engine's operations for the SQL engine ----

class TffServerEngine::SqlTable : public sql::SqlOpenTable {
 public:
  // The schema is built from table_, not from the emptied parameter, so table_ must stay declared
  // before schema_.
  SqlTable(TffServerEngine& engine, TffDatabaseID dbID, std::shared_ptr<TffSrTable> table)
      : engine_(engine),
        dbID_(dbID),
        table_(std::move(table)),
        schema_(std::make_shared<DictionarySchema>(table_->file->Dictionary(), table_->name)) {}
  // Takes back the count added by OpenTable. While it is above zero, adding or rebuilding an index
  // on the table is refused with kTableIsOpen.
  ~SqlTable() override {
    std::lock_guard guard(engine_.lock_);
    --table_->cursorCount;
  }

  std::shared_ptr<const sql::SqlTableSchema> Schema() const override { return schema_; }

  std::vector<sql::SqlIndexInfo> Indexes() const override {
    std::vector<sql::SqlIndexInfo> indexes;
    const TffDataDictionary& dictionary = table_->file->Dictionary();
    // Index 0 is the one ScanSequential walks, so it is not offered as a choice. The number
    // reported here is the one ScanIndex later receives.
    for (int32_t i = 1; i < dictionary.IndexCount(); ++i) {
      const TffIndexDescriptor& index = dictionary.Index(i);
      // Range reads walk an index upwards, so only ascending indexes serve them.
      if (index.fields.empty() || !index.ascending) continue;
      indexes.push_back({i, index.fields.front(), index.caseInsensitive});
    }
    return indexes;
  }

  void ScanSequential(const sql::SqlRowVisitor& visit) override { Walk(0, nullptr, -1, {}, visit); }

  // Turns the low end into a key to start from and leaves the high end to Walk. For 10 to 20 the
  // walk starts at 10, still visits 20 and ends at 21.
  void ScanIndex(int index, const sql::SqlIntegerRange& range, const sql::SqlRowVisitor& visit) override {
    if (range.Empty()) return;
    const TffDataDictionary& dictionary = table_->file->Dictionary();
    int32_t field = dictionary.Index(index).fields.front();
    // A record-form key holding the range's low end in the first field.
    std::vector<uint8_t> record(static_cast<size_t>(dictionary.GetRecordLength()));
    // Gives the other fields a defined state before the key is extracted; Walk seeks on the first
    // field alone.
    dictionary.InitRecord(record.data());
    uint8_t value[8] = {};
    // Takes as many bytes as the field holds, so low has to fit its width. On a little-endian
    // machine 300 gives a two-byte field the bytes 2C 01.
    std::memcpy(value, &range.low, std::min<size_t>(8, static_cast<size_t>(dictionary.GetFieldLength(field))));
    dictionary.SetRecordField(field, record.data(), value);
    std::vector<uint8_t> key(static_cast<size_t>(dictionary.GetIndexKeyLength(index)));
    dictionary.ExtractKey(index, record.data(), key.data());
    Walk(index, key.data(), field, range, visit);
  }

  // Needs the transaction opened by StartTransaction and becomes part of it, so the row's fate is
  // settled by Commit or by the rollback.
  void DeleteRow(uint64_t refNum) override {
    std::lock_guard guard(engine_.lock_);
    TffSrDatabase& db = engine_.DatabaseLocked(dbID_);
    if (!db.transaction) RaiseEngineError(msg::kUnknownTransaction);
    engine_.RunChange(db, [&](Transaction& tx) { table_->file->DeleteRecord(tx, refNum); });
  }

  TffSrTable& Table() { return *table_; }

 private:
  // Walks an index from the start (or from key) and hands each row to visit; with a field, stops
  // once that field's value passes the range's high end.
  void Walk(int32_t index, const uint8_t* key, int32_t field, const sql::SqlIntegerRange& range,
            const sql::SqlRowVisitor& visit) {
    // Held for the whole walk, visitor included. Each row is read into the same buffer, so a
    // visitor that wants to keep a row has to copy it.
    std::lock_guard guard(engine_.lock_);
    TffSrDatabase& db = engine_.DatabaseLocked(dbID_);
    const Transaction* tx = db.transaction ? db.transaction->tx.get() : nullptr;
    TableFile& file = *table_->file;
    std::vector<uint8_t> record(static_cast<size_t>(file.Dictionary().GetRecordLength()));
    sql::SqlRecordReader reader(*schema_, record);
    IndexPosition position;
    bool found = key ? file.Seek(tx, index, key, 1, 0, position) : file.First(tx, index, position);
    for (; found; found = file.Next(tx, index, position)) {
      file.ReadRecord(tx, position.ref, record.data());
      if (field >= 0) {
        // A null has no value to compare, so it does not end the walk and the row still goes to
        // the visitor.
        std::optional<int64_t> value = reader.Integer(field);
        if (value && *value > range.high) break;
      }
      if (!visit(position.ref, record)) break;
    }
  }

  TffServerEngine& engine_;
  TffDatabaseID dbID_;
  std::shared_ptr<TffSrTable> table_;
  std::shared_ptr<const DictionarySchema> schema_;
};

// One statement's level of transaction: either a transaction of its own or a level nested in the
// client's.
class TffServerEngine::SqlTransaction : public sql::SqlTransaction {
 public:
  SqlTransaction(TffServerEngine& engine, TffDatabaseID dbID, uint32_t tableID, bool ownsTransaction, LockOwner owner,
                 bool locked)
      : engine_(engine), dbID_(dbID), tableID_(tableID), owns_(ownsTransaction), owner_(owner), locked_(locked) {}

  ~SqlTransaction() override {
    // Finish sets done_ before anything that can throw, so a failed Commit is not followed by a
    // second attempt here. An exception leaving a destructor would end the program, hence the
    // catch.
    if (done_) return;
    try {
      Finish(false);
    } catch (...) {
      platform::LogCurrentError("sql rollback");
      // Rolling back cannot fail in a way worth reporting: the copies are dropped either way.
    }
  }

  void Commit() override { Finish(true); }

 private:
  void Finish(bool commit) {
    done_ = true;
    std::lock_guard guard(engine_.lock_);
    TffSrDatabase& db = engine_.DatabaseLocked(dbID_);
    if (locked_) db.folder->Locks().Release(LockResource{LockScope::kTable, tableID_, 0}, owner_);
    if (!db.transaction) return;
    Transaction& tx = *db.transaction->tx;
    if (!owns_) {
      // A nested level inside the client's own transaction.
      if (commit)
        engine_.buffers_.Commit(tx);
      else
        engine_.buffers_.Rollback(tx);
      return;
    }
    try {
      // Without commit, ending the transaction is what discards the changes.
      if (commit) engine_.buffers_.Commit(tx);
    } catch (...) {
      // Ended even after a failed commit; left in place, it would be taken by the next statement
      // for the client's own and nested into.
      engine_.EndTransactionLocked(db);
      throw;
    }
    engine_.EndTransactionLocked(db);
  }

  TffServerEngine& engine_;
  TffDatabaseID dbID_;
  uint32_t tableID_;
  bool owns_;
  LockOwner owner_;
  bool locked_;
  bool done_ = false;
};

class TffServerEngine::SqlDatabase : public sql::SqlDatabaseAccess {
 public:
  SqlDatabase(TffServerEngine& engine, TffDatabaseID dbID) : engine_(engine), dbID_(dbID) {}

  std::string DatabaseName() const override { return {}; }

  std::unique_ptr<sql::SqlOpenTable> OpenTable(const std::string& tableName) override {
    std::lock_guard guard(engine_.lock_);
    TffSrDatabase& db = engine_.DatabaseLocked(dbID_);
    if (!IsValidTableName(tableName)) return nullptr;
    // A table that cannot be opened raises, so the statement's message can name the cause.
    std::shared_ptr<TffSrTable> table = engine_.OpenTableLocked(db, tableName);
    ++table->cursorCount;
    return std::make_unique<SqlTable>(engine_, dbID_, std::move(table));
  }

  // The transaction is started before the table lock is sought, because its ID is the lock's
  // owner. The read-only test comes earlier still, while there is nothing to undo.
  std::unique_ptr<sql::SqlTransaction> StartTransaction(sql::SqlOpenTable& openTable, bool exclusiveLock,
                                                        int timeoutMs) override {
    std::lock_guard guard(engine_.lock_);
    TffSrDatabase& db = engine_.DatabaseLocked(dbID_);
    auto& table = static_cast<SqlTable&>(openTable).Table();
    bool owns = !db.transaction;
    if (exclusiveLock && !engine_.CanChangeTables(db)) RaiseEngineError(msg::kDatabaseReadOnly, {table.name});
    if (owns) {
      auto transaction = std::make_unique<TffSrTransaction>();
      transaction->id = engine_.NextHandle();
      transaction->tx = engine_.StartBufferTransaction(db);
      db.transaction = std::move(transaction);
    } else {
      engine_.buffers_.StartNested(*db.transaction->tx);
    }
    LockOwner owner = db.transaction->id;
    if (exclusiveLock) {
      LockManager& locks = db.folder->Locks();
      // Any lock another owner holds on the table or on one of its records refuses the delete.
      bool refused = locks.AnyLockOnTable(table.id, owner);
      std::string message;
      if (!refused) {
        // A negative timeout such as -1 means the database's own; 0 is passed on as it is.
        int32_t wait = timeoutMs < 0 ? db.timeout : timeoutMs;
        refused = locks.Acquire(LockResource{LockScope::kTable, table.id, 0}, owner, ffsltExclusive, wait, &message) !=
                  res::kOk;
      }
      if (refused) {
        // Its destructor runs as the error below is raised, and drops the nested level or the new
        // transaction. It is told that no table lock is held, since none was granted.
        SqlTransaction undo(engine_, dbID_, table.id, owns, owner, false);
        (void)undo;
        RaiseEngineError(msg::kLockRejectedFile, {LockManager::TypeName(ffsltExclusive), "table", table.name});
      }
    }
    return std::make_unique<SqlTransaction>(engine_, dbID_, table.id, owns, owner, exclusiveLock);
  }

 private:
  TffServerEngine& engine_;
  TffDatabaseID dbID_;
};

std::shared_ptr<sql::SqlDatabaseAccess> TffServerEngine::Database(uint32_t, uint32_t databaseId) {
  std::lock_guard guard(lock_);
  if (!databases_.count(databaseId)) return nullptr;
  return std::make_shared<SqlDatabase>(*this, databaseId);
}

// Appends the result's dictionary, a zero byte and the row count as four bytes in machine order to
// reply. The count is taken before result is moved into the cursor.
uint32_t TffServerEngine::OpenResultCursor(uint32_t, uint32_t databaseId, std::unique_ptr<sql::SqlResultTable> result,
                                           std::string& reply) {
  std::lock_guard guard(lock_);
  TffSrDatabase& db = DatabaseLocked(databaseId);
  uint32_t rows = static_cast<uint32_t>(result->RowCount());
  TffCursorID id = NextHandle();
  auto cursor = std::make_unique<TffSrResultCursor>(id, databaseId, db.timeout, std::move(result));
  BinaryValueWriter writer;
  TffDataDictionary dictionary = cursor->Dictionary();
  dictionary.WriteToStream(writer);
  reply += writer.Bytes();
  reply += '\0';
  reply.append(reinterpret_cast<const char*>(&rows), 4);
  // Registered last, so a failure while the reply is built leaves no cursor behind.
  cursors_[id] = std::move(cursor);
  return id;
}

TffResult TffServerEngine::SQLAlloc(TffClientID clientID, TffDatabaseID dbID, int32_t timeout, TffSqlStmtID& stmtID) {
  if (sqlEngine_ == nullptr) return ResultForEngineMessage(msg::kNoSqlEngine);
  return sqlEngine_->SQLAlloc(clientID, dbID, timeout, stmtID);
}

TffResult TffServerEngine::SQLPrepare(TffSqlStmtID stmtID, const std::string& text, std::string& reply) {
  if (sqlEngine_ == nullptr) return ResultForEngineMessage(msg::kNoSqlEngine);
  return sqlEngine_->SQLPrepare(stmtID, text, reply);
}

// Any mode other than omReadWrite reaches the SQL engine as false.
TffResult TffServerEngine::SQLExec(TffSqlStmtID stmtID, TffOpenMode openMode, TffCursorID& cursorID,
                                   std::string& reply) {
  if (sqlEngine_ == nullptr) return ResultForEngineMessage(msg::kNoSqlEngine);
  return sqlEngine_->SQLExec(stmtID, openMode == omReadWrite, cursorID, reply);
}

TffResult TffServerEngine::SQLFree(TffSqlStmtID stmtID) {
  if (sqlEngine_ == nullptr) return ResultForEngineMessage(msg::kNoSqlEngine);
  return sqlEngine_->SQLFree(stmtID);
}

}  // namespace ff
