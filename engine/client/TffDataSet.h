// TffDataSet: a dataset whose rows come from an engine cursor (tables and query results).
//
// Every dataset operation maps onto engine calls on the dataset's cursor: First is
// CursorSetToBegin then RecordGetNext, Edit re-reads the record with a write lock, Post inserts or
// modifies, Cancel releases the lock, Delete deletes (a record another cursor already deleted is
// not an error), Close releases locks and closes the cursor.
#pragma once

#include <string>

#include "engine/client/ClientRegistry.h"
#include "engine/client/DataSet.h"
#include "engine/common/ResultCodes.h"
#include "engine/server/EngineTypes.h"

namespace ff {

class TffBaseDatabase;
class TffBaseServerEngine;

class TffDataSet : public TDataSet, public TffDataSetLink {
 public:
  TffDataSet();
  ~TffDataSet() override;

  const std::string& DatabaseName() const override { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  const std::string& SessionName() const override { return sessionName_; }
  void SetSessionName(const std::string& name);
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t timeout) { timeout_ = timeout; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool Exclusive() const { return exclusive_; }
  void dsSetExclusive(bool exclusive);
  void SetExclusive(bool exclusive) { dsSetExclusive(exclusive); }

  // The time-out in force: this dataset's, else its database's chain.
  int32_t EffectiveTimeout() const;
  TffCursorID CursorID() const { return cursorID_; }

  void CloseForOwner() override { Close(); }
  void SetReadOnlyFromDatabase(bool readOnly) override { readOnly_ = readOnly; }

 protected:
  // The database this dataset works in, opened (owners first).
  TffBaseDatabase& OpenDatabase();
  TffBaseDatabase& Database() const;
  TffBaseServerEngine& Engine() const;
  void RequireClosed(TffResult code) const;

  bool InternalFirst() override;
  bool InternalLast() override;
  void InternalSetToEnd() override;
  bool InternalNext() override;
  bool InternalPrior() override;
  void InternalEdit() override;
  void InternalPost(bool inserting) override;
  void InternalCancel(bool inserting) override;
  void InternalDelete() override;
  void InternalClose() override;
  int64_t InternalRecordCount() override;
  std::string InternalGetBookmark() override;
  void InternalGotoBookmark(const std::string& bookmark) override;
  std::unique_ptr<TBlobStream> InternalCreateBlobStream(TField& field, TBlobStreamMode mode) override;

  // Re-reads the record under the cursor into the record buffer; false when it is on none.
  bool Resync();

  TffCursorID cursorID_ = 0;
  TffBaseDatabase* database_ = nullptr;

 private:
  std::string databaseName_;
  std::string sessionName_;
  int32_t timeout_ = kInheritTimeout;
  bool readOnly_ = false;
  bool exclusive_ = false;
};

}  // namespace ff
