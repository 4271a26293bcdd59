// The records a report prints, one at a time by record ID: the record form's one record, the
// found set of a search, or (no source at all) every record of the Inventory table in ID order.
// A source is walked once from its first record; it never has to hold the whole set.
#pragma once

#include <cstdint>
#include <string>

namespace ff {
class TDataSet;
}

namespace reports {

class ReportRecordSource {
 public:
  virtual ~ReportRecordSource() = default;
  // Moves to the first record; false when there is none.
  virtual bool First() = 0;
  // Moves on; false past the last record.
  virtual bool Next() = 0;
  // The ID of the record the source is on.
  virtual int32_t RecordID() = 0;
  // How many records it holds, for the progress window.
  virtual int64_t Count() = 0;
};

// Any dataset whose rows carry the record ID: the one-record query, a field search's result, the
// Match table of a word search.
class DataSetRecordSource : public ReportRecordSource {
 public:
  explicit DataSetRecordSource(ff::TDataSet& rows, std::string idField = "ID")
      : rows_(rows), idField_(std::move(idField)) {}
  bool First() override;
  bool Next() override;
  int32_t RecordID() override;
  int64_t Count() override;

 private:
  ff::TDataSet& rows_;
  std::string idField_;
};

}  // namespace reports
