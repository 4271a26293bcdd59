// The Words table seen through a dataset of the database engine: what a words link needs of it.
#pragma once

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"
#include "wordindex/TrbWordsDataSet.h"

namespace rb {

// Forwards the words link's calls to a table and, for transactions, a database. It owns neither,
// so both must outlive it. Records are written in the table's own steps: Insert or Edit, then the
// Set methods, then Post to keep the values or Cancel to drop them. Nothing here checks that
// order.
class FFWordsDataSet : public TrbWordsDataSet {
 public:
  explicit FFWordsDataSet(ff::TffTable& table) : table_(table) {}

  ff::TffTable& Table() const { return table_; }
  // The database whose transactions the link starts and commits (only with Transactions > 0).
  void SetDatabase(ff::TffDatabase* database) { database_ = database; }

  bool Active() override { return table_.Active(); }
  void Open() override { table_.Open(); }
  void Close() override { table_.Close(); }
  void SetExclusive(bool exclusive) override { table_.SetExclusive(exclusive); }
  void DeleteTable() override { table_.DeleteTable(); }
  void CreateTable(const std::vector<WordsFieldDef>& fields) override;
  void AddIndex(const WordsIndexDef& index) override;
  // Active is asked first, so a closed table gives false without a field lookup.
  bool HasField(std::string_view name) override { return table_.Active() && table_.FindField(name) != nullptr; }
  int FieldSize(std::string_view name) override { return table_.FieldByName(name).Size(); }
  void SetIndexName(std::string_view name) override { table_.SetIndexName(std::string(name)); }
  // Nothing is undone here when work fails in between: the caller must match each DisableControls
  // with an EnableControls, on its error paths too.
  void DisableControls() override { table_.DisableControls(); }
  void EnableControls() override { table_.EnableControls(); }
  // Throws when no database has been set, as does Commit, so SetDatabase has to come before
  // either.
  void StartTransaction() override { Database().StartTransaction(); }
  void Commit() override { Database().Commit(); }

  // An empty segment finds the word in whichever segment the table comes to.
  bool Locate(std::string_view word, std::optional<int> segment) override;
  // Lands on a near record even when no word matches, so the caller must compare the word it finds
  // there. Longer input is cut to the field's size first.
  void FindNearest(std::string_view word) override;
  void First() override { table_.First(); }
  void Next() override { table_.Next(); }
  void Prior() override { table_.Prior(); }
  bool Eof() override { return table_.Eof(); }
  bool Bof() override { return table_.Bof(); }

  void Insert() override { table_.Insert(); }
  void Edit() override { table_.Edit(); }
  void Post() override { table_.Post(); }
  void Delete() override { table_.Delete(); }
  void Cancel() override { table_.Cancel(); }

  bool IsNull(std::string_view field) override { return table_.FieldByName(field).IsNull(); }
  std::string GetString(std::string_view field) override { return table_.FieldByName(field).AsString(); }
  int32_t GetInteger(std::string_view field) override { return table_.FieldByName(field).AsInteger(); }
  std::vector<uint8_t> GetBytes(std::string_view field) override;
  std::vector<uint8_t> GetBlob(std::string_view field) override;
  void SetString(std::string_view field, std::string_view value) override;
  void SetInteger(std::string_view field, int32_t value) override { table_.FieldByName(field).SetAsInteger(value); }
  void SetBytes(std::string_view field, const std::vector<uint8_t>& value) override;
  void SetBlob(std::string_view field, const std::vector<uint8_t>& value) override;

 private:
  // Turns the pointer into a reference or throws, so its callers need no null check of their own.
  ff::TffDatabase& Database();

  ff::TffTable& table_;
  // Null until SetDatabase; only the transaction methods use it, so a link without transactions
  // can leave it unset.
  ff::TffDatabase* database_ = nullptr;
};

}  // namespace rb
