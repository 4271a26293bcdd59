// How a word's stored record set is spread over the data fields of its Words row.
//
// Invariants (a file format):
//  1. The stored bytes are the compressed block without its use stamp; rbSize holds their length.
//  2. The first BytesFieldSize bytes go to rbBytes, padded with zeros to the field's size.
//  3. The next CharFieldSize × 3 / 4 bytes go to rbChar in the 4-for-3 text encoding: each group
//     of 3 bytes gives four 6-bit values written as code v + 32, the value 0 as code 96; a
//     trailing partial group is padded with zero bytes.
//  4. Whatever remains goes to rbBlob, whose length must equal that remainder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct StoredParts {
  std::vector<uint8_t> bytes;  // rbBytes, empty when the field is absent
  std::string chars;           // rbChar, empty when the field is absent
  std::vector<uint8_t> blob;   // rbBlob
};

StoredParts SplitStoredBytes(const uint8_t* stored, size_t length, int bytesFieldSize, int charFieldSize);

// Puts length stored bytes back together into out. Raises 30465 when the blob's length is not
// the remainder and 30482 when the bytes or character field holds too little.
void JoinStoredBytes(const StoredParts& parts, size_t length, int bytesFieldSize, int charFieldSize, uint8_t* out);

std::string Encode4For3(const uint8_t* data, size_t length);
// Decodes the first length bytes; false when the text is too short or holds a foreign character.
bool Decode4For3(std::string_view text, uint8_t* out, size_t length);

}  // namespace rb
