/*
 * Keeps generated inventory records and an SQLite FTS5 index over them in two database files, and
 * answers match, count and near-term queries from the index. The constructor creates the tables,
 * Build then loads the records and fills the index from them, and until that is done the queries
 * find nothing. Close and Open drop and renew the connection over the same files, so a query can
 * be run on a freshly opened index. The statements belong to the connection and go with it. Most
 * failures of SQLite surface as std::runtime_error with its message.
 */
#include "Fts5Index.h"

#include <stdexcept>

#include "bench/support/BenchReport.h"
#include "platform/Win1252.h"
#include "wordindex/EditDistance.h"

namespace benchtext {

namespace {

// edits(a, b, limit): the edit distance of two terms, or limit + 1 beyond it.
void EditsFunction(sqlite3_context* context, int, sqlite3_value** values) {
  // A NULL term also gets limit + 1, which the range test in NearTerms drops.
  const auto* a = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  const auto* b = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
  const int limit = sqlite3_value_int(values[2]);
  sqlite3_result_int(context, a && b ? rb::EditDistance(a, b, limit) : limit + 1);
}

}  // namespace

// The tables are created without IF NOT EXISTS, so the folder must not hold them yet; files
// already built are reached again through Close and Open.
Fts5Index::Fts5Index(const std::string& folder, bool maker, const std::string& options, int cacheKb)
    : maker_(maker), cacheKb_(cacheKb), indexPath_(folder + "/fts5.db"), recordsPath_(folder + "/records.db") {
  OpenConnection();
  const std::string columns = maker ? "name, description, maker" : "name, description";
  Exec(("CREATE TABLE records.items(id INTEGER PRIMARY KEY, " + columns + ")").c_str());
  // With content='' the index keeps no copy of the texts, and with detail=none no positions, so a
  // match can give back row numbers but not the text.
  const std::string create = "CREATE VIRTUAL TABLE inventory USING fts5(" + columns + ", content='', detail=none" +
                             (options.empty() ? "" : ", " + options) + ")";
  Exec(create.c_str());
  PrepareStatements();
}

Fts5Index::~Fts5Index() { Close(); }

// An attached database and these cache and synchronous settings last only as long as the
// connection, so each opening repeats them. The attach comes first because the loop names its
// schema. A negative cache_size is in KiB: 10240 gives each of the two databases 10 MB.
void Fts5Index::OpenConnection() {
  if (sqlite3_open(indexPath_.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + indexPath_);
  Exec(("ATTACH '" + recordsPath_ + "' AS records").c_str());
  for (const char* schema : {"main", "records"}) {
    Exec((std::string("PRAGMA ") + schema + ".journal_mode=WAL").c_str());
    Exec((std::string("PRAGMA ") + schema + ".synchronous=FULL").c_str());
    Exec((std::string("PRAGMA ") + schema + ".cache_size=-" + std::to_string(cacheKb_)).c_str());
  }
}

// Preparing looks up the table, so inventory must exist: the constructor creates it first, and
// Open finds it in the file.
void Fts5Index::PrepareStatements() {
  match_ = Prepare("SELECT rowid FROM inventory WHERE inventory MATCH ? ORDER BY rowid");
  count_ = Prepare("SELECT count(*) FROM inventory WHERE inventory MATCH ?");
}

// Call it after Close, since it overwrites the connection and statements. NearTerms prepares its
// own statement when next called.
void Fts5Index::Open() {
  OpenConnection();
  PrepareStatements();
}

// Statements go first, as sqlite3_close refuses a connection that still has some. Finalizing a
// null statement does nothing, so the destructor may follow an earlier Close.
void Fts5Index::Close() {
  for (sqlite3_stmt** statement : {&match_, &count_, &near_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void Fts5Index::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied before its buffer is freed, as the exception needs it afterwards.
    std::string text = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

// The caller owns the statement and has to finalize it before the connection closes.
sqlite3_stmt* Fts5Index::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  return statement;
}

// Loads the records in one transaction, then fills the index in a second; only the second is
// timed.
BuildTime Fts5Index::Build(RecordStream& records) {
  sqlite3_stmt* insert =
      Prepare(maker_ ? "INSERT INTO records.items VALUES (?, ?, ?, ?)" : "INSERT INTO records.items VALUES (?, ?, ?)");
  Exec("BEGIN");
  int row = 0;
  for (;;) {
    std::vector<InventoryRecord> batch = records.Batch(10000);
    if (batch.empty()) break;
    for (InventoryRecord& record : batch) {
      for (std::string* text : {&record.name, &record.description, &record.maker})
        *text = platform::Win1252ToUtf8(*text);
      // Ids count up from 1 in the order of the stream. SQLITE_STATIC makes no copy, which holds
      // because the record outlives the step and the next round binds new texts before stepping
      // again.
      sqlite3_bind_int(insert, 1, ++row);
      sqlite3_bind_text(insert, 2, record.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, record.description.c_str(), -1, SQLITE_STATIC);
      if (maker_) sqlite3_bind_text(insert, 4, record.maker.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  Exec("COMMIT");
  BuildWatch watch;
  BuildTime time;
  Exec("BEGIN");
  // The record's id becomes the rowid, so Match returns record ids. SELECT * relies on both tables
  // having their columns in the same order.
  Exec(maker_ ? "INSERT INTO inventory(rowid, name, description, maker) SELECT * FROM records.items"
              : "INSERT INTO inventory(rowid, name, description) SELECT * FROM records.items");
  Exec("COMMIT");
  // Read after the commit, so the time includes writing the index out but not the checkpoint
  // below.
  watch.AddTo(time);
  // The index's pages go from the log into its file, so that its size is the file's.
  Exec("PRAGMA main.wal_checkpoint(TRUNCATE)");
  return time;
}

std::vector<int> Fts5Index::Match(const std::string& query) {
  sqlite3_bind_text(match_, 1, query.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<int> ids;
  int step;
  while ((step = sqlite3_step(match_)) == SQLITE_ROW) ids.push_back(sqlite3_column_int(match_, 0));
  // Reset comes before the check, so the statement can be used again even when the query failed.
  sqlite3_reset(match_);
  if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return ids;
}

int Fts5Index::Count(const std::string& query) {
  sqlite3_bind_text(count_, 1, query.c_str(), -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(count_);
  // count(*) gives one row even when nothing matches, so any other result is an error and not a
  // zero. The value is read before the reset, which ends the row.
  const int count = step == SQLITE_ROW ? sqlite3_column_int(count_, 0) : 0;
  sqlite3_reset(count_);
  if (step != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  return count;
}

// The first call on a connection also reads the term list, so it takes longer than later ones. The
// nearest terms come first, then those in more rows. For "hamer" with 2 edits, "hammer" at
// distance 1 precedes "hanger" at 2; with 1 edit "hanger" drops out. The word itself, at distance
// 0, is left out.
std::vector<std::string> Fts5Index::NearTerms(const std::string& word, int edits, int limit) {
  if (!near_) {
    // fts5vocab counts a term's rows by reading its whole row list: the terms and counts are read
    // into a table of their own once, as our word map is.
    Exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.vocabulary USING fts5vocab(main, inventory, row)");
    Exec("CREATE TEMP TABLE IF NOT EXISTS terms AS SELECT term, doc FROM temp.vocabulary");
    // The function must be registered before the statement that calls it is prepared.
    sqlite3_create_function(db_, "edits", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, EditsFunction, nullptr,
                            nullptr);
    sqlite3_prepare_v2(db_,
                       "SELECT term FROM (SELECT term, doc, edits(term, ?1, ?2) AS d FROM temp.terms) "
                       "WHERE d BETWEEN 1 AND ?2 ORDER BY d, doc DESC, term LIMIT ?3",
                       -1, &near_, nullptr);
  }
  sqlite3_bind_text(near_, 1, word.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(near_, 2, edits);
  sqlite3_bind_int(near_, 3, limit);
  std::vector<std::string> terms;
  int step;
  while ((step = sqlite3_step(near_)) == SQLITE_ROW)
    terms.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(near_, 0)));
  sqlite3_reset(near_);
  if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return terms;
}

}  // namespace benchtext
