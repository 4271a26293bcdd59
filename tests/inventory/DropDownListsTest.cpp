#include <gtest/gtest.h>

#include "inventory/DropDownLists.h"

namespace inventory {
namespace {

// Windows-1252 bytes: 0xE9 "é", 0xC9 "É", 0xDF "ß", 0xFF "ÿ", 0x9F "Ÿ".
TEST(ListEntryKey, TrimsBlanksAndControlsAndUpperCasesAsTheCodePageDoes) {
  const struct {
    const char* entry;
    const char* key;
  } cases[] = {
      {"red", "RED"},
      {"  Red  ", "RED"},
      {"\tRed\r\n", "RED"},
      {"Dark  Red", "DARK  RED"},
      {"\xE9t\xE9", "\xC9T\xC9"},
      {"\xFF", "\x9F"},
      {"stra\xDF"
       "e",
       "STRA\xDF"
       "E"},
      {"", ""},
      {" \t ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DropDownLists::EntryKey(c.entry), c.key) << c.entry;
}

}  // namespace
}  // namespace inventory
