/*
 * Checks FormatText(), which fills printf-like conversions from a list of mixed values, including
 * the cases where values and conversions don't match.
 */
#include <gtest/gtest.h>

#include "engine/common/TextFormat.h"

namespace ff {
namespace {

TEST(FormatText, FillsConversionsInOrder) {
  struct Case {
    std::string format;
    std::string expected;
  } cases[] = {
      {"[%s, block %d]", "[T, block 12]"}, {"$%x/%X", "$2a/2A"},   {"%5.4f and %5.4f", "2.1100 and 2.1200"},
      {"100%% done", "100% done"},         {"%s %s %s", "T 12 ?"},  // an integer prints for %s; a missing argument
                                                                    // prints "?"
  };
  // The values depend on the format, so they are chosen here. "100%% done" also gets "T" and 12,
  // and these surplus values are ignored.
  auto fill = [](const std::string& f) {
    if (f == "$%x/%X") return FormatText(f, {42, 42});
    if (f == "%5.4f and %5.4f") return FormatText(f, {2.11, 2.12});
    return FormatText(f, {"T", 12});
  };
  for (const auto& c : cases) EXPECT_EQ(fill(c.format), c.expected) << c.format;
}

TEST(FormatText, NegativeHexIsTheThirtyTwoBitPattern) { EXPECT_EQ(FormatText("%x", {-1}), "ffffffff"); }

TEST(FormatText, LongStringsAreNotCut) {
  std::string big(5000, 'a');
  // 5000 characters and the two angle brackets make 5002.
  EXPECT_EQ(FormatText("<%s>", {big}).size(), 5002u);
}

TEST(FormatText, ATrailingPercentIsKept) { EXPECT_EQ(FormatText("50%", {}), "50%"); }

}  // namespace
}  // namespace ff
