// Checks a table file from end to end and describes it for people.
//
// Verify() walks every block and proves the invariants listed in TableFile.h: each block has one
// use, the free-block and free-slot chains are whole and counted right, the data-block chain is
// doubly linked, every B-tree is ordered with consistent levels, key counts and fill, and every
// index holds exactly the table's records. The first inconsistency raises VerifyError with a
// precise message.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/table/TableFile.h"

namespace ff {

struct VerifyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TableVerifier {
 public:
  explicit TableVerifier(TableFile& table) : table_(table) {}

  void Verify();
  void PrintHeader(std::ostream& out);
  void PrintDictionary(std::ostream& out);
  void PrintBlockMap(std::ostream& out);
  // Every record in sequential order: its reference number and field values.
  void DumpRecords(std::ostream& out);
  void DumpBlock(std::ostream& out, uint32_t block);

 private:
  enum class Use : uint8_t { kNone, kHeader, kIndexHeader, kStream, kData, kFree, kIndexPage, kOther };
  [[noreturn]] void Fail(const std::string& text) const;
  // A value of the file header (4 or 8 bytes).
  uint64_t Header(size_t at, size_t size = 4);
  void Claim(uint32_t block, Use use, const char* what);
  void CheckFreeBlocks();
  void CheckDataBlocks();
  void CheckFreeSlots();
  // The auto-increment value is at least every value an auto-increment field holds.
  void CheckAutoInc();
  void CheckStream();
  void CheckIndex(int32_t index);
  // BLOB blocks, segments, the deleted chain, the BLOB count and the records' BLOB numbers.
  void CheckBlobs();
  uint32_t WalkPage(int32_t index, uint32_t block, uint32_t level, bool isRoot, uint64_t& entries, uint32_t& pages);
  void CheckEntry(int32_t index, const uint8_t* key, uint64_t ref);
  static const char* UseName(Use use);

  TableFile& table_;
  uint32_t used_ = 0;
  std::vector<Use> uses_;
  std::vector<uint8_t> liveSlots_;  // per slot of each data block: 1 when in use
  uint64_t liveCount_ = 0;
  // Walk state for order checks.
  std::vector<uint8_t> previousKey_;
  uint64_t previousRef_ = 0;
  bool havePrevious_ = false;
  std::vector<uint8_t> recordBuffer_;
  std::vector<uint8_t> keyBuffer_;
};

}  // namespace ff
