/*
 * Checks the exact text CsvWriter produces and that CsvReader gets the same cells back from it.
 * Comma-separated rows end in CR LF, tab-separated ones in LF.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "csv/CsvReader.h"
#include "csv/CsvWriter.h"

namespace csv {
namespace {

std::string Written(const std::vector<std::vector<std::string>>& rows, char delimiter = ',') {
  std::ostringstream out;
  CsvWriter writer(out, delimiter);
  for (const auto& row : rows) writer.WriteRow(row);
  // Must come before the text is taken from the stream.
  writer.Flush();
  return out.str();
}

TEST(CsvWriter, QuotesOnlyCellsThatNeedIt) {
  EXPECT_EQ(Written({{"ID", "Serial No"}, {"1", "a,b"}, {"2", "say \"hi\""}, {"3", "two\r\nlines"}, {"4", ""}}),
            "ID,Serial No\r\n1,\"a,b\"\r\n2,\"say \"\"hi\"\"\"\r\n3,\"two\r\nlines\"\r\n4,\r\n");
}

TEST(CsvWriter, TabSeparatedRowsQuoteTabsAndEndInLineFeeds) {
  EXPECT_EQ(Written({{"a,b", "c\td"}}, '\t'), "a,b\t\"c\td\"\n");
}

TEST(CsvWriter, WhatItWritesReadsBackAsItWas) {
  // Holds cells that quoting could damage, and rows at the edge: one empty cell must not vanish as
  // a blank line, nor become two.
  const std::vector<std::vector<std::string>> rows{
      {"\"", "\"\"", ",", "\n", "\r", "\r\n", " lead", "trail ", "", "é€"}, {""}, {"", ""}};
  for (char delimiter : {',', '\t'}) {
    std::istringstream in(Written(rows, delimiter));
    CsvReader reader(in, delimiter);
    std::vector<std::vector<std::string>> read;
    std::vector<std::string> cells;
    while (reader.ReadRow(cells)) read.push_back(cells);
    EXPECT_EQ(read, rows) << "delimiter " << int(delimiter);
  }
}

}  // namespace
}  // namespace csv
