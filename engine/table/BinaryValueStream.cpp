/*
 * Writes values as tagged bytes into a growing string and reads them back through a position that
 * only moves forward. Values must be read in the order and with the types they were written in,
 * because a read whose tag does not match raises. The reader holds only a view, so the bytes must
 * outlive it.
 */
#include "engine/table/BinaryValueStream.h"

#include <cstring>

namespace ff {

void BinaryValueWriter::WriteInteger(int32_t value) {
  // The ranges are tried from the narrowest: -1 becomes the bytes 2, 0xFF, while 200 is above 127
  // and becomes 3, 0xC8, 0x00.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    bytes_ += static_cast<char>(BinaryValueReader::kTagInt8);
    bytes_ += static_cast<char>(static_cast<int8_t>(value));
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    bytes_ += static_cast<char>(BinaryValueReader::kTagInt16);
    uint16_t v = static_cast<uint16_t>(value);
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>(v >> 8);
  } else {
    bytes_ += static_cast<char>(BinaryValueReader::kTagInt32);
    uint32_t v = static_cast<uint32_t>(value);
    // Shifting puts the low byte first whatever the machine's own byte order is.
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
}

void BinaryValueWriter::WriteBoolean(bool value) {
  bytes_ += static_cast<char>(value ? BinaryValueReader::kTagTrue : BinaryValueReader::kTagFalse);
}

void BinaryValueWriter::WriteString(std::string_view value) {
  if (value.size() > 255) value = value.substr(0, 255);
  bytes_ += static_cast<char>(BinaryValueReader::kTagString);
  bytes_ += static_cast<char>(value.size());
  bytes_.append(value);
}

void BinaryValueWriter::WriteRaw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }

uint8_t BinaryValueReader::Byte() {
  if (position_ >= bytes_.size()) throw StreamFormatError("unexpected end of stream");
  return static_cast<uint8_t>(bytes_[position_++]);
}

uint8_t BinaryValueReader::PeekTag() const {
  if (position_ >= bytes_.size()) throw StreamFormatError("unexpected end of stream");
  return static_cast<uint8_t>(bytes_[position_]);
}

int32_t BinaryValueReader::ReadInteger() {
  switch (Byte()) {
    case kTagInt8:
      // The signed cast restores the sign: 0xFF comes back as -1, not 255.
      return static_cast<int8_t>(Byte());
    case kTagInt16: {
      uint16_t low = Byte();
      uint16_t high = Byte();
      // The bytes 0x38, 0xFF combine to 0xFF38, which the signed cast turns into -200.
      return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    }
    case kTagInt32: {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
      return static_cast<int32_t>(v);
    }
    default:
      throw StreamFormatError("integer expected");
  }
}

bool BinaryValueReader::ReadBoolean() {
  switch (Byte()) {
    case kTagTrue:
      return true;
    case kTagFalse:
      return false;
    default:
      throw StreamFormatError("boolean expected");
  }
}

std::string BinaryValueReader::ReadString() {
  // The tag is consumed even when it is the wrong one; PeekTag lets a caller look first.
  if (Byte() != kTagString) throw StreamFormatError("string expected");
  size_t length = Byte();
  if (length > bytes_.size() - position_) throw StreamFormatError("string runs past the end");
  std::string value(bytes_.substr(position_, length));
  position_ += length;
  return value;
}

void BinaryValueReader::ReadRaw(void* out, size_t size) {
  // position_ never passes the end, so the subtraction cannot wrap, whereas position_ + size could
  // for a huge size.
  if (size > bytes_.size() - position_) throw StreamFormatError("raw bytes run past the end");
  std::memcpy(out, bytes_.data() + position_, size);
  position_ += size;
}

}  // namespace ff
