/*
 * Checks how a data dictionary sizes fields, records and keys, which definitions it refuses and
 * with what message, and how it survives being written to a stream and read back. Each test builds
 * its own dictionaries, so the tests can run in any order. Refusals are mostly compared by exact
 * text through ErrorOf, often followed by a count that shows the failed call added nothing. The
 * record tests work on raw byte buffers that InitRecord must prepare first. The stream tests write
 * a dictionary and load the bytes into a second one, whole, cut short or with one value changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/common/Exceptions.h"
#include "engine/table/BinaryValueStream.h"
#include "engine/table/DataDictionary.h"
#include "tests/support/EngineErrors.h"

namespace ff {
namespace {

using testsupport::ErrorOf;

// The base name is what the engine puts in the brackets of its messages, so tests that compare
// such text start from here.
TffDataDictionary Named(int32_t blockSize = 8192) {
  TffDataDictionary d(blockSize);
  d.SetBaseName("Items");
  return d;
}

// Index 0 is taken from the start, so the first index a caller adds gets number 1. The sequential
// index has no fields, which its field count of -1 marks, and its key is 8 bytes long.
TEST(DataDictionary, NewDictionaryHasFileZeroAndTheSequentialIndex) {
  TffDataDictionary d(8192);
  ASSERT_EQ(d.FileCount(), 1);
  EXPECT_EQ(d.File(0).description, "Data/DataDict File");
  EXPECT_EQ(d.File(0).extension, "FF2");
  EXPECT_EQ(d.File(0).blockSize, 8192);
  ASSERT_EQ(d.IndexCount(), 1);
  const auto& sequential = d.Index(0);
  EXPECT_EQ(sequential.name, "Sequential Access Index");
  EXPECT_EQ(sequential.fieldCount, -1);
  EXPECT_EQ(sequential.keyLength, 8);
  EXPECT_FALSE(sequential.allowDuplicates);
  EXPECT_TRUE(sequential.ascending);
}

TEST(DataDictionary, RefusesBlockSizesOtherThanThePowersOfTwoFrom4K) {
  // The refused sizes cover zero, a power of two that is too small, a number that is no power of
  // two, and a power of two that is too large. The accepted sizes go up to 65536, one step past
  // the largest the message lists.
  for (int32_t size : {0, 2048, 10000, 131072}) {
    EXPECT_EQ(ErrorOf([&] { TffDataDictionary d(size); }),
              "The block size must be 4KB, 8KB, 16KB or 32KB only [size used: " + std::to_string(size) + "]");
  }
  for (int32_t size : {4096, 8192, 16384, 32768, 65536}) EXPECT_NO_THROW(TffDataDictionary d(size));
}

// The first pair is what the caller passes to AddField; the want values are what the dictionary
// keeps, with the length in bytes.
struct ShapeCase {
  TffFieldType type;
  int32_t units, decimals;
  int32_t wantUnits, wantDecimals, wantLength;
};

TEST(DataDictionary, FieldTypesKeepUnitsAndLengthsByTheirRules) {
  // Integer types cap the units at the digits of their largest value: Word16 turns 9 into 5, while
  // Byte keeps 2 but turns -1 into 3. Strings add room for a length byte or terminator, so 31
  // units of ShortString take 32 bytes and 10 of WideString take (10 + 1) * 2 = 22. Dates, times
  // and BLOBs drop units and decimals altogether.
  const ShapeCase cases[] = {
      {fftBoolean, 5, 2, 0, 0, 1},      {fftChar, 9, 0, 1, 0, 1},           {fftWideChar, 9, 0, 1, 0, 2},
      {fftByte, -1, 0, 3, 0, 1},        {fftByte, 2, 0, 2, 0, 1},           {fftWord16, 9, 0, 5, 0, 2},
      {fftWord32, 11, 0, 10, 0, 4},     {fftInt8, 4, 0, 3, 0, 1},           {fftInt16, 3, 0, 3, 0, 2},
      {fftInt32, 0, 0, 0, 0, 4},        {fftAutoInc, 3, 0, 10, 0, 4},       {fftSingle, 7, 2, 7, 2, 4},
      {fftDouble, 15, 4, 15, 4, 8},     {fftExtended, 19, 2, 19, 2, 10},    {fftComp, 19, 0, 19, 0, 8},
      {fftCurrency, 20, 4, 20, 4, 8},   {fftStDate, 10, 2, 0, 0, 4},        {fftStTime, 10, 0, 0, 0, 4},
      {fftDateTime, 1, 1, 0, 0, 8},     {fftBLOBMemo, 4, 4, 0, 0, 8},       {fftBLOBGraphic, 0, 0, 0, 0, 8},
      {fftByteArray, 16, 3, 16, 0, 16}, {fftShortString, 31, 0, 31, 0, 32}, {fftShortAnsiStr, 10, 0, 10, 0, 11},
      {fftNullString, 5, 0, 5, 0, 6},   {fftNullAnsiStr, 30, 0, 30, 0, 31}, {fftWideString, 10, 0, 10, 0, 22},
  };
  for (const auto& c : cases) {
    TffDataDictionary d(8192);
    d.AddField("F", "", c.type, c.units, c.decimals, false);
    const auto& f = d.Field(0);
    EXPECT_EQ(f.units, c.wantUnits) << int(c.type);
    EXPECT_EQ(f.decimals, c.wantDecimals) << int(c.type);
    EXPECT_EQ(f.length, c.wantLength) << int(c.type);
  }
}

TEST(DataDictionary, RefusesReservedAndUnknownTypes) {
  for (int type : {26, 35, 44, 51, 255}) {
    TffDataDictionary d(8192);
    EXPECT_EQ(ErrorOf([&] { d.AddField("F", "", TffFieldType(type), 1, 0, false); }),
              "Unknown field type encountered in a case statement [" + std::to_string(type) + "]");
    // The type is refused before the field is stored, so a failed add leaves the dictionary as it
    // was.
    EXPECT_EQ(d.FieldCount(), 0);
  }
}

TEST(DataDictionary, SingleInt32RecordLayout) {
  TffDataDictionary d(8192);
  d.AddField("N", "", fftInt32, 0, 0, false);
  EXPECT_EQ(d.LogicalRecordLength(), 4);
  // Four data bytes and one null-flag byte would make 5, but a record this short is still given 9
  // bytes. The flags stay directly behind the data at offset 4.
  EXPECT_EQ(d.GetRecordLength(), 9);
  EXPECT_EQ(d.NullFlagsOffset(), 4);
}

TEST(DataDictionary, FieldsLieOneAfterAnotherWithNullBytesPerEightFields) {
  TffDataDictionary d(8192);
  // The even fields take 3 + 1 = 4 bytes and the odd ones 2, so the data ends at 5 * 4 + 4 * 2 =
  // 28. Nothing is padded for alignment, and nine fields need a second null-flag byte, giving 30.
  for (int i = 0; i < 9; ++i) d.AddField("F" + std::to_string(i), "", i % 2 ? fftInt16 : fftNullAnsiStr, 3, 0, false);
  int32_t offset = 0;
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(d.GetFieldOffset(i), offset);
    offset += d.GetFieldLength(i);
  }
  EXPECT_EQ(d.LogicalRecordLength(), offset);
  EXPECT_EQ(d.GetRecordLength(), offset + 2);
}

TEST(DataDictionary, DuplicateFieldNamesAreRefusedWithoutRegardToCase) {
  auto d = Named();
  d.AddField("NAME", "", fftInt32, 0, 0, false);
  // The message quotes the name as the refused call spelled it, not as the existing field has it.
  EXPECT_EQ(ErrorOf([&] { d.AddField("Name", "", fftInt32, 0, 0, false); }),
            "There is a duplicate field name in the dictionary [Items, field Name]");
  EXPECT_EQ(d.FieldCount(), 1);
  EXPECT_EQ(d.GetFieldFromName("name"), 0);
  EXPECT_EQ(d.GetFieldFromName("other"), -1);
}

TEST(DataDictionary, AutoIncIsNeverRequired) {
  TffDataDictionary d(8192);
  // The field asks to be required, but the dictionary drops the flag for this type; the Int32
  // beside it keeps it.
  d.AddField("ID", "", fftAutoInc, 0, 0, true);
  d.AddField("N", "", fftInt32, 0, 0, true);
  EXPECT_FALSE(d.Field(0).required);
  EXPECT_TRUE(d.Field(1).required);
}

TEST(DataDictionary, KeyLengthsCountFieldsAndNullFlagBytes) {
  TffDataDictionary d(8192);
  for (int i = 0; i < 9; ++i) d.AddField("F" + std::to_string(i), "", fftInt32, 0, 0, false);
  d.AddIndex("Two", "", 0, 2, {0, 1}, {}, true, true, false);
  d.AddIndex("Nine", "", 0, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, true, true, false);
  // A key is its fields plus one null-flag byte for every eight of them, rounded up: 2 * 4 + 1 =
  // 9, and 9 * 4 + 2 = 38. A bookmark adds 24 bytes to the key.
  EXPECT_EQ(d.GetIndexKeyLength(1), 9);
  EXPECT_EQ(d.GetIndexKeyLength(2), 38);
  EXPECT_EQ(d.GetBookmarkSize(2), 38 + 24);
  EXPECT_EQ(d.GetIndexFromName("nine"), 2);
}

TEST(DataDictionary, AddIndexRefusals) {
  auto d = Named();
  d.AddField("A", "", fftInt32, 0, 0, false);
  d.AddIndex("ByA", "", 0, 1, {0}, {}, true, true, false);
  struct Case {
    std::string name;
    int32_t file, count;
    std::vector<int32_t> fields;
    std::string text;
  } cases[] = {
      {"BYA", 0, 1, {0}, "There is a duplicate index name in the dictionary [Items, index BYA]"},
      {"X", 1, 1, {0}, "File number does not exist in dictionary [Items, file 1]"},
      {"X", -1, 1, {0}, "File number does not exist in dictionary [Items, file -1]"},
      {"X", 0, 1, {1}, "Composite index refers to field number that does not exist [Items, field 1]"},
      {"X", 0, 1, {-1}, "Composite index refers to field number that does not exist [Items, field -1]"},
      {"X", 0, 0, {}, "There must be at least one field in a composite index [Items]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { d.AddIndex(c.name, "", c.file, c.count, c.fields, {}, true, true, false); }), c.text);
    // Two are the sequential index and ByA, so no refused call left a partly added index behind.
    EXPECT_EQ(d.IndexCount(), 2);
  }
}

TEST(DataDictionary, CheckValidRefusals) {
  auto empty = Named();
  EXPECT_EQ(ErrorOf([&] { empty.CheckValid(); }),
            "Dictionary has no field definitions, it cannot be used until at least one is defined [Items]");
  auto large = Named(4096);
  // A record may take the block size less 36 bytes, here 4060, null flags included. A field of
  // 4060 bytes needs 4061 with its flag byte and is refused; the 4059 below just fits.
  large.AddField("Big", "", fftByteArray, 4096 - 36, 0, false);  // one null-flag byte more than fits
  EXPECT_EQ(ErrorOf([&] { large.CheckValid(); }),
            "The sum of the field lengths in the dictionary is greater than the maximum record length [Items]");
  auto fits = Named(4096);
  fits.AddField("Big", "", fftByteArray, 4096 - 36 - 1, 0, false);
  EXPECT_NO_THROW(fits.CheckValid());
  auto many = Named();
  many.AddField("A", "", fftInt32, 0, 0, false);
  // The sequential index counts towards the limit of 256, so only 255 can be added. AddIndex
  // itself refuses the next one, without waiting for CheckValid.
  for (int i = 1; i < 256; ++i) many.AddIndex("I" + std::to_string(i), "", 0, 1, {0}, {}, true, true, false);
  EXPECT_EQ(ErrorOf([&] { many.AddIndex("One more", "", 0, 1, {0}, {}, true, true, false); }),
            "The maximum number of indexes have already been added [Items]");
}

TEST(DataDictionary, BuiltDictionaryRefusesChanges) {
  auto d = Named();
  d.AddField("A", "", fftInt32, 0, 0, false);
  d.SetReadOnly(true);
  EXPECT_EQ(ErrorOf([&] { d.AddField("B", "", fftInt32, 0, 0, false); }),
            "Once a table has been built, cannot modify its dictionary [Items]");
}

TEST(DataDictionary, NumbersOutOfRangeAreRefused) {
  auto d = Named();
  EXPECT_EQ(ErrorOf([&] { d.GetFieldType(0); }),
            "Field, index or file number does not exist in the dictionary [Items, item 0]");
  // With only the sequential index present, 1 is the first number out of range. Fields and indexes
  // share one message that gives just the number.
  EXPECT_EQ(ErrorOf([&] { d.Index(1); }),
            "Field, index or file number does not exist in the dictionary [Items, item 1]");
}

TEST(DataDictionary, InsertAndRemoveFieldKeepIndexesPointingAtTheirFields) {
  auto d = Named();
  d.AddField("A", "", fftInt32, 0, 0, false);
  d.AddField("B", "", fftInt16, 0, 0, false);
  d.AddIndex("ByB", "", 0, 1, {1}, {}, true, true, false);
  // Inserting in front shifts A to 1 and B to 2, and the index has to follow B. The new string
  // takes 5 + 1 = 6 bytes, which is where A now starts.
  d.InsertField(0, "First", "", fftNullAnsiStr, 5, 0, false);
  EXPECT_EQ(d.Index(1).fields[0], 2);
  EXPECT_EQ(d.GetFieldOffset(1), 6);
  // A field that an index uses cannot be removed; the index would have to go first. Removing an
  // unused field in front moves the index's field number and the offsets back down.
  EXPECT_EQ(ErrorOf([&] { d.RemoveField(2); }),
            "Composite index refers to field number that does not exist [Items, field 2]");
  d.RemoveField(0);
  EXPECT_EQ(d.Index(1).fields[0], 1);
  EXPECT_EQ(d.GetFieldOffset(1), 4);
}

TEST(DataDictionary, RecordHelpersKeepNullFlagsAndValues) {
  TffDataDictionary d(8192);
  for (int i = 0; i < 9; ++i) d.AddField("F" + std::to_string(i), "", fftInt32, 0, 0, false);
  // The filler value proves that InitRecord writes the bytes itself and does not depend on a
  // zeroed buffer.
  std::vector<uint8_t> record(size_t(d.GetRecordLength()), 0xAA);
  d.InitRecord(record.data());
  // Nine Int32 fields take bytes 0 to 35, and the flags follow in 36 and 37. A set bit means null,
  // so a new record starts with every field null and its data zeroed.
  EXPECT_EQ(record[36], 0xFF);
  EXPECT_EQ(record[37], 0xFF);  // unused high bits set too
  for (int i = 0; i < 36; ++i) EXPECT_EQ(record[size_t(i)], 0);
  int32_t value = -7;
  d.SetRecordField(8, record.data(), reinterpret_cast<uint8_t*>(&value));
  EXPECT_FALSE(d.IsRecordFieldNull(8, record.data()));
  // Field 8 is the lowest bit of the second flag byte; clearing it turns 0xFF into 0xFE.
  EXPECT_EQ(record[37], 0xFE);
  int32_t back = 0;
  EXPECT_TRUE(d.GetRecordField(8, record.data(), reinterpret_cast<uint8_t*>(&back)));
  EXPECT_EQ(back, -7);
  d.SetRecordFieldNull(8, record.data(), true);
  EXPECT_TRUE(d.IsRecordFieldNull(8, record.data()));
  // Setting a field to null also zeroes its data, here bytes 32 to 35, so no old value stays in
  // the record.
  EXPECT_EQ(std::vector<uint8_t>(record.begin() + 32, record.begin() + 36), std::vector<uint8_t>(4, 0));
  EXPECT_FALSE(d.GetRecordField(8, record.data(), reinterpret_cast<uint8_t*>(&back)));
}

TEST(DataDictionary, ExtractKeyCopiesFieldsInIndexOrderWithKeyNullFlags) {
  TffDataDictionary d(8192);
  d.AddField("A", "", fftInt32, 0, 0, false);
  d.AddField("B", "", fftInt16, 0, 0, false);
  d.AddIndex("BA", "", 0, 2, {1, 0}, {}, true, true, false);
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  d.InitRecord(record.data());
  int16_t b = 0x0102;
  d.SetRecordField(1, record.data(), reinterpret_cast<uint8_t*>(&b));
  // The filler shows that the null field A is written as zeros and not skipped.
  std::vector<uint8_t> key(size_t(d.GetIndexKeyLength(1)), 0x55);
  d.ExtractKey(1, record.data(), key.data());
  // B comes first as 0x0102 in little-endian order, then four zero bytes for A, then the flags.
  // Flag bits go by position in the key, not by field number: bit 0 belongs to B and is clear,
  // although B is field 1 of the record.
  EXPECT_EQ(key, (std::vector<uint8_t>{0x02, 0x01, 0, 0, 0, 0, 0xFE}));
}

TEST(DataDictionary, DefaultValuesFillNewRecords) {
  TffDataDictionary d(8192);
  TffValidityCheck check;
  check.hasDefault = true;
  // Defaults are the raw bytes of the field. The explicit length is needed because the value
  // contains zero bytes, and a plain literal would end at the first of them.
  check.defaultValue = std::string("\x2A\0\0\0", 4);
  d.AddField("A", "", fftInt32, 0, 0, false, &check);
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  d.InitRecord(record.data());
  // Must come after InitRecord, which would set the field back to null.
  d.SetDefaultFieldValues(record.data());
  int32_t value = 0;
  ASSERT_TRUE(d.GetRecordField(0, record.data(), reinterpret_cast<uint8_t*>(&value)));
  EXPECT_EQ(value, 42);
}

// ---- stream form ----

TEST(DictionaryStream, WritesTheExactBytes) {
  TffDataDictionary d(8192);
  d.AddField("A", "", fftInt32, 10, 0, false);
  BinaryValueWriter out;
  d.WriteToStream(out);
  std::string expected;
  expected += "\x08";                      // not encrypted
  expected += std::string("\x02\x01", 2);  // one file
  // A string is written as tag 6, a length byte and the text; 0x12 is the 18 characters of the
  // description. The literal is split because a hex escape swallows any hex digits that follow,
  // and the D would become part of it.
  expected +=
      "\x06\x12"
      "Data/DataDict File";  // description
  expected +=
      "\x06\x03"
      "FF2";                                   // extension
  // Numbers carry a tag for their width: 2 for one byte, 3 for two bytes with the low byte first,
  // so 00 20 is 0x2000, or 8192.
  expected += std::string("\x03\x00\x20", 3);  // block size 8192
  expected += std::string("\x02\x00", 2);      // base file
  expected += std::string("\x02\x01", 2);      // one field
  expected += std::string(
      "\x06\x01"
      "A"
      "\x06\x00",
      5);                                                                   // name, description
  expected += std::string("\x02\x0A\x02\x00\x02\x00\x02\x04\x02\x08", 10);  // units, decimals, offset, length, type
  expected += "\x08\x08";                                                   // not required, no validity check
  // The sequential index is counted but its definition is not written, so the stream ends here.
  expected += std::string("\x02\x04\x02\x01", 4);                           // logical length 4, one index
  EXPECT_EQ(out.Bytes(), expected);
}

// Mixes what a plain dictionary lacks: a validity check with no maximum, descriptions, a helper
// name and an index that is unique, descending and case-insensitive.
TffDataDictionary RichDictionary() {
  TffDataDictionary d(4096);
  d.SetBaseName("Rich");
  TffValidityCheck check;
  check.hasMinimum = true;
  check.hasDefault = true;
  check.minimum = std::string("\x01\0", 2);
  check.defaultValue = std::string("\x05\0", 2);
  check.picture = "999";
  d.AddField("Qty", "How many", fftInt16, 4, 0, true, &check);
  d.AddField("Name", "", fftNullAnsiStr, 30, 0, false);
  d.AddField("Price", "", fftCurrency, 12, 2, false);
  d.AddField("Big", "", fftInt32, 70000, 0, false);
  d.AddIndex("ByName", "names", 0, 2, {1, 0}, {"", "Helper"}, false, false, true);
  d.AddIndex("ByPrice", "", 0, 1, {2}, {}, true, true, false);
  return d;
}

TEST(DictionaryStream, RoundTripKeepsEverything) {
  TffDataDictionary d = RichDictionary();
  BinaryValueWriter out;
  d.WriteToStream(out);
  TffDataDictionary back(4096);
  BinaryValueReader in(out.Bytes());
  back.ReadFromStream(in);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(back.FieldCount(), 4);
  ASSERT_EQ(back.IndexCount(), 3);
  const auto& qty = back.Field(0);
  EXPECT_EQ(qty.description, "How many");
  EXPECT_TRUE(qty.required);
  ASSERT_TRUE(qty.validity.has_value());
  EXPECT_EQ(qty.validity->minimum, std::string("\x01\0", 2));
  EXPECT_FALSE(qty.validity->hasMaximum);
  EXPECT_EQ(qty.validity->defaultValue, std::string("\x05\0", 2));
  EXPECT_EQ(qty.validity->picture, "999");
  EXPECT_EQ(back.Field(2).decimals, 2);
  const auto& byName = back.Index(1);
  EXPECT_EQ(byName.fields, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(byName.helpers, (std::vector<std::string>{"", "Helper"}));
  EXPECT_FALSE(byName.allowDuplicates);
  EXPECT_FALSE(byName.ascending);
  EXPECT_TRUE(byName.caseInsensitive);
  // Name takes 30 + 1 bytes, Qty 2 and the null flags 1.
  EXPECT_EQ(byName.keyLength, 31 + 2 + 1);
  EXPECT_EQ(back.Index(0).name, "Sequential Access Index");
  // Writing the copy again also catches any stored value the checks above do not compare one by
  // one.
  BinaryValueWriter again;
  back.WriteToStream(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(DictionaryStream, EveryTruncationIsACleanError) {
  TffDataDictionary d = RichDictionary();
  BinaryValueWriter out;
  d.WriteToStream(out);
  for (size_t length = 0; length < out.Bytes().size(); ++length) {
    TffDataDictionary back(4096);
    // The stream does not carry the base name, so it has to be set here for the message to show
    // it.
    back.SetBaseName("Rich");
    BinaryValueReader in(std::string_view(out.Bytes()).substr(0, length));
    EXPECT_EQ(ErrorOf([&] { back.ReadFromStream(in); }), "The stored data dictionary is corrupt [Rich]") << length;
    // A read that fails part way must not leave the fields it had already loaded.
    EXPECT_EQ(back.FieldCount(), 0);
  }
}

TEST(DictionaryStream, InconsistentValuesAreRefused) {
  TffDataDictionary d(8192);
  d.AddField("A", "", fftInt32, 10, 0, false);
  d.AddIndex("ByA", "", 0, 1, {0}, {}, true, true, false);
  BinaryValueWriter out;
  d.WriteToStream(out);
  std::string good = out.Bytes();
  // Each mutation changes one stored value: type, length, offset, index field and key length.
  size_t typeAt = good.find(std::string("\x02\x08\x08\x08", 4)) + 1;
  // The pattern is the length 4 followed by the type 8, each behind its tag byte; adding 1 steps
  // over the tag to the value.
  size_t lengthAt = good.find(std::string("\x02\x04\x02\x08", 4)) + 1;
  // The last two positions count from the end, where the definition of ByA lies, so they move if
  // the stored form of an index changes. The length of 5 contradicts the 4 bytes an Int32 takes.
  struct Mutation {
    size_t at;
    char value;
  } mutations[] = {{typeAt, 30}, {typeAt, 60}, {lengthAt, 5}, {good.size() - 8, 3}, {good.size() - 10, 9}};
  for (const auto& m : mutations) {
    std::string bad = good;
    bad[m.at] = m.value;
    TffDataDictionary back(8192);
    BinaryValueReader in(bad);
    EXPECT_THROW(back.ReadFromStream(in), EffException) << m.at;
  }
}

}  // namespace
}  // namespace ff
