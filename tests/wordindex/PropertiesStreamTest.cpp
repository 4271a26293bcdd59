/*
 * Pins the byte form of the tagged property stream in both directions: what the writer produces is
 * compared with literal bytes, and the reader must get the value back. Broken streams must raise
 * EScrivel instead of yielding a value.
 */
#include <gtest/gtest.h>

#include "wordindex/EScrivel.h"
#include "wordindex/PropertiesStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PropertiesStream, IntegersTakeTheSmallestForm) {
  struct Case {
    int32_t value;
    Bytes bytes;
  };
  // Tags 2, 3 and 4 announce one, two or four signed bytes, lowest first: 2120 is 0x0848 and is
  // stored as 48 08. -128 still fits one byte, but 128 needs two.
  const Case cases[] = {
      {0, {2, 0}},
      {127, {2, 127}},
      {-128, {2, 0x80}},
      {128, {3, 128, 0}},
      {2120, {3, 0x48, 0x08}},
      {-32768, {3, 0, 0x80}},
      {32768, {4, 0, 0x80, 0, 0}},
      {2147483647, {4, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    rb::PropertiesWriter writer;
    writer.WriteInteger(c.value);
    EXPECT_EQ(writer.Bytes(), c.bytes) << c.value;
    rb::PropertiesReader reader(c.bytes);
    EXPECT_EQ(reader.ReadInteger(), c.value);
  }
}

TEST(PropertiesStream, StringsTakeShortLongOrUtf8Form) {
  struct Case {
    std::string text;
    Bytes head;  // tag and length
  };
  // The one-byte length ends at 255, so 256 moves to tag 12 with four length bytes. Text beyond
  // ASCII takes tag 20 and counts UTF-8 bytes: "Caf\xE9" has 4 characters but length 5.
  const Case cases[] = {
      {"ID", {6, 2}},
      {"", {6, 0}},
      {std::string(255, 'a'), {6, 255}},
      {std::string(256, 'a'), {12, 0, 1, 0, 0}},
      {"Caf\xE9", {20, 5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    rb::PropertiesWriter writer;
    writer.WriteString(c.text);
    const Bytes& bytes = writer.Bytes();
    ASSERT_GE(bytes.size(), c.head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.head.size())), c.head);
    rb::PropertiesReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), c.text);
    EXPECT_TRUE(reader.AtEnd());
  }
  rb::PropertiesWriter utf8;
  utf8.WriteString("\xE9");
  EXPECT_EQ(utf8.Bytes(), (Bytes{20, 2, 0, 0, 0, 0xC3, 0xA9}));
}

TEST(PropertiesStream, ReaderRefusesWrongTagsAndValuesPastTheEnd) {
  // In order: no data, a length past the end, a huge length, a cut-off integer, a wrong tag and an
  // invalid UTF-8 pair.
  const Bytes streams[] = {{}, {6, 5, 'a'}, {12, 0xFF, 0xFF, 0xFF, 0x7F}, {3, 1}, {7, 0}, {20, 2, 0, 0, 0, 0xC3, 0x28}};
  for (const Bytes& bytes : streams) {
    rb::PropertiesReader reader(bytes);
    try {
      if (!bytes.empty() && (bytes[0] == 3 || bytes[0] == 7))
        reader.ReadInteger();
      else
        reader.ReadString();
      ADD_FAILURE() << "accepted a broken value of " << bytes.size() << " bytes";
    } catch (const rb::EScrivel& e) {
      EXPECT_EQ(e.ErrorCode(), 30495);
    }
  }
}

TEST(PropertiesStream, ListsAndBooleans) {
  rb::PropertiesWriter writer;
  writer.WriteStringList({"Name", "Notes"});
  writer.WriteBoolean(true);
  writer.WriteBoolean(false);
  // A list is tag 1, its strings and a closing 0; true is 9 and false is 8.
  EXPECT_EQ(writer.Bytes(), (Bytes{1, 6, 4, 'N', 'a', 'm', 'e', 6, 5, 'N', 'o', 't', 'e', 's', 0, 9, 8}));
  rb::PropertiesReader reader(writer.Bytes());
  EXPECT_EQ(reader.ReadStringList(), (std::vector<std::string>{"Name", "Notes"}));
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_FALSE(reader.ReadBoolean());
  EXPECT_TRUE(reader.AtEnd());
  // The closing 0 is left out, so the reader runs into the end of the data.
  rb::PropertiesReader unterminated(Bytes{1, 6, 1, 'a'});
  EXPECT_THROW(unterminated.ReadStringList(), rb::EScrivel);
}

}  // namespace
