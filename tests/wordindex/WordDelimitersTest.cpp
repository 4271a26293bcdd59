/*
 * Checks the set of characters that separate words, its text form and the cutting of text into
 * words. SetText decodes a text into the set and Text encodes it again in a normalised form, so a
 * round trip keeps the set though not always the spelling. CutWords takes a set as an argument,
 * which lets a search keep wildcards inside words without changing the delimiters themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wordindex/WordDelimiters.h"

namespace {

TEST(WordDelimiters, DefaultTextEncodesTo40Characters) {
  rb::WordDelimiters delimiters;
  const std::string text = delimiters.Text();
  // The caret is doubled and CR, LF and tab are written as ^M, ^J and ^I, so these 40 characters
  // stand for 36 delimiters.
  EXPECT_EQ(text, " ,.;:?![]{}()<>/+-*=\\|_&#%$@^^~`\"'^M^J^I");
  EXPECT_EQ(text.size(), 40u);
  for (unsigned char c : std::string(" ,.'\r\n\t-")) EXPECT_TRUE(delimiters.IsDelimiter(c)) << int(c);
  for (unsigned char c : std::string("A9\xE9\x80\xFF")) EXPECT_FALSE(delimiters.IsDelimiter(c)) << int(c);
  EXPECT_FALSE(delimiters.IsDelimiter(0));
}

TEST(WordDelimiters, CaretEncodingAndRangeMarkers) {
  struct Case {
    const char* text;
    std::string members;
    std::string nonMembers;
    const char* readBack;
  };
  // A caret before a lower-case letter or at the end stands for itself and reads back doubled. The
  // marker <<< covers 1 to 31 and >>> covers 128 to 255; both read back at the end of the text.
  const Case cases[] = {
      {"^M^J", "\r\n", std::string("MJ^", 3), "^M^J"},
      {"^^x", "^x", "", "^^x"},
      {"^a^", "^a", "\x01", "^^a^^"},
      {"-<<<", std::string("-\x01\x1F", 3), " \x80", "-<<<"},
      {">>>/", "/\x80\xFF", std::string("\x7F\x01", 2), "/>>>"},
  };
  for (const Case& c : cases) {
    rb::WordDelimiters delimiters;
    delimiters.SetText(c.text);
    for (unsigned char m : c.members) EXPECT_TRUE(delimiters.IsDelimiter(m)) << c.text << " " << int(m);
    for (unsigned char m : c.nonMembers) EXPECT_FALSE(delimiters.IsDelimiter(m)) << c.text << " " << int(m);
    EXPECT_EQ(delimiters.Text(), c.readBack) << c.text;
  }
}

TEST(WordDelimiters, ReadBackTextGivesTheSameSet) {
  rb::WordDelimiters original;
  // ^[ is character 27, already inside the <<< range, so the sets are compared and not the texts.
  original.SetText("<<<;^[>>>");
  rb::WordDelimiters copy;
  copy.SetText(original.Text());
  EXPECT_EQ(copy.Set(), original.Set());
}

TEST(WordDelimiters, CutWordsTakesRunsBetweenDelimitersCutToTheLongest) {
  const rb::WordDelimiters delimiters;
  std::vector<std::string> words;
  const std::string longRun(45, 'x');
  // The run of 45 is cut to 40 and its last 5 characters are dropped, not returned as another
  // word. Neighbouring delimiters yield no empty words.
  rb::WordDelimiters::CutWords("  red,,blue* " + longRun + " b?t", delimiters.Set(), 40,
                               [&](std::string_view word) { words.emplace_back(word); });
  EXPECT_EQ(words, (std::vector<std::string>{"red", "blue", std::string(40, 'x'), "b", "t"}));

  words.clear();
  rb::WordDelimiters::CutWords("bl*e b?t", delimiters.SetWithout("*?"), 40,
                               [&](std::string_view word) { words.emplace_back(word); });
  EXPECT_EQ(words, (std::vector<std::string>{"bl*e", "b?t"})) << "wildcards stay inside words";
  EXPECT_TRUE(delimiters.IsDelimiter('*')) << "the engine's own set is left alone";
}

}  // namespace
