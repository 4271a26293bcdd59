// The characters that separate words, set from a delimiter text.
//
// In the text "^" followed by a code 65..95 stands for the control character of that code minus
// 64, "^^" for "^"; "<<<" makes every code 0..31 a delimiter and ">>>" every code 128..255. An
// empty text stands for the default delimiters.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <string_view>

namespace rb {

class WordDelimiters {
 public:
  WordDelimiters();

  // Sets the delimiters from a text in the encoded form.
  void SetText(std::string_view encoded);
  // The delimiters in the encoded form (40 characters ending in "^M^J^I" for the default). The
  // "<<<" and ">>>" ranges are written back so that a reader of the text cuts words alike.
  std::string Text() const;

  bool IsDelimiter(unsigned char c) const { return set_[c]; }
  const std::bitset<256>& Set() const { return set_; }
  // The same set as one flag a character, which word cutting tests fastest.
  const std::array<bool, 256>& Flags() const { return flags_; }
  // The set without the given characters (a search keeps its wildcards inside words).
  std::bitset<256> SetWithout(std::string_view chars) const;

  // Hands every run of non-delimiters of text to take, cut to its first maxRun characters. set
  // answers set[c] for a character code c: a bitset or the flags.
  template <typename DelimiterSet, typename Take>
  static void CutWords(std::string_view text, const DelimiterSet& set, size_t maxRun, Take&& take) {
    size_t i = 0;
    const size_t length = text.size();
    while (i < length) {
      while (i < length && set[static_cast<unsigned char>(text[i])]) ++i;
      const size_t start = i;
      while (i < length && !set[static_cast<unsigned char>(text[i])]) ++i;
      if (i > start) take(text.substr(start, std::min(i - start, maxRun)));
    }
  }

  static std::string Decode(std::string_view encoded);
  static std::string Encode(std::string_view decoded);
  static const std::string& DefaultText();

 private:
  std::string decoded_;
  bool controls_ = false;
  bool highCodes_ = false;
  std::bitset<256> set_;
  std::array<bool, 256> flags_{};
};

}  // namespace rb
