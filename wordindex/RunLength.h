// The run-length code of a compressed block's payload (method 5).
//
// A control byte 0x80 + k (k 2..127) is followed by one byte repeated k times; a control byte k
// (1..127) is followed by k literal bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rb {

// Codes source[0..length) into out. Gives up (returns -1) when length is below 2 or as soon as the
// coded string would reach length - 1 bytes, so out needs at most length - 2 bytes.
int RunLengthEncode(const uint8_t* source, size_t length, uint8_t* out);

// Codes, exactly as RunLengthEncode would, the length bytes from byte from of the bitmap whose
// set bits are bits[0..count), ascending and all within those bytes. The zero bytes between them
// are never made: a sparse record set's span is mostly zero.
int RunLengthEncodeBits(const int32_t* bits, int count, size_t from, size_t length, uint8_t* out);

// Decodes coded[0..codedLength) into target. Returns the number of bytes written, or -1 when a
// group would write past targetRoom or the coded string ends inside a group.
long RunLengthDecode(const uint8_t* coded, size_t codedLength, uint8_t* target, size_t targetRoom);

}  // namespace rb
