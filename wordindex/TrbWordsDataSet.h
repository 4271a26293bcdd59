// What the words link needs of the Words table. A table of the database engine provides it
// through a thin adapter; tests use an in-memory table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

enum class WordsFieldType { wfString, wfSmallInt, wfInteger, wfBytes, wfBlob };

struct WordsFieldDef {
  std::string name;
  WordsFieldType type;
  int size;
  bool required;
  bool operator==(const WordsFieldDef&) const = default;
};

struct WordsIndexDef {
  std::string name;
  std::string fields;  // field names joined by ";"
  bool unique;
  bool operator==(const WordsIndexDef&) const = default;
};

class TrbWordsDataSet {
 public:
  virtual ~TrbWordsDataSet() = default;

  virtual bool Active() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void SetExclusive(bool exclusive) = 0;
  // Drops the table; may fail when it does not exist.
  virtual void DeleteTable() = 0;
  // Clears the field and index definitions, defines these fields and creates the table.
  virtual void CreateTable(const std::vector<WordsFieldDef>& fields) = 0;
  virtual void AddIndex(const WordsIndexDef& index) = 0;
  virtual bool HasField(std::string_view name) = 0;
  // The defined size of a field of the open table.
  virtual int FieldSize(std::string_view name) = 0;
  // Orders the rows by the named index ("" for none).
  virtual void SetIndexName(std::string_view name) = 0;
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;

  // Positions on the row with this rbWord (and rbSegment when given); false when there is none.
  virtual bool Locate(std::string_view word, std::optional<int> segment) = 0;
  // In word order, positions on the first row whose rbWord is at or after word.
  virtual void FindNearest(std::string_view word) = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual void Prior() = 0;
  virtual bool Eof() = 0;
  virtual bool Bof() = 0;

  virtual void Insert() = 0;
  virtual void Edit() = 0;
  virtual void Post() = 0;
  // Gives up a pending insert or edit; nothing when there is none.
  virtual void Cancel() = 0;
  virtual void Delete() = 0;

  virtual bool IsNull(std::string_view field) = 0;
  virtual std::string GetString(std::string_view field) = 0;
  virtual int32_t GetInteger(std::string_view field) = 0;
  virtual std::vector<uint8_t> GetBytes(std::string_view field) = 0;
  virtual std::vector<uint8_t> GetBlob(std::string_view field) = 0;
  virtual void SetString(std::string_view field, std::string_view value) = 0;
  virtual void SetInteger(std::string_view field, int32_t value) = 0;
  virtual void SetBytes(std::string_view field, const std::vector<uint8_t>& value) = 0;
  virtual void SetBlob(std::string_view field, const std::vector<uint8_t>& value) = 0;
};

}  // namespace rb
