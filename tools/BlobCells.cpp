/*
 * Turns the BLOB field of a table record into a text cell, and a cell back into a stored BLOB. The
 * record itself holds only a 64-bit BLOB number: reading follows it into the table's BLOB store,
 * and writing creates a BLOB there and then puts its number in the record. Text BLOBs pass through
 * byte for byte, while others go through the base64 pair here, so that arbitrary bytes fit in a
 * line of text. Writing works inside the caller's transaction and refuses a bad cell before it
 * creates anything.
 */
#include "tools/BlobCells.h"

#include <algorithm>
#include <cstring>

#include "engine/table/BlobStore.h"

namespace tool {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The engine takes BLOB data in pieces of at most this many bytes.
constexpr uint32_t kPiece = 64000;

// strchr also finds the terminating zero of the alphabet, so a zero byte is turned away by name;
// otherwise it would count as the value 64.
int Sextet(char c) {
  const char* at = std::strchr(kAlphabet, c);
  return c != '\0' && at != nullptr ? int(at - kAlphabet) : -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The bytes fill a 24-bit group from the top, and missing ones stay zero. "M" alone gives
    // 0x4D0000, whose sextets 19 and 16 make "TQ", followed by "==".
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= uint8_t(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  while (!text.empty() && text.back() == '=' && text.size() % 4 != 1) text.remove_suffix(1);
  // One character left over carries 6 bits, too few for a byte. A text of nothing but "=" is
  // stripped down to one and is refused here too.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int value = Sextet(c);
    if (value < 0) return std::nullopt;
    // Old bits are not cleared but shifted out at the top; only the lowest "bits" of them still
    // count. For "TQ" the group is 19 * 64 + 16 = 1232, and 1232 >> 4 gives 77, "M".
    group = (group << 6) | uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((group >> bits) & 0xFF);
    }
  }
  return out;
}

bool IsTextBlob(ff::TffFieldType type) { return type == ff::fftBLOBMemo || type == ff::fftBLOBFmtMemo; }

std::string ReadBlobCell(ff::TableFile& table, int32_t field, const uint8_t* record) {
  const ff::TffDataDictionary& dictionary = table.Dictionary();
  if (dictionary.IsRecordFieldNull(field, record)) return {};
  // The record is a plain byte buffer, so the number is copied out rather than read through a cast
  // pointer, which could be misaligned.
  uint64_t number;
  std::memcpy(&number, record + dictionary.GetFieldOffset(field), sizeof number);
  if (number == 0) return {};
  std::string bytes(table.Blobs().Length(nullptr, number), '\0');
  if (!bytes.empty())
    table.Blobs().Read(nullptr, number, 0, uint32_t(bytes.size()), reinterpret_cast<uint8_t*>(bytes.data()));
  if (IsTextBlob(dictionary.GetFieldType(field))) return bytes;
  return std::string(kBase64Prefix) + Base64Encode(bytes);
}

std::string WriteBlobCell(ff::TableFile& table, ff::Transaction& tx, int32_t field, const std::string& cell,
                          uint8_t* record) {
  const ff::TffDataDictionary& dictionary = table.Dictionary();
  if (cell.empty()) {
    dictionary.SetRecordFieldNull(field, record, true);
    return {};
  }
  std::string bytes = cell;
  if (!IsTextBlob(dictionary.GetFieldType(field))) {
    if (std::string_view(cell).substr(0, kBase64Prefix.size()) != kBase64Prefix)
      return "not \"" + std::string(kBase64Prefix) + "\" followed by the bytes in base64";
    auto decoded = Base64Decode(std::string_view(cell).substr(kBase64Prefix.size()));
    if (!decoded) return "not valid base64 after \"" + std::string(kBase64Prefix) + "\"";
    bytes = std::move(*decoded);
  }
  if (bytes.size() > ff::blob::kMaxLength) return "longer than a BLOB can be";
  // A cell of just "base64:" still gets a BLOB, one of length zero, so it reads back as "base64:"
  // and stays distinct from a null field.
  uint64_t number = table.Blobs().Create(tx);
  for (uint32_t at = 0; at < bytes.size(); at += kPiece) {
    uint32_t size = std::min<uint32_t>(kPiece, uint32_t(bytes.size()) - at);
    table.Blobs().Write(tx, number, at, size, reinterpret_cast<const uint8_t*>(bytes.data()) + at);
  }
  dictionary.SetRecordField(field, record, reinterpret_cast<const uint8_t*>(&number));
  return {};
}

}  // namespace tool
