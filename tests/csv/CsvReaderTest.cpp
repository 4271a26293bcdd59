/*
 * Checks how CsvReader splits text into rows and cells, which line it reports for a row, and which
 * errors it throws for malformed quoting. ReadAll collects the rows and their lines from a string,
 * and the table of cases compares both; the faults are run on a reader directly, since they need
 * the exception.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "csv/CsvReader.h"

namespace csv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Holds two lists of equal length: lines[i] is the line on which rows[i] begins, counted from 1.
struct Read {
  Rows rows;
  std::vector<int64_t> lines;
};

Read ReadAll(const std::string& text, char delimiter = ',') {
  std::istringstream in(text);
  CsvReader reader(in, delimiter);
  Read read;
  std::vector<std::string> cells;
  while (reader.ReadRow(cells)) {
    read.rows.push_back(cells);
    // RowLine belongs to the row just read, so it is asked before the next ReadRow.
    read.lines.push_back(reader.RowLine());
  }
  return read;
}

struct Case {
  const char* what;
  std::string text;
  Rows rows;
  std::vector<int64_t> lines;
};

class CsvReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(CsvReaderCases, ReadsRowsAndTheLinesTheyBeginOn) {
  const Case& c = GetParam();
  const Read read = ReadAll(c.text);
  EXPECT_EQ(read.rows, c.rows) << c.what;
  EXPECT_EQ(read.lines, c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReaderCases,
    ::testing::Values(
        Case{"CR LF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Case{"LF line ends", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Case{"a lone CR ends a line", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        Case{"the last line needs no line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        Case{"quoted cells with the delimiter", "\"x,y\",z\n", {{"x,y", "z"}}, {1}},
        Case{"a doubled quote is one quote", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}, {1}},
        Case{"line breaks inside quotes stay, and later rows keep their lines",
             "\"one\r\ntwo\nthree\",x\r\nnext,y\n",
             {{"one\r\ntwo\nthree", "x"}, {"next", "y"}},
             {1, 4}},
        Case{"empty cells, quoted and not", ",\"\",\n", {{"", "", ""}}, {1}},
        Case{"a blank line is a row of one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        Case{"a byte order mark at the start is skipped",
             "\xEF\xBB\xBF"
             "ID,Name\n",
             {{"ID", "Name"}},
             {1}},
        Case{"a byte order mark later is data",
             "a\n\xEF\xBB\xBF"
             "b\n",
             {{"a"},
              {"\xEF\xBB\xBF"
               "b"}},
             {1, 2}},
        Case{"a quote inside an unquoted cell is taken as it is", "5\" disk,x\n", {{"5\" disk", "x"}}, {1}},
        Case{"blanks around cells are data", " a , b \n", {{" a ", " b "}}, {1}},
        Case{"a quoted last cell without a line break", "a,\"b\"", {{"a", "b"}}, {1}},
        Case{"UTF-8 passes as bytes", "Bücher,€\n", {{"Bücher", "€"}}, {1}},
        Case{"nothing at all has no rows", "", {}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

TEST(CsvReader, TabSeparatedValuesQuoteAsCommaSeparatedOnes) {
  const Read read = ReadAll("a\tb,c\t\"d\te\"\n", '\t');
  EXPECT_EQ(read.rows, (Rows{{"a", "b,c", "d\te"}}));
}

TEST(CsvReader, ACellLongerThanTheBufferComesWhole) {
  // The same long cell is read once unquoted and once quoted, so both ways of reading a cell meet
  // the length.
  const std::string big(200000, 'x');
  const Read read = ReadAll(big + ",\"" + big + "\"\n");
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0], (std::vector<std::string>{big, big}));
}

struct Fault {
  std::string text;
  int64_t line;
  std::string message;
};

TEST(CsvReader, MalformedQuotingIsAnErrorNamingTheLineTheCellBeganOn) {
  for (const Fault& fault : {
           Fault{"a\n\"never closed\nb,c\n", 2, "a quoted cell is never closed"},
           Fault{"a\nb,\"quoted\"tail\n", 2, "a quoted cell goes on after its closing quote"},
           Fault{"\"two\nlines\"x\n", 2, "a quoted cell goes on after its closing quote"},
       }) {
    std::istringstream in(fault.text);
    CsvReader reader(in);
    std::vector<std::string> cells;
    try {
      // Rows before the fault read normally, so the error may come from a later call than the
      // first.
      while (reader.ReadRow(cells)) {
      }
      ADD_FAILURE() << "no error for " << fault.text;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.Line(), fault.line) << fault.text;
      EXPECT_EQ(std::string(e.what()), fault.message) << fault.text;
    }
  }
}

}  // namespace
}  // namespace csv
