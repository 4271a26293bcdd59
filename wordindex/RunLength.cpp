#include "wordindex/RunLength.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rb {

namespace {
constexpr size_t kMaxGroup = 127;
}

int RunLengthEncode(const uint8_t* source, size_t length, uint8_t* out) {
  if (length < 2) return -1;
  const size_t limit = length - 1;  // the coded string must stay below this
  size_t written = 0;
  size_t literalControl = 0;
  bool inLiteral = false;
  size_t i = 0;
  while (i < length) {
    if (i + 1 < length && source[i] == source[i + 1]) {
      const size_t longest = std::min(kMaxGroup, length - i);
      size_t run = 2;
      // Sparse record sets are mostly long runs of zero bytes: compare eight bytes at a time.
      uint64_t repeated;
      std::memset(&repeated, source[i], sizeof repeated);
      for (uint64_t chunk; run + 8 <= longest; run += 8) {
        std::memcpy(&chunk, source + i + run, sizeof chunk);
        if (chunk != repeated) break;
      }
      while (run < longest && source[i + run] == source[i]) ++run;
      if (written + 2 >= limit) return -1;
      out[written++] = static_cast<uint8_t>(0x80 + run);
      out[written++] = source[i];
      i += run;
      inLiteral = false;
    } else {
      if (!inLiteral || out[literalControl] == kMaxGroup) {
        if (written + 2 >= limit) return -1;
        literalControl = written;
        out[written++] = 0;
        inLiteral = true;
      } else if (written + 1 >= limit) {
        return -1;
      }
      ++out[literalControl];
      out[written++] = source[i++];
    }
  }
  return static_cast<int>(written);
}

long RunLengthDecode(const uint8_t* coded, size_t codedLength, uint8_t* target, size_t targetRoom) {
  size_t in = 0;
  size_t written = 0;
  while (in < codedLength) {
    const uint8_t control = coded[in++];
    const size_t k = control & 0x7F;
    if (k > targetRoom - written) return -1;
    if (control & 0x80) {
      if (in >= codedLength) return -1;
      std::memset(target + written, coded[in++], k);
    } else {
      if (k > codedLength - in) return -1;
      std::memcpy(target + written, coded + in, k);
      in += k;
    }
    written += k;
  }
  return static_cast<long>(written);
}

}  // namespace rb
