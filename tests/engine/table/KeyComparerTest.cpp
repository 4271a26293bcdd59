/*
 * Checks how index keys are ordered. The first half holds the string collation against ICU itself
 * and against a table of expected signs. The second half builds index keys by hand: Le, Raw, Str
 * and Short turn a value into its stored bytes, OneField adds the null flag and owns a dictionary
 * with an index over a single field, and its Compare reduces the comparer's result to a sign.
 */
#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/common/Exceptions.h"
#include "engine/table/KeyComparer.h"
#include "engine/table/StringCollator.h"

namespace ff {
namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Gives the reference answer: secondary strength leaves case out, tertiary lets it break ties.
// Each char becomes one UTF-16 unit by itself, so the input has to be ASCII.
int IcuCompare(const std::string& a, const std::string& b, bool caseInsensitive) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &status);
  ucol_setStrength(collator, caseInsensitive ? UCOL_SECONDARY : UCOL_TERTIARY);
  std::u16string wa(a.begin(), a.end()), wb(b.begin(), b.end());
  int r = ucol_strcoll(collator, reinterpret_cast<const UChar*>(wa.data()), int32_t(wa.size()),
                       reinterpret_cast<const UChar*>(wb.data()), int32_t(wb.size()));
  ucol_close(collator);
  return r;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(StringCollator, AsciiShortcutGivesTheCollationsOrderForEveryPrintablePair) {
  for (bool noCase : {false, true}) {
    for (int x = 0x20; x < 0x7F; ++x) {
      for (int y = 0x20; y < 0x7F; ++y) {
        std::string a(1, char(x)), b(1, char(y));
        // Compared without Sign, so CompareAnsi has to return exactly the -1, 0 or 1 that ICU
        // does.
        ASSERT_EQ(collation::CompareAnsi(Bytes(a), 1, Bytes(b), 1, noCase), IcuCompare(a, b, noCase))
            << a << " " << b << " nocase " << noCase;
      }
    }
  }
}

TEST(StringCollator, AsciiShortcutAgreesOnLongerStrings) {
  // Few distinct characters so that equal prefixes, case-only differences and prefixes abound.
  const std::string alphabet = "aAbB -1'Zz.";
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    std::string a, b;
    for (size_t n = random() % 6; n > 0; --n) a += alphabet[random() % alphabet.size()];
    for (size_t n = random() % 6; n > 0; --n) b += alphabet[random() % alphabet.size()];
    bool noCase = i % 2;
    ASSERT_EQ(collation::CompareAnsi(Bytes(a), a.size(), Bytes(b), b.size(), noCase), IcuCompare(a, b, noCase))
        << "'" << a << "' '" << b << "' nocase " << noCase;
  }
}

TEST(StringCollator, OrdersLikeADictionaryNotByBytes) {
  // Strings hold one byte per character, with 0xE9 as é. The literals with 0x01 are split because
  // the hex escape would otherwise take the B after it as another digit.
  struct Case {
    std::string a, b;
    bool noCase;
    int want;
  } cases[] = {
      {"apple", "Banana", false, -1},  // bytes would put 'B' first
      {"apple", "APPLE", false, -1},   // lower case first at equal letters
      {"apple", "APPLE", true, 0},
      {"\xE9t\xE9", "ete", false, 1},  // été after ete
      {"\xE9t\xE9", "f", false, -1},   // but before f
      {"\xC9T\xC9", "\xE9t\xE9", true, 0},
      {"abc", "abcd", false, -1},
      {"", "a", false, -1},
      // Characters the collation ignores still tell keys apart, unless case is ignored too.
      {"CAFE\xAD", "CAFE", false, 1},
      {"A\x01"
       "B",
       "AB", false, -1},
      {"A\x01"
       "B",
       "AB", true, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Sign(collation::CompareAnsi(Bytes(c.a), c.a.size(), Bytes(c.b), c.b.size(), c.noCase)), c.want)
        << c.a << " " << c.b;
}

// ---- key comparison by type ----

struct TypeCase {
  TffFieldType type;
  int32_t units;
  std::vector<uint8_t> smaller, larger;
};

// Lowest byte first: Le(0x1234, 2) gives 34 12 in hex.
std::vector<uint8_t> Le(uint64_t v, size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(v >> (8 * i));
  return out;
}
// Copies the value in the byte order of the host, which matches Le only on a little-endian one.
template <typename T>
std::vector<uint8_t> Raw(T v) {
  std::vector<uint8_t> out(sizeof v);
  std::memcpy(out.data(), &v, sizeof v);
  return out;
}
// Pads with zeros up to length, which must be at least the size of s. A field of 5 units takes 6
// here, leaving one for the ending zero.
std::vector<uint8_t> Str(const std::string& s, size_t length) {
  std::vector<uint8_t> out(length, 0);
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}
// The character count comes first, so length must be at least one more than the size of s:
// Short("ab", 6) gives 2, a, b and three zeros.
std::vector<uint8_t> Short(const std::string& s, size_t length) {
  std::vector<uint8_t> out(length, 0);
  out[0] = uint8_t(s.size());
  std::memcpy(out.data() + 1, s.data(), s.size());
  return out;
}

// One-field index over the given type; keys are the value plus the null-flag byte.
struct OneField {
  TffDataDictionary dictionary{8192};
  std::unique_ptr<KeyComparer> comparer;
  OneField(TffFieldType type, int32_t units, bool ascending = true, bool noCase = false) {
    dictionary.AddField("F", "", type, units, 0, false);
    // Number 0 is the sequential index, so the first one added is number 1. It must be there
    // before the comparer is built for it.
    dictionary.AddIndex("I", "", 0, 1, {0}, {}, true, ascending, noCase);
    comparer = std::make_unique<KeyComparer>(dictionary, 1);
  }
  std::vector<uint8_t> Key(const std::vector<uint8_t>& value) const {
    std::vector<uint8_t> key(value);
    key.push_back(0);  // not null
    return key;
  }
  std::vector<uint8_t> NullKey() const {
    std::vector<uint8_t> key(size_t(dictionary.GetIndexKeyLength(1)), 0);
    // The flag byte ends the key; the value bytes stay zero, so the flag alone marks the null.
    key.back() = 0xFF;
    return key;
  }
  int Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t partial = 0) const {
    // A field count of 0 sets no limit; partial is the number of characters to compare, again 0
    // for all.
    return Sign(comparer->Compare(a.data(), b.data(), 0, partial));
  }
};

TEST(KeyComparer, EachTypeOrdersByItsValue) {
  // Several pairs change order if signedness is mistaken: 0x80000000 as a signed auto-increment
  // would be below 9, and -300 read as an unsigned 16-bit value, 65236, would be above 2.
  const TypeCase cases[] = {
      {fftBoolean, 0, {0}, {1}},
      {fftChar, 1, {'A'}, {'a'}},
      {fftByte, 3, {1}, {200}},
      {fftInt8, 3, Raw<int8_t>(-1), Raw<int8_t>(1)},
      {fftWord16, 5, Le(2, 2), Le(0xFFFF, 2)},
      {fftInt16, 5, Raw<int16_t>(-300), Raw<int16_t>(2)},
      {fftWord32, 10, Le(1, 4), Le(0xFFFFFFFF, 4)},
      {fftInt32, 10, Raw<int32_t>(-5), Raw<int32_t>(3)},
      {fftAutoInc, 10, Le(9, 4), Le(0x80000000, 4)},
      {fftSingle, 0, Raw<float>(-1.5f), Raw<float>(0.25f)},
      {fftDouble, 0, Raw<double>(-1e9), Raw<double>(1e-9)},
      {fftComp, 0, Raw<int64_t>(-1), Raw<int64_t>(1)},
      {fftCurrency, 0, Raw<int64_t>(-10000), Raw<int64_t>(5)},
      {fftStDate, 0, Raw<int32_t>(-1), Raw<int32_t>(150000)},
      {fftStTime, 0, Raw<int32_t>(59), Raw<int32_t>(3600)},
      {fftDateTime, 0, Raw<double>(693594.5), Raw<double>(693595.0)},
      {fftExtended, 0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},  // -1 < 1
      {fftByteArray, 3, {1, 2, 3}, {1, 2, 4}},
      {fftShortString, 5, Short("ab", 6), Short("abc", 6)},
      {fftShortAnsiStr, 5, Short("apple", 6), Short("Beta", 6)},
      {fftNullString, 5, Str("B", 6), Str("a", 6)},   // bytes: 'B' before 'a'
      {fftNullAnsiStr, 5, Str("a", 6), Str("B", 6)},  // dictionary order
      {fftWideString, 3, {'a', 0, 0, 0, 0, 0, 0, 0}, {'B', 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    OneField ascending(c.type, c.units, true);
    OneField descending(c.type, c.units, false);
    // Key bytes don't depend on direction, so the same pair serves both indexes and only the sign
    // turns.
    auto small = ascending.Key(c.smaller), large = ascending.Key(c.larger);
    EXPECT_EQ(ascending.Compare(small, large), -1) << int(c.type);
    EXPECT_EQ(ascending.Compare(large, small), 1) << int(c.type);
    EXPECT_EQ(ascending.Compare(small, small), 0) << int(c.type);
    EXPECT_EQ(descending.Compare(small, large), 1) << int(c.type);
  }
}

TEST(KeyComparer, NullsAreEqualAndComeFirstAscendingLastDescending) {
  OneField ascending(fftInt32, 0, true), descending(fftInt32, 0, false);
  // INT32_MIN is the smallest value there is, and the null key holds zero bytes, so comparing
  // values alone would put the null after it.
  auto value = ascending.Key(Raw<int32_t>(INT32_MIN));
  auto null = ascending.NullKey();
  EXPECT_EQ(ascending.Compare(null, null), 0);
  EXPECT_EQ(ascending.Compare(null, value), -1);
  EXPECT_EQ(descending.Compare(null, value), 1);
  EXPECT_EQ(descending.Compare(value, null), -1);
}

TEST(KeyComparer, CaseInsensitiveIndexes) {
  OneField text(fftNullAnsiStr, 10, true, true);
  EXPECT_EQ(text.Compare(text.Key(Str("Apple", 11)), text.Key(Str("aPPLE", 11))), 0);
  OneField bytes(fftNullString, 10, true, true);
  EXPECT_EQ(bytes.Compare(bytes.Key(Str("Apple", 11)), bytes.Key(Str("aPPLE", 11))), 0);
  // By bytes B (66) comes before a (97); ignoring case puts a first.
  EXPECT_EQ(bytes.Compare(bytes.Key(Str("a", 11)), bytes.Key(Str("B", 11))), -1);
  OneField ch(fftChar, 1, true, true);
  EXPECT_EQ(ch.Compare(ch.Key({'q'}), ch.Key({'Q'})), 0);
}

TEST(KeyComparer, PartialKeysCompareTheFirstCharactersOnly) {
  struct Case {
    TffFieldType type;
    std::vector<uint8_t> search, stored;
  } cases[] = {
      {fftNullAnsiStr, Str("abc", 11), Str("abcxyz", 11)},
      {fftNullString, Str("abc", 11), Str("abcxyz", 11)},
      {fftShortAnsiStr, Short("abc", 11), Short("abcxyz", 11)},
      {fftWideString,
       {'a', 0, 'b', 0, 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {'a', 0, 'b', 0, 'c', 0, 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    OneField f(c.type, 10);
    // The first 3 characters are abc on both sides; without the limit the shorter search text
    // comes first.
    EXPECT_EQ(f.Compare(f.Key(c.search), f.Key(c.stored), 3), 0) << int(c.type);
    EXPECT_EQ(f.Compare(f.Key(c.search), f.Key(c.stored)), -1) << int(c.type);
  }
}

TEST(KeyComparer, FieldCountLimitsTheComparedFields) {
  TffDataDictionary d(8192);
  d.AddField("A", "", fftInt32, 0, 0, false);
  d.AddField("B", "", fftInt32, 0, 0, false);
  d.AddIndex("AB", "", 0, 2, {0, 1}, {}, true, true, false);
  KeyComparer comparer(d, 1);
  // Two little-endian integers and one flag byte shared by both fields: A is 1 in both keys and B
  // is 1 against 2, so only the second field tells them apart.
  std::vector<uint8_t> x = {1, 0, 0, 0, 1, 0, 0, 0, 0}, y = {1, 0, 0, 0, 2, 0, 0, 0, 0};
  EXPECT_EQ(Sign(comparer.Compare(x.data(), y.data())), -1);
  EXPECT_EQ(comparer.Compare(x.data(), y.data(), 1), 0);
}

TEST(KeyComparer, SequentialIndexComparesReferenceNumbers) {
  TffDataDictionary d(8192);
  KeyComparer comparer(d, 0);
  // The low halves alone, 0x20 against 0, would give the opposite order, so the whole 64 bits must
  // count.
  auto a = Le(0x1'0000'0020, 8), b = Le(0x2'0000'0000, 8);
  EXPECT_EQ(Sign(comparer.Compare(a.data(), b.data())), -1);
  EXPECT_EQ(Sign(comparer.Compare(b.data(), a.data())), 1);
}

TEST(KeyComparer, BlobFieldsCannotBeCompared) {
  // The index can be defined; it is the comparison that throws, even for a key against itself.
  OneField blob(fftBLOBMemo, 0);
  auto key = blob.Key(std::vector<uint8_t>(8, 0));
  try {
    blob.Compare(key, key);
    FAIL() << "compared BLOBs";
  } catch (const EffException& e) {
    EXPECT_STREQ(e.what(), "Cannot compare BLOB fields in a table");
  }
}

}  // namespace
}  // namespace ff
