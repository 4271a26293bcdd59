/*
 * Checks the exact text of an error listing: numbered source lines, a starred marker line under
 * each line that has errors, and a closing count. Errors are added in whatever order they come,
 * and rendering the source text groups them under their lines.
 */
#include <gtest/gtest.h>

#include "engine/sql/SqlErrorListing.h"

namespace ff::sql {
namespace {

TEST(SqlErrorListingTest, SeveralErrorsAreMarkedUnderTheirLinesAndCountedInThePlural) {
  SqlErrorListing listing;
  // Errors on one line keep the order they were added, so column 8 comes before column 3.
  listing.Add(1, 8, "\"FROM\" expected");
  listing.Add(3, 1, "EOF expected");
  listing.Add(1, 3, "ident expected");
  EXPECT_EQ(listing.Render("SELECT x\nFROM T\r\nfoo"),
            "    1  SELECT x\r\n"
            "*****         ^ \"FROM\" expected\r\n"
            "*****    ^ ident expected\r\n"
            "    2  FROM T\r\n"
            "    3  foo\r\n"
            "*****  ^ EOF expected\r\n"
            "    3 errors");
}

TEST(SqlErrorListingTest, LineNumbersStayRightAlignedPastNine) {
  std::string source;
  for (int i = 0; i < 12; ++i) source += "x\n";
  SqlErrorListing listing;
  listing.Add(12, 2, "EOF expected");
  std::string text = listing.Render(source);
  EXPECT_NE(text.find("\r\n   12  x\r\n*****   ^ EOF expected\r\n    1 error"), std::string::npos) << text;
  // The final \n leaves an empty thirteenth line, which has no error and is dropped.
  EXPECT_EQ(text.find("   13  "), std::string::npos) << "the empty line after the last break is not listed";
}

TEST(SqlErrorListingTest, MarkerKeepsTheLinesTabsSoItStaysUnderTheError) {
  SqlErrorListing listing;
  // Column 4 is the b: both tabs are copied and the a becomes a space.
  listing.Add(1, 4, "EOF expected");
  EXPECT_EQ(listing.Render("\ta\tb"), "    1  \ta\tb\r\n*****  \t \t^ EOF expected\r\n    1 error");
}

TEST(SqlErrorListingTest, SplitsAtEveryKindOfLineBreak) {
  auto lines = SplitSourceLines("a\r\nb\rc\nd");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "d");
}

}  // namespace
}  // namespace ff::sql
