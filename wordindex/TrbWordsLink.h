// What an engine needs of the Words table: one row per word (and segment) holding the word's
// stored record set, plus the Properties row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/TrbBase.h"

namespace rb {

enum class TWordsOrder { woNone, woWord, woLike, woReverse };

class TrbWordsLink : public TrbBase {
 public:
  virtual bool GetActive() = 0;
  virtual std::string GetLike() = 0;
  virtual std::string GetReverse() = 0;
  virtual int GetSegment() = 0;
  virtual std::string GetWord() = 0;
  virtual int GetWordCount() = 0;
  virtual void SetLike(std::string_view like) = 0;
  virtual void SetSegmented(bool segmented) { segmented_ = segmented; }
  virtual void SetOrder(TWordsOrder order) = 0;
  virtual void SetSegment(int segment) = 0;
  virtual void SetWord(std::string_view word) = 0;
  virtual bool Eof() = 0;
  // Positions on the row of word (and segment, when segmented); false when there is none.
  virtual bool GotoWord(std::string_view word, int segment) = 0;
  virtual bool HasReverse() = 0;
  // The longest word a row holds (the rbWord field's size).
  virtual int MaxWordLen() = 0;
  virtual void Close() = 0;
  virtual void Delete() = 0;
  virtual void Edit() = 0;
  virtual void First() = 0;
  virtual void Insert() = 0;
  virtual void Next() = 0;
  virtual void Open() = 0;
  virtual void Post() = 0;
  // Gives up the pending insert or edit, so a failed write leaves no half-filled row behind.
  virtual void Cancel() = 0;
  // Positions on the first word at or after prefix, in word order.
  virtual void PrepareScan(std::string_view prefix) = 0;
  virtual void Prior() = 0;
  // Reads the current row's stored record set into buffer at offset 4 (a compressed block
  // without its use stamp); size is the buffer's room. Returns the block size.
  virtual int ReadData(uint8_t* buffer, size_t size) = 0;
  // The room ReadData needs for the current row's block.
  virtual size_t DataSize() = 0;
  // Reads the Properties row's stream (30495 when there is none).
  virtual std::vector<uint8_t> ReadProperties() = 0;
  virtual void ResetCounters() {}
  // Stores a compressed block in the current row: rbCount, rbSize and the data fields.
  virtual void SaveData(const uint8_t* block) = 0;
  virtual void SaveProperties(const std::vector<uint8_t>& stream) = 0;

  bool Segmented() const { return segmented_; }

 private:
  bool segmented_ = false;
};

}  // namespace rb
