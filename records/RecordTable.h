// The Inventory table as record work uses it: opened along its "ID" index for one operation and
// closed again, a record found by its ID, and IDs handed out as the highest ID + 1. No Qt: the
// messages go to the given sink.
#pragma once

#include <cstdint>

namespace ff {
class TffTable;
}
namespace platform {
class UserMessages;
}

namespace records {

class RecordTable {
 public:
  static constexpr const char* kIdField = "ID";
  static constexpr const char* kIdIndex = "ID";

  RecordTable(ff::TffTable& table, platform::UserMessages& messages);

  ff::TffTable& Table() { return table_; }

  // Activates the table on its "ID" index; false after "Error, Cannot open Inventory table." when
  // the engine refuses.
  bool Open();
  void Close();

  // Goes to the record with this ID; false, and the cursor where it was, when there is none.
  bool Locate(int32_t id);
  // The ID of the current record.
  int32_t CurrentID();
  int64_t Count();

  // The highest ID + 1, or 1 in an empty table; opens and closes the table. When the table cannot
  // be opened: 1, after "Error Open Inventory table in GetNextRecordID.". When the highest ID
  // leaves no room: 0, which no record may have.
  int32_t GetNextRecordID();
  // Whether a record with this ID exists; opens and closes the table.
  bool RecordExists(int32_t id);

 private:
  ff::TffTable& table_;
  platform::UserMessages& messages_;
};

// Closes the table when the operation that opened it ends, however it ends.
class OpenRecordTable {
 public:
  explicit OpenRecordTable(RecordTable& records) : records_(records), open_(records.Open()) {}
  ~OpenRecordTable();
  OpenRecordTable(const OpenRecordTable&) = delete;
  OpenRecordTable& operator=(const OpenRecordTable&) = delete;
  explicit operator bool() const { return open_; }

 private:
  RecordTable& records_;
  bool open_;
};

}  // namespace records
