// Small helpers shared by the table tests: building records and tables on the test file system.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/FaultFileSystem.h"
#include "engine/table/BufferManager.h"
#include "engine/table/DataDictionary.h"
#include "engine/table/TableFile.h"

namespace ff::testing {

// Four bytes are read from value, so the field must be a 32-bit one.
inline void SetInt32(const TffDataDictionary& d, int32_t field, uint8_t* record, int32_t value) {
  d.SetRecordField(field, record, reinterpret_cast<const uint8_t*>(&value));
}

// Values that are too long are cut without an error, keeping the last byte zero as terminator: a
// field length of 31 takes up to 30 characters. The field length must be at least 1, or the
// subtraction wraps round.
inline void SetString(const TffDataDictionary& d, int32_t field, uint8_t* record, const std::string& value) {
  std::vector<uint8_t> bytes(size_t(d.GetFieldLength(field)), 0);
  std::memcpy(bytes.data(), value.data(), std::min(value.size(), bytes.size() - 1));
  d.SetRecordField(field, record, bytes.data());
}

inline int32_t GetInt32(const TffDataDictionary& d, int32_t field, const uint8_t* record) {
  int32_t value = 0;
  d.GetRecordField(field, record, reinterpret_cast<uint8_t*>(&value));
  return value;
}

// Reads the bytes in place and ignores whether the field is null. The field length bounds the
// search for a terminator.
inline std::string GetString(const TffDataDictionary& d, int32_t field, const uint8_t* record) {
  return std::string(
      reinterpret_cast<const char*>(record + d.GetFieldOffset(field)),
      strnlen(reinterpret_cast<const char*>(record + d.GetFieldOffset(field)), size_t(d.GetFieldLength(field))));
}

// A table on an in-memory file system with its buffer manager.
struct TestTable {
  FaultFileSystem files;
  BufferManager buffers;
  std::string path = "/db/T.FF2";
  // Declared last so that it is destroyed first, while the file system and buffer manager it was
  // opened with still exist.
  std::unique_ptr<TableFile> table;

  void Create(const TffDataDictionary& dictionary) {
    files.MakeFolder("/db");
    auto tx = buffers.StartTransaction(1);
    table = TableFile::Create(files, buffers, path, dictionary, *tx);
    buffers.Commit(*tx);
  }
  // Closes before opening, since a writable table is held exclusively. If Open throws, table stays
  // null. The buffer manager is kept.
  void Reopen() {
    table.reset();
    table = TableFile::Open(files, buffers, path);
  }
  std::vector<uint8_t> NewRecord() const {
    std::vector<uint8_t> record(size_t(table->Dictionary().GetRecordLength()));
    table->Dictionary().InitRecord(record.data());
    return record;
  }
  // One transaction per record; when AddRecord throws, the commit is skipped.
  uint64_t Add(const std::vector<uint8_t>& record) {
    auto tx = table->StartTransaction();
    uint64_t ref = table->AddRecord(*tx, record.data());
    buffers.Commit(*tx);
    return ref;
  }
  void Delete(uint64_t ref) {
    auto tx = table->StartTransaction();
    table->DeleteRecord(*tx, ref);
    buffers.Commit(*tx);
  }
  // Reference numbers in an index's order.
  std::vector<uint64_t> Walk(int32_t index, bool backwards = false, const Transaction* tx = nullptr) {
    std::vector<uint64_t> refs;
    IndexPosition position;
    bool more = backwards ? table->Last(tx, index, position) : table->First(tx, index, position);
    while (more) {
      refs.push_back(position.ref);
      more = backwards ? table->Prior(tx, index, position) : table->Next(tx, index, position);
    }
    return refs;
  }
};

}  // namespace ff::testing
