// The tagged value stream kept in the Properties row of the Words table.
//
// Invariants (a file format):
//  1. Tags: 0 end of list, 1 start of list, 2 int8, 3 int16, 4 int32, 6 short string (1-byte
//     length), 8 false, 9 true, 12 long string (4-byte length), 20 UTF-8 string (4-byte length).
//  2. Integers are little-endian and written in the smallest form that holds them.
//  3. A string whose UTF-8 form differs from its bytes is written as UTF-8; otherwise as a short
//     string below 256 bytes and a long string from 256 bytes on.
//  4. The reader accepts any integer form where an integer is expected and any string form where
//     a string is; anything else, or a value running past the end, raises 30495.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

namespace tag {
constexpr uint8_t kEndOfList = 0;
constexpr uint8_t kList = 1;
constexpr uint8_t kInt8 = 2;
constexpr uint8_t kInt16 = 3;
constexpr uint8_t kInt32 = 4;
constexpr uint8_t kString = 6;
constexpr uint8_t kFalse = 8;
constexpr uint8_t kTrue = 9;
constexpr uint8_t kLongString = 12;
constexpr uint8_t kUtf8String = 20;
}  // namespace tag

class PropertiesWriter {
 public:
  void WriteInteger(int32_t value);
  // Windows-1252 bytes.
  void WriteString(std::string_view text);
  void WriteBoolean(bool value);
  void WriteListBegin() { bytes_.push_back(tag::kList); }
  void WriteListEnd() { bytes_.push_back(tag::kEndOfList); }
  void WriteStringList(const std::vector<std::string>& list);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void PutLength32(size_t length);
  std::vector<uint8_t> bytes_;
};

class PropertiesReader {
 public:
  explicit PropertiesReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int32_t ReadInteger();
  // Windows-1252 bytes (a UTF-8 string is converted back).
  std::string ReadString();
  bool ReadBoolean();
  void ReadListBegin();
  // True when the next value ends the current list; then it is consumed.
  bool EndOfList();
  std::vector<std::string> ReadStringList();
  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  uint8_t NextByte();
  uint32_t ReadRaw(int bytes);
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace rb
