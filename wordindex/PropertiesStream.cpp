/*
 * Writes values as a tag byte followed by their content, and reads them back in the same order.
 * The writer appends to a growing buffer and picks the tag from the value; the reader moves one
 * position forward, and its calls must follow the order of the writes, since the stream carries no
 * names. A mismatched tag or a cut-off value raises the same error throughout.
 */
#include "wordindex/PropertiesStream.h"

#include "platform/Win1252.h"
#include "wordindex/EScrivel.h"

namespace rb {

void PropertiesWriter::PutLength32(size_t length) {
  // Low byte first: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

void PropertiesWriter::WriteInteger(int32_t value) {
  // The int8 range is signed, so 200 does not fit and goes out as int16, bytes C8 00.
  if (value >= -128 && value <= 127) {
    bytes_.push_back(tag::kInt8);
    bytes_.push_back(static_cast<uint8_t>(value));
  } else if (value >= -32768 && value <= 32767) {
    bytes_.push_back(tag::kInt16);
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  } else {
    bytes_.push_back(tag::kInt32);
    PutLength32(static_cast<uint32_t>(value));
  }
}

void PropertiesWriter::WriteString(std::string_view text) {
  const std::string utf8 = platform::Win1252ToUtf8(text);
  // Plain ASCII is the same in both encodings and keeps the string forms below. An é is one byte
  // in Windows-1252 and two in UTF-8, so it comes here, and the length counts the UTF-8 bytes.
  if (utf8 != text) {
    bytes_.push_back(tag::kUtf8String);
    PutLength32(utf8.size());
    bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
    return;
  }
  // 255 is the largest length a single byte can hold.
  if (text.size() < 256) {
    bytes_.push_back(tag::kString);
    bytes_.push_back(static_cast<uint8_t>(text.size()));
  } else {
    bytes_.push_back(tag::kLongString);
    PutLength32(text.size());
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void PropertiesWriter::WriteBoolean(bool value) { bytes_.push_back(value ? tag::kTrue : tag::kFalse); }

void PropertiesWriter::WriteStringList(const std::vector<std::string>& list) {
  WriteListBegin();
  for (const std::string& item : list) WriteString(item);
  WriteListEnd();
}

uint8_t PropertiesReader::NextByte() {
  if (position_ >= bytes_.size()) RaiseScrivel(msg::kPropertiesNotFound);
  return bytes_[position_++];
}

uint32_t PropertiesReader::ReadRaw(int count) {
  uint32_t value = 0;
  // Each byte lands 8 bits above the one before, so 34 12 gives 0x1234.
  for (int i = 0; i < count; ++i) value |= uint32_t{NextByte()} << (8 * i);
  return value;
}

int32_t PropertiesReader::ReadInteger() {
  switch (NextByte()) {
    case tag::kInt8:
      // The cast to the narrow signed type restores the sign: FF reads as -1, not 255.
      return static_cast<int8_t>(ReadRaw(1));
    case tag::kInt16:
      return static_cast<int16_t>(ReadRaw(2));
    case tag::kInt32:
      return static_cast<int32_t>(ReadRaw(4));
    default:
      RaiseScrivel(msg::kPropertiesNotFound);
  }
}

std::string PropertiesReader::ReadString() {
  const uint8_t kind = NextByte();
  size_t length;
  if (kind == tag::kString)
    length = ReadRaw(1);
  else if (kind == tag::kLongString || kind == tag::kUtf8String)
    length = ReadRaw(4);
  else
    RaiseScrivel(msg::kPropertiesNotFound);
  // Checked before the string is allocated, and by subtraction: position_ never passes the end, so
  // this cannot wrap as adding a huge length to it could.
  if (length > bytes_.size() - position_) RaiseScrivel(msg::kPropertiesNotFound);
  std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
  position_ += length;
  if (kind != tag::kUtf8String) return text;
  auto converted = platform::Utf8ToWin1252(text);
  // Text that cannot be converted back counts as a damaged stream.
  if (!converted) RaiseScrivel(msg::kPropertiesNotFound);
  return *converted;
}

bool PropertiesReader::ReadBoolean() {
  const uint8_t kind = NextByte();
  if (kind != tag::kTrue && kind != tag::kFalse) RaiseScrivel(msg::kPropertiesNotFound);
  return kind == tag::kTrue;
}

void PropertiesReader::ReadListBegin() {
  if (NextByte() != tag::kList) RaiseScrivel(msg::kPropertiesNotFound);
}

bool PropertiesReader::EndOfList() {
  if (position_ >= bytes_.size()) RaiseScrivel(msg::kPropertiesNotFound);
  // Only looks at the tag, so that an item's own tag is still there for the read that follows. No
  // value uses the tag 0, so an item cannot be taken for the end.
  if (bytes_[position_] != tag::kEndOfList) return false;
  ++position_;
  return true;
}

std::vector<std::string> PropertiesReader::ReadStringList() {
  std::vector<std::string> list;
  ReadListBegin();
  while (!EndOfList()) list.push_back(ReadString());
  return list;
}

}  // namespace rb
