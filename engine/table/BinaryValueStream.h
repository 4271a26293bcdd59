// The tagged binary value encoding the stored data dictionary is written in.
//
// Every value is a tag byte and its data: integers tag 2 (1 byte), 3 (2 bytes) or 4 (4 bytes),
// little-endian and the shortest that holds the value; booleans tag 9 (true) or 8 (false);
// strings tag 6, a length byte and the characters. Raw bytes carry no tag. The reader checks
// every read against the end of its input and raises StreamFormatError on anything unexpected.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ff {

struct StreamFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BinaryValueWriter {
 public:
  void WriteInteger(int32_t value);
  void WriteBoolean(bool value);
  // Strings longer than 255 bytes are cut to 255: the length is one byte.
  void WriteString(std::string_view value);
  void WriteRaw(const void* data, size_t size);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class BinaryValueReader {
 public:
  static constexpr uint8_t kTagInt8 = 2;
  static constexpr uint8_t kTagInt16 = 3;
  static constexpr uint8_t kTagInt32 = 4;
  static constexpr uint8_t kTagString = 6;
  static constexpr uint8_t kTagFalse = 8;
  static constexpr uint8_t kTagTrue = 9;

  explicit BinaryValueReader(std::string_view bytes) : bytes_(bytes) {}
  int32_t ReadInteger();
  bool ReadBoolean();
  std::string ReadString();
  void ReadRaw(void* out, size_t size);
  // The tag of the next value without consuming it; raises at the end of input.
  uint8_t PeekTag() const;
  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  uint8_t Byte();
  std::string_view bytes_;
  size_t position_ = 0;
};

}  // namespace ff
