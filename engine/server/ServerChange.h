// Running one change to a table inside a transaction (private to the engine's sources).
#pragma once

#include "engine/server/TffServerEngine.h"

namespace ff {

// Every change is atomic: inside the database's explicit transaction it runs as a nested level
// that is undone alone when it fails (the explicit transaction stays usable); outside one it runs
// in an implicit transaction committed, and so on disk, before this returns.
template <typename Change>
void TffServerEngine::RunChange(TffSrDatabase& db, Change&& change) {
  if (db.transaction) {
    Transaction& tx = *db.transaction->tx;
    buffers_.StartNested(tx);
    try {
      change(tx);
    } catch (...) {
      buffers_.Rollback(tx);
      throw;
    }
    buffers_.Commit(tx);
    return;
  }
  std::unique_ptr<Transaction> tx = StartBufferTransaction(db);
  try {
    change(*tx);
  } catch (...) {
    if (!tx->Ended()) buffers_.Rollback(*tx);
    throw;
  }
  buffers_.Commit(*tx);
}

}  // namespace ff
