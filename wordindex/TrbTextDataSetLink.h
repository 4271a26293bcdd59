// A text link over a table: rows in the order of the index on IndexFieldName, whose value is
// each row's location, and the indexed fields FieldNames cut into words.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wordindex/TrbTextDataSet.h"
#include "wordindex/TrbTextLink.h"

namespace rb {

class TrbTextDataSetLink : public TrbTextLink {
 public:
  using ProcessFieldEvent =
      std::function<void(TrbTextDataSetLink& sender, TrbEngine& engine, const std::string& field)>;
  using IndexEvent = std::function<int(TrbTextDataSetLink& sender)>;
  using NotifyEvent = std::function<void(TrbTextDataSetLink& sender)>;

  TrbTextDataSetLink();

  TrbTextDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TrbTextDataSet* dataSet);

  const std::vector<std::string>& FieldNames() const { return fieldNames_; }
  // Names an open table does not have are dropped (also when the link opens).
  void SetFieldNames(std::vector<std::string> names);
  const std::string& IndexFieldName() const { return indexFieldName_; }
  // A name an open table does not have becomes empty.
  void SetIndexFieldName(const std::string& name);
  const std::vector<std::string>& SubFieldNames() const { return subFieldNames_; }
  void SetSubFieldNames(std::vector<std::string> names) { subFieldNames_ = std::move(names); }

  ProcessFieldEvent OnProcessField;
  IndexEvent OnMinIndex;
  IndexEvent OnMaxIndex;
  NotifyEvent AfterProcess;

  int ProcessedCount() const { return processed_; }

  // Kinds 0 database name, 1 table name, 2 index name, 3 index field names, 4 first field of
  // the current index, 5 "D" or "A"; any other kind raises 30480.
  std::string GetDataSetInfo(int kind);
  void SetDataSetInfo(int kind, const std::string& text);
  virtual void ProcessField(TrbEngine& engine, const std::string& field);
  // Forgets MinIndex and MaxIndex.
  void ResetRange();

  int GetLocation() override;
  int GetMaxIndex() override;
  int GetMinIndex() override;
  bool Eof() override;
  bool GotoLocation(int location) override;
  void GotoNearestLocation(int location) override;
  void CheckLocation(int location, bool inserting) override;
  void Close() override;
  void Highest() override;
  void Lowest() override;
  void Next() override;
  void Open() override;
  void PlaceBookmark() override;
  void Process(TrbEngine& engine) override;
  void RestoreBookmark() override;

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;
  void ReadStream(TrbEngine& engine, PropertiesReader& reader) override;
  void WriteStream(TrbEngine& engine, PropertiesWriter& writer) override;
  void Reset() override;

 private:
  TrbTextDataSet& Table();
  void ComputeRange();
  void UseKeyIndex();
  void RestoreIndex(const std::string& name, const std::string& fields);
  bool Descending();
  void DropMissingFields();

  TrbTextDataSet* dataSet_ = nullptr;
  std::vector<std::string> fieldNames_;
  std::string indexFieldName_;
  std::vector<std::string> subFieldNames_;
  int minIndex_ = kUnknownIndex;
  int maxIndex_ = kUnknownIndex;
  int bookmarkDepth_ = 0;
  std::string bookmark_;
  std::string savedIndexName_;
  std::string savedIndexFields_;
  int processed_ = 0;
};

}  // namespace rb
