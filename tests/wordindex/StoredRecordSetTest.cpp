/*
 * Checks how a stored record set is divided among a bytes field, a text field and a BLOB, and
 * joined again. The text field holds bytes in a coding of four characters for three bytes, which
 * is tested first on its own. Each split is joined back and compared with the source, and a BLOB
 * of unexpected length must raise an error.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "wordindex/EScrivel.h"
#include "wordindex/StoredRecordSet.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StoredRecordSet, FourForThreeText) {
  struct Case {
    Bytes data;
    std::string text;
  };
  // Each 6-bit value becomes the character 32 above it, with a backquote for zero. The single byte
  // 1 is padded to 01 00 00, whose values 0, 16, 0, 0 give a backquote, 0 and two backquotes.
  const Case cases[] = {
      {{0, 0, 0}, "````"}, {{'C', 'a', 't'}, "0V%T"}, {{0xFF, 0xFF, 0xFF}, "____"}, {{1}, "`0``"}, {{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rb::Encode4For3(c.data.data(), c.data.size()), c.text);
    // The text does not tell how many of its bytes are padding, so the caller supplies the length.
    Bytes back(c.data.size());
    EXPECT_TRUE(rb::Decode4For3(c.text, back.data(), back.size()));
    EXPECT_EQ(back, c.data);
  }
  Bytes out(3);
  EXPECT_FALSE(rb::Decode4For3("ab", out.data(), 3));
  // The literal is split because the hex escape would otherwise take in the letters b and c.
  EXPECT_FALSE(
      rb::Decode4For3("a\x7F"
                      "bc",
                      out.data(), 3));
}

TEST(StoredRecordSet, BytesAreSpreadOverTheDataFieldsAndJoinedBack) {
  Bytes stored(100);
  std::iota(stored.begin(), stored.end(), uint8_t{1});
  struct Case {
    const char* name;
    size_t length;
    int bytesField;
    int charField;
    size_t bytesPart;
    size_t charsPart;
    size_t blobPart;
  };
  // 32 characters carry 24 bytes, so 100 bytes leave 76 for the BLOB, or 52 when a 24-byte field
  // is filled as well. 20 bytes need seven groups, hence 28 characters.
  const Case cases[] = {
      {"all in the BLOB", 100, 0, 0, 0, 0, 100},
      {"bytes then BLOB", 100, 24, 0, 24, 0, 76},
      {"short set padded into the bytes field", 20, 24, 0, 24, 0, 0},
      {"text then BLOB", 100, 0, 32, 0, 32, 76},
      {"text holds a partial group", 20, 0, 32, 0, 28, 0},
      {"all three", 100, 24, 32, 24, 32, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rb::StoredParts parts = rb::SplitStoredBytes(stored.data(), c.length, c.bytesField, c.charField);
    EXPECT_EQ(parts.bytes.size(), c.bytesPart);
    EXPECT_EQ(parts.chars.size(), c.charsPart);
    EXPECT_EQ(parts.blob.size(), c.blobPart);
    Bytes back(c.length);
    rb::JoinStoredBytes(parts, c.length, c.bytesField, c.charField, back.data());
    EXPECT_EQ(back, Bytes(stored.begin(), stored.begin() + static_cast<long>(c.length)));
  }
}

TEST(StoredRecordSet, ABlobOfTheWrongLengthIsInconsistent) {
  Bytes stored(40, 7);
  rb::StoredParts parts = rb::SplitStoredBytes(stored.data(), stored.size(), 24, 0);
  // 40 bytes less the 24 in the bytes field leave a BLOB of 16; one more byte makes it 17.
  parts.blob.push_back(0);
  Bytes back(40);
  try {
    rb::JoinStoredBytes(parts, 40, 24, 0, back.data());
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), 30465);
    EXPECT_STREQ(e.what(), "Inconsistent Blob size");
  }
}

}  // namespace
