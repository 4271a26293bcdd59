/*
 * Cuts a run of stored bytes into up to three parts, filled in a fixed order, and puts them back
 * together. Splitting and joining work out the same part sizes from the total length and the two
 * field sizes, so both must be given the same values. The character part passes through a text
 * encoding that turns three bytes into four printable characters.
 */
#include "wordindex/StoredRecordSet.h"

#include <algorithm>
#include <cstring>

#include "wordindex/EScrivel.h"

namespace rb {

namespace {

char SixBitChar(unsigned v) { return static_cast<char>(v == 0 ? 96 : v + 32); }

int SixBitValue(unsigned char c) {
  // Code 32 also reads as 0 by the subtraction below, although the encoder writes 96 for it.
  if (c == 96) return 0;
  if (c < 32 || c > 95) return -1;
  return c - 32;
}

// Four characters carry three bytes, so a field of 8 holds 6.
size_t CharBytes(int charFieldSize) { return charFieldSize > 0 ? static_cast<size_t>(charFieldSize) * 3 / 4 : 0; }

}  // namespace

std::string Encode4For3(const uint8_t* data, size_t length) {
  std::string text;
  // Rounds up to whole groups: 4 bytes take 8 characters.
  text.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    const unsigned b0 = data[i];
    const unsigned b1 = i + 1 < length ? data[i + 1] : 0;
    const unsigned b2 = i + 2 < length ? data[i + 2] : 0;
    // The bytes 77, 97, 110 split into 19, 22, 5, 46 and are written as 36%N.
    text += SixBitChar(b0 >> 2);
    text += SixBitChar(((b0 & 3) << 4) + (b1 >> 4));
    text += SixBitChar(((b1 & 15) << 2) + (b2 >> 6));
    text += SixBitChar(b2 & 63);
  }
  return text;
}

bool Decode4For3(std::string_view text, uint8_t* out, size_t length) {
  // Checked once here, so the group indexing below stays inside the text. Longer text is accepted
  // and its tail ignored.
  if (text.size() < (length + 2) / 3 * 4) return false;
  for (size_t group = 0; group * 3 < length; ++group) {
    int v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = SixBitValue(static_cast<unsigned char>(text[group * 4 + k]));
      if (v[k] < 0) return false;
    }
    const uint8_t bytes[3] = {static_cast<uint8_t>(v[0] << 2 | v[1] >> 4),
                              static_cast<uint8_t>((v[1] & 15) << 4 | v[2] >> 2),
                              static_cast<uint8_t>((v[2] & 3) << 6 | v[3])};
    // The last group may be partial; its padding bytes are not written, so out needs only length
    // bytes.
    for (size_t k = 0; k < 3 && group * 3 + k < length; ++k) out[group * 3 + k] = bytes[k];
  }
  return true;
}

StoredParts SplitStoredBytes(const uint8_t* stored, size_t length, int bytesFieldSize, int charFieldSize) {
  StoredParts parts;
  size_t at = 0;
  if (bytesFieldSize > 0) {
    // With field sizes of 8 and 8, 20 stored bytes split into 8 here, 6 as characters and 6 in the
    // blob; 5 stored bytes leave three zeros here and nothing for the others.
    parts.bytes.assign(static_cast<size_t>(bytesFieldSize), 0);
    const size_t n = std::min(length, static_cast<size_t>(bytesFieldSize));
    std::memcpy(parts.bytes.data(), stored, n);
    at += n;
  }
  if (charFieldSize > 0 && at < length) {
    const size_t n = std::min(length - at, CharBytes(charFieldSize));
    parts.chars = Encode4For3(stored + at, n);
    at += n;
  }
  parts.blob.assign(stored + at, stored + length);
  return parts;
}

void JoinStoredBytes(const StoredParts& parts, size_t length, int bytesFieldSize, int charFieldSize, uint8_t* out) {
  size_t at = 0;
  if (bytesFieldSize > 0) {
    const size_t n = std::min(length, static_cast<size_t>(bytesFieldSize));
    // The padding is not counted in length, so a field may hold more than n bytes but not fewer.
    if (parts.bytes.size() < n) RaiseScrivel(msg::kInvalidWordsDataSet);
    std::memcpy(out, parts.bytes.data(), n);
    at += n;
  }
  if (charFieldSize > 0 && at < length) {
    const size_t n = std::min(length - at, CharBytes(charFieldSize));
    if (!Decode4For3(parts.chars, out + at, n)) RaiseScrivel(msg::kInvalidWordsDataSet);
    at += n;
  }
  // The blob has no padding, so its size must match exactly; this also keeps the copy below within
  // length.
  if (parts.blob.size() != length - at) RaiseScrivel(msg::kInconsistentBlobSize);
  if (!parts.blob.empty()) std::memcpy(out + at, parts.blob.data(), parts.blob.size());
}

}  // namespace rb
