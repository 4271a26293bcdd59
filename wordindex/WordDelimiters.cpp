/*
 * Turns a delimiter text into a set of character codes and back. SetText derives the bitset, the
 * flags and the two range switches from one text, and Text writes an equivalent text from the
 * decoded characters and the switches.
 */
#include "wordindex/WordDelimiters.h"

#include <algorithm>

namespace rb {

namespace {

constexpr unsigned char kDefaultCodes[] = {32, 44, 46, 59,  58, 63, 33, 91, 93, 123, 125, 40,  41, 60, 62, 47, 43, 45,
                                           42, 61, 92, 124, 95, 38, 35, 37, 36, 64,  94,  126, 96, 34, 39, 13, 10, 9};

bool RemoveMarker(std::string& text, std::string_view marker) {
  const size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  text.erase(at, marker.size());
  return true;
}

}  // namespace

const std::string& WordDelimiters::DefaultText() {
  static const std::string text(reinterpret_cast<const char*>(kDefaultCodes), sizeof kDefaultCodes);
  return text;
}

WordDelimiters::WordDelimiters() { SetText({}); }

std::string WordDelimiters::Decode(std::string_view encoded) {
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '^' && i + 1 < encoded.size()) {
      const unsigned char next = static_cast<unsigned char>(encoded[i + 1]);
      if (next == '^') {
        decoded += '^';
        ++i;
        continue;
      }
      // Code 77, the letter M, gives 13. A "^" at the end, or before a code outside this range,
      // falls through and stands for itself.
      if (next >= 65 && next <= 95) {
        decoded += static_cast<char>(next - 64);
        ++i;
        continue;
      }
    }
    decoded += c;
  }
  return decoded;
}

std::string WordDelimiters::Encode(std::string_view decoded) {
  std::string encoded;
  for (char ch : decoded) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '^') {
      encoded += "^^";
    } else if (c < 32) {
      encoded += '^';
      encoded += static_cast<char>(c + 64);
    } else {
      encoded += ch;
    }
  }
  return encoded;
}

void WordDelimiters::SetText(std::string_view encoded) {
  std::string text(encoded);
  // The markers go before decoding, or their characters would become delimiters themselves; just
  // the first occurrence of each is taken out.
  controls_ = RemoveMarker(text, "<<<");
  highCodes_ = RemoveMarker(text, ">>>");
  // The test is on the text as given: "<<<" alone leaves nothing to decode, yet does not bring in
  // the defaults.
  decoded_ = encoded.empty() ? DefaultText() : Decode(text);
  set_.reset();
  if (controls_)
    for (int c = 0; c < 32; ++c) set_.set(c);
  if (highCodes_)
    for (int c = 128; c < 256; ++c) set_.set(c);
  for (char c : decoded_) set_.set(static_cast<unsigned char>(c));
  // The flags repeat the bitset, so they are refilled whenever it is rebuilt.
  for (size_t c = 0; c < flags_.size(); ++c) flags_[c] = set_[c];
}

std::bitset<256> WordDelimiters::SetWithout(std::string_view chars) const {
  std::bitset<256> set = set_;
  for (char c : chars) set.reset(static_cast<unsigned char>(c));
  return set;
}

std::string WordDelimiters::Text() const {
  std::string text = Encode(decoded_);
  if (controls_) text += "<<<";
  if (highCodes_) text += ">>>";
  return text;
}

}  // namespace rb
