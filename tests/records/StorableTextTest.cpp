/*
 * Checks the conversion of typed text into the Windows-1252 bytes a field stores. A result is
 * either accepted with its bytes or refused with a sentence for the person that names the field,
 * the cause and the remedy.
 */
#include <gtest/gtest.h>

#include "records/StorableText.h"

namespace records {
namespace {

TEST(StorableText, KeepsWhatTheCodePageHoldsAndRefusesTheRest) {
  struct Case {
    const char* text;  // UTF-8
    int capacity;
    // The euro row splits its literal after \x80 because a hex escape swallows every hex digit
    // that follows, and the 5 is one. The emoji takes two UTF-16 units in a QString but must be
    // reported as the single code point U+1F600.
    const char* bytes;  // expected Windows-1252 bytes, or null when refused
    const char* refusal;
  } cases[] = {
      {"Blue jug", 30, "Blue jug", ""},
      {"caf\u00e9 \u20ac5", 30,
       "caf\xe9 \x80"
       "5",
       ""},
      {"", 0, "", ""},
      {"abc", 3, "abc", ""},
      {"abcd", 3, nullptr, "Name holds 4 characters; it can keep at most 3. Shorten it and save again."},
      // Characters count, not the bytes of their UTF-8 form.
      {"\u00e9\u00e9\u00e9", 3, "\xe9\xe9\xe9", ""},
      {"long memo text of any length", kUnlimited, "long memo text of any length", ""},
      {"tick \u2713", 30, nullptr,
       "Name holds the character \"\u2713\" (U+2713), which an inventory cannot store. Remove it and save again."},
      {"emoji \U0001F600", kUnlimited, nullptr,
       "Name holds the character \"\U0001F600\" (U+1F600), which an inventory cannot store. Remove it and save again."},
  };
  for (const Case& c : cases) {
    const StorableText result = ToStorableText("Name", QString::fromUtf8(c.text), c.capacity);
    if (c.bytes != nullptr) {
      EXPECT_TRUE(result.Accepted()) << c.text << ": " << result.refusal;
      EXPECT_EQ(result.bytes, c.bytes) << c.text;
    } else {
      EXPECT_FALSE(result.Accepted()) << c.text;
      EXPECT_EQ(result.refusal, c.refusal) << c.text;
    }
  }
}

// The text is joined from pieces because a C string in the table above would end at the NUL. The
// expected message has nothing between its quotes, so the code U+0000 is what identifies the
// character.
TEST(StorableText, RefusesTheNulCharacterThatWouldEndAStoredString) {
  const StorableText result = ToStorableText("Notes", QString("a") + QChar(0) + "b", kUnlimited);
  EXPECT_FALSE(result.Accepted());
  EXPECT_EQ(result.refusal,
            "Notes holds the character \"\" (U+0000), which an inventory cannot store. Remove it and save again.");
}

}  // namespace
}  // namespace records
