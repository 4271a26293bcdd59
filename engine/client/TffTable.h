// TffBaseTable / TffTable: a dataset on one table, moving along one index.
#pragma once

#include <string>
#include <vector>

#include "engine/client/TffDataSet.h"

namespace ff {

enum TLocateOption : uint8_t { loCaseInsensitive = 1, loPartialKey = 2 };

class TffBaseTable : public TffDataSet {
 public:
  const std::string& TableName() const { return tableName_; }
  void SetTableName(const std::string& name);

  // The index the cursor moves along; empty is the sequential access index. Switching while open
  // stays on the current record, or goes to the start when there is none.
  const std::string& IndexName() const { return indexName_; }
  void btSetIndexName(const std::string& name);
  void SetIndexName(const std::string& name) { btSetIndexName(name); }
  // Chooses the index whose fields are these (";"-separated), in order.
  void SetIndexFieldNames(const std::string& fieldNames);

  // Key search: SetKey clears the key buffer and enters set-key state; field assignments then
  // fill the key (only fields of the current index: 54564); GotoKey finds the first record whose
  // leading KeyFieldCount fields equal it (false, cursor unchanged, when none does); GotoNearest
  // goes to the first at or after it (after it with KeyExclusive).
  void SetKey();
  void EditKey();
  bool GotoKey();
  void GotoNearest();
  int32_t KeyFieldCount() const { return keyFieldCount_; }
  void btSetKeyFieldCount(int32_t count) { keyFieldCount_ = count; }
  void SetKeyFieldCount(int32_t count) { btSetKeyFieldCount(count); }
  bool KeyExclusive() const { return keyExclusive_; }
  void SetKeyExclusive(bool exclusive) { keyExclusive_ = exclusive; }

  // Finds the first record whose fields equal the values (given as text); true when found.
  bool Locate(const std::string& fieldNames, const std::vector<std::string>& values, uint8_t options = 0);

  // Adds an index on the ";"-separated fields (options: ixUnique, ixDescending,
  // ixCaseInsensitive) and fills it from the records, waiting for the engine's worker; an open
  // dataset is reopened where it was.
  void AddIndex(const std::string& name, const std::string& fieldNames, uint8_t options);

  // Creates the table from FieldDefs and IndexDefs, replacing any table of that name.
  void CreateTable();
  // Removes every record by rebuilding the table with the same dictionary; stays open if it was.
  void EmptyTable();
  // Closes the dataset and deletes the table's file.
  void DeleteTable();

 protected:
  void InternalOpen() override;
  bool IsKeyField(int32_t fieldNo) const override;
  int32_t CurrentIndex() const { return indexID_; }

 private:
  void OpenCursor(bool readOnly);
  int32_t IndexFieldCount(int32_t index) const;
  bool IsLeadingFieldsOf(int32_t index, const std::vector<int32_t>& fields) const;
  std::vector<int32_t> ResolveFields(const std::string& fieldNames) const;
  bool LocateByScan(const std::vector<int32_t>& fields, const std::vector<std::string>& values, uint8_t options);
  std::vector<uint8_t> KeyRecordFor(const std::vector<int32_t>& fields, const std::vector<std::string>& values);
  void AfterKeyMove(bool found);

  std::string tableName_;
  std::string indexName_;
  int32_t indexID_ = 0;
  int32_t keyFieldCount_ = 0;
  bool keyExclusive_ = false;
  bool buildingLocateKey_ = false;  // a search key for any index is being filled
};

class TffTable : public TffBaseTable {};

}  // namespace ff
