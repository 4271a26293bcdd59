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
    buffers_.SafePoint(tx);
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

// Inside an explicit transaction a nested level would copy every block the change touches before
// it writes, which costs more than most changes themselves. A change whose refusals (key
// violations, deleted records, bad offsets) are all raised by check, before apply writes anything,
// needs no such level: apply runs straight in the transaction's own copies. Should apply fail all
// the same (a fault of the disk or the file), the transaction is marked corrupted and can then only
// be rolled back. Outside a transaction both steps run in an implicit one, as RunChange does.
template <typename Check, typename Apply>
void TffServerEngine::RunCheckedChange(TffSrDatabase& db, Check&& check, Apply&& apply) {
  if (!db.transaction) {
    RunChange(db, [&](Transaction& tx) {
      check(tx);
      apply(tx);
    });
    return;
  }
  Transaction& tx = *db.transaction->tx;
  check(static_cast<const Transaction&>(tx));
  try {
    apply(tx);
  } catch (...) {
    tx.MarkCorrupted();
    throw;
  }
  buffers_.SafePoint(tx);
}

}  // namespace ff
