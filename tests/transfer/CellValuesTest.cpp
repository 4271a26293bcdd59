/*
 * Checks how one cell of a record file turns into a typed value, and what is said when it cannot.
 * Constant columns describe the elements, and tables of cases send cells through ParseCell with
 * them: one table expects a value, the other no value and an exact text in the caller's problem
 * string. Dates and times are compared with encoded date-times, and the last test covers
 * QuotedCell, which prepares a cell for showing in a message.
 */
#include <gtest/gtest.h>

#include "engine/client/FieldValue.h"
#include "inventory/ElementKind.h"
#include "transfer/CellValues.h"

namespace transfer {
namespace {

using Kind = CellValue::Kind;

// The last figure is the element's length. With 5 here, "abcde" fits and "abcdef" is refused.
const RecordColumn kText{inventory::ekText, "Serial No", "SerialNo", 5};
const RecordColumn kDropDown{inventory::ekDropDown, "Shelf", "Shelf", 3};
// A memo has length 0 and takes text of more than one line, longer than the one-line elements
// allow.
const RecordColumn kMemo{inventory::ekMemo, "Notes", "Notes", 0};
// For money the length counts the characters of the amount with its point and two decimals: 9
// gives a largest amount of 999999.99.
const RecordColumn kMoney{inventory::ekMoney, "Price", "Price", 9};
// Five characters leave two digits before the point, so 99.99 is accepted and 100.00 refused.
const RecordColumn kSmallMoney{inventory::ekMoney, "Fee", "Fee", 5};
const RecordColumn kQuantity{inventory::ekQuantity, "Count", "Count", 6};
// Twelve digits would pass the 32-bit range, so the largest quantity here is 2147483647 and not a
// row of twelve nines.
const RecordColumn kWideQuantity{inventory::ekQuantity, "Stock", "Stock", 12};
const RecordColumn kDate{inventory::ekDate, "Bought On", "BoughtOn", 0};
const RecordColumn kTime{inventory::ekTime, "At", "At", 0};

// One accepted cell and the whole value expected. Both text and number are compared, so the one
// that a kind does not use must stay empty or 0.
struct Accepted {
  const RecordColumn* column;
  std::string cell;
  Kind kind;
  std::string text;
  // Money is counted in whole cents, which keeps it exact: "12.5" and "12.50" both give 1250.
  int64_t number;
};

TEST(ParseCell, AcceptsWhatTheElementsEntryControlAccepts) {
  // The length is measured after the conversion to Windows-1252: the cell with é and € has 8 bytes
  // in UTF-8 but 5 characters once converted, and so just fits kText. Blanks around an amount are
  // dropped, and an amount of blanks alone counts as empty, while a text cell keeps its blanks and
  // stays a text even when it has none.
  for (const Accepted& c : {
           Accepted{&kText, "abcde", Kind::kText, "abcde", 0},
           Accepted{&kText, "", Kind::kText, "", 0},
           Accepted{&kText, " a b ", Kind::kText, " a b ", 0},                          // text is kept as written
           Accepted{&kText, "caf\xC3\xA9\xE2\x82\xAC", Kind::kText, "caf\xE9\x80", 0},  // é and € in Windows-1252
           Accepted{&kDropDown, "Jan", Kind::kText, "Jan", 0},
           Accepted{&kMemo, "one\r\ntwo\nthree, and a much longer line than any element", Kind::kText,
                    "one\r\ntwo\nthree, and a much longer line than any element", 0},
           Accepted{&kMoney, "12.50", Kind::kCents, "", 1250},
           Accepted{&kMoney, "12.5", Kind::kCents, "", 1250},
           Accepted{&kMoney, "12", Kind::kCents, "", 1200},
           Accepted{&kMoney, ".99", Kind::kCents, "", 99},
           Accepted{&kMoney, " 999999.99 ", Kind::kCents, "", 99999999},
           Accepted{&kMoney, "0007.01", Kind::kCents, "", 701},
           Accepted{&kMoney, "", Kind::kEmpty, "", 0},
           Accepted{&kMoney, "  ", Kind::kEmpty, "", 0},
           Accepted{&kSmallMoney, "99.99", Kind::kCents, "", 9999},
           Accepted{&kQuantity, "999999", Kind::kWhole, "", 999999},
           Accepted{&kQuantity, "0", Kind::kWhole, "", 0},
           Accepted{&kWideQuantity, "2147483647", Kind::kWhole, "", 2147483647},
       }) {
    SCOPED_TRACE(c.cell);
    std::string problem;
    std::optional<CellValue> value = ParseCell(*c.column, c.cell, problem);
    // Must stop the test here, because the checks below read the value.
    ASSERT_TRUE(value) << problem;
    EXPECT_EQ(value->kind, c.kind);
    EXPECT_EQ(value->text, c.text);
    EXPECT_EQ(value->number, c.number);
  }
}

// A time has no day of its own, so it is stored on 30 December 1899, the day zero of this
// date-time format.
TEST(ParseCell, DatesAndTimesBecomeTheDateTimesTheRecordFormStores) {
  std::string problem;
  EXPECT_EQ(ParseCell(kDate, "2024-02-29", problem)->when, *ff::value::EncodeDateTime(2024, 2, 29));
  // Month and day may have one digit, but the year needs four: "24-03-12" is among the refused
  // cells.
  EXPECT_EQ(ParseCell(kDate, "1925-1-5", problem)->when, *ff::value::EncodeDateTime(1925, 1, 5));
  EXPECT_EQ(ParseCell(kTime, "23:59:58", problem)->when, *ff::value::EncodeDateTime(1899, 12, 30, 23, 59, 58));
  // The hour may have one digit and missing seconds become 0. Minutes need two digits, so "10:5"
  // is refused.
  EXPECT_EQ(ParseCell(kTime, "7:05", problem)->when, *ff::value::EncodeDateTime(1899, 12, 30, 7, 5, 0));
  // An empty cell is no time at all, which must stay distinct from midnight.
  EXPECT_EQ(ParseCell(kTime, "", problem)->kind, Kind::kEmpty);
}

// One refused cell and the end of the sentence about it. The place and the quoted cell are not
// part of the problem; they stand in front of it in the import's messages.
struct Refused {
  const RecordColumn* column;
  std::string cell;
  std::string problem;
};

// Covers values past the limit of length or range, line breaks in one-line elements, characters
// without a place in Windows-1252, bytes that are not UTF-8, and amounts, dates and times in other
// notations.
TEST(ParseCell, RefusesWhatDoesNotFitItsElementSayingWhy) {
  // The range named in the text follows the column's length, so these two strings suit only kMoney
  // and kQuantity; the small and the wide column spell out their own.
  const std::string money = "is not an amount of money from 0.00 to 999999.99";
  const std::string quantity = "is not a quantity from 0 to 999999";
  const std::string date = "is not a date (YYYY-MM-DD)";
  const std::string time = "is not a time of day (HH:MM:SS)";
  // The cell with a NUL is built with its length of 3, since a plain literal would end at the NUL
  // and test only "a".
  for (const Refused& c : {
           Refused{&kText, "abcdef", "is longer than the 5 characters the element holds"},
           Refused{&kDropDown, "Janu", "is longer than the 3 characters the element holds"},
           Refused{&kText, "a\nb", "holds a line break, which a one-line element cannot show"},
           Refused{&kDropDown, "a\r", "holds a line break, which a one-line element cannot show"},
           Refused{&kText,
                   "\xC5\x81"
                   "odz",
                   "holds the character U+0141, which the tables cannot store"},
           Refused{&kMemo, "\xF0\x9F\x98\x80", "holds the character U+1F600, which the tables cannot store"},
           Refused{&kMemo, "\xEF\xBF\xBD", "holds the character U+FFFD, which the tables cannot store"},
           Refused{&kText, "caf\xE9", "is not UTF-8 text (save the file as UTF-8)"},
           Refused{&kMemo, std::string("a\0b", 3), "holds a NUL character, which the tables cannot store"},
           Refused{&kMoney, "12,50", money},
           Refused{&kMoney, "1.234", money},
           Refused{&kMoney, "1000000", money},
           Refused{&kMoney, "-1", money},
           Refused{&kMoney, "$5", money},
           Refused{&kMoney, "1e3", money},
           Refused{&kMoney, "12.", money},
           Refused{&kMoney, ".", money},
           Refused{&kSmallMoney, "100.00", "is not an amount of money from 0.00 to 99.99"},
           Refused{&kQuantity, "3.5", quantity},
           Refused{&kQuantity, "1000000", quantity},
           Refused{&kQuantity, "+4", quantity},
           Refused{&kQuantity, "-4", quantity},
           Refused{&kWideQuantity, "2147483648", "is not a quantity from 0 to 2147483647"},
           Refused{&kDate, "2023-02-29", date},
           Refused{&kDate, "12/03/2024", date},
           Refused{&kDate, "24-03-12", date},
           Refused{&kDate, "2024-03-12 10:00", date},
           Refused{&kDate, "0000-01-01", date},
           Refused{&kTime, "24:00:00", time},
           Refused{&kTime, "10:60", time},
           Refused{&kTime, "10:5", time},
           Refused{&kTime, "10", time},
           Refused{&kTime, "10:00:00 PM", time},
       }) {
    SCOPED_TRACE(c.cell);
    std::string problem;
    EXPECT_FALSE(ParseCell(*c.column, c.cell, problem));
    EXPECT_EQ(problem, c.problem);
  }
}

// Line breaks show as \r and \n, so a message stays on one line. A lone byte E9 is not UTF-8 and
// shows as \xE9, while the proper pair C3 A9 passes unchanged.
TEST(QuotedCell, ShowsLineBreaksAndForeignBytesAndCutsLongValues) {
  EXPECT_EQ(QuotedCell("a\r\nb"), "\"a\\r\\nb\"");
  EXPECT_EQ(QuotedCell("caf\xE9"), "\"caf\\xE9\"");
  EXPECT_EQ(QuotedCell("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
  // Of 70 characters the first 60 are kept, and the dots come inside the closing quote.
  EXPECT_EQ(QuotedCell(std::string(70, 'x')), "\"" + std::string(60, 'x') + "...\"");
}

}  // namespace
}  // namespace transfer
