/*
 * Checks the rules for inventory names through two static functions: Problem gives no value for an
 * acceptable name and otherwise the complete message to show, and Trimmed gives the name without
 * its outer blanks. The cases go through a table, so a new rule needs one more row with its exact
 * text.
 */
#include <gtest/gtest.h>

#include "inventory/InventoryName.h"

namespace inventory {
namespace {

TEST(InventoryName, AcceptsLettersDigitsBlanksHyphensAndUnderscores) {
  for (const char* name : {"Coins", "Old coins 2003", "a-b_c", "  padded  ", "123456789012345678901234567890"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(InventoryName::Problem(name), std::nullopt);
  }
  EXPECT_EQ(InventoryName::Trimmed("  Old coins  "), "Old coins");
}

// Blanks are cut off before the other rules apply, so four blanks count as an empty name and "
// tEMPLATES " is still the reserved word, quoted as typed. Length has its limit between the 30
// digits accepted above and the 31 refused here. The lone byte \xff is not valid UTF-8 and is
// reported as the character U+00FF.
TEST(InventoryName, RefusesNamingTheFirstRefusedCharacter) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Old.Coins", "This is not a valid name.\nThe character \".\" is not allowed."},
      {"a/b", "This is not a valid name.\nThe character \"/\" is not allowed."},
      {"Caf\xc3\xa9", "This is not a valid name.\nThe character \"\xc3\xa9\" is not allowed."},
      {"bad\xff", "This is not a valid name.\nThe character \"\xc3\xbf\" is not allowed."},
      {"", "Please type a name for the Inventory."},
      {"    ", "Please type a name for the Inventory."},
      {"Templates", "The name \"Templates\" is kept for the folder of the Templates.\nPlease choose another name."},
      {" tEMPLATES ", "The name \"tEMPLATES\" is kept for the folder of the Templates.\nPlease choose another name."},
      {"1234567890123456789012345678901", "An Inventory name is at most 30 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InventoryName::Problem(c.name), c.message);
  }
}

}  // namespace
}  // namespace inventory
