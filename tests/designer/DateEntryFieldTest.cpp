/*
 * Checks how typed text becomes a date, from the two-digit year rule through parsing to the field
 * that shows the result. The plain functions are tried with tables of cases, then a live field is
 * given finished entries, typing and a calendar pick. Where the outcome depends on today, a
 * ScopedToday fixes it.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>

#include "Typing.h"
#include "designer/Clock.h"
#include "designer/DateEntryField.h"

namespace designer {
namespace {

TEST(DateEntryField, TwoDigitYearsAreReadByTheEpoch) {
  struct Case {
    int yy;
    int epoch;
    int year;
  };
  // A two-digit year becomes the first year from the epoch on that ends in those digits, so by
  // 1925 a 25 is 1925 itself while 24 goes on to 2024.
  const Case cases[] = {{24, 1925, 2024}, {25, 1925, 1925}, {99, 1925, 1999}, {0, 1925, 2000},
                        {50, 1950, 1950}, {49, 1950, 2049}, {0, 2000, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yy) + " by " + std::to_string(c.epoch));
    EXPECT_EQ(YearByEpoch(c.yy, c.epoch), c.year);
  }
}

TEST(DateEntryField, TypedTextsAndTheDatesTheyStandFor) {
  const ScopedToday today(QDate(2003, 7, 1));
  struct Case {
    const char* text;
    std::optional<QDate> date;
  };
  const Case cases[] = {
      {"1/2/24", QDate(2024, 1, 2)},
      {"1/2/25", QDate(1925, 1, 2)},
      {"12-31-1899", QDate(1899, 12, 31)},
      {"2/29/00", QDate(2000, 2, 29)},
      {"5/6", QDate(2003, 5, 6)},  // no year: this year
      {"  ", QDate()},             // empty: no date, and that is allowed
      {"2/30/2001", std::nullopt},
      {"13/1/20", std::nullopt},
      {"today", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseEntryDate(c.text, 1925), c.date);
  }
}

TEST(DateEntryField, AFinishedEntryIsShownInFullAndANonDateBringsBackTheLastGoodOne) {
  DateEntryField field;
  field.SetEntryText("7/4/24");
  EXPECT_EQ(field.Date(), QDate(2024, 7, 4));
  EXPECT_EQ(field.text(), "07/04/2024");
  // Day 44 does not exist, so both the date and the text go back to July 4.
  field.SetEntryText("7/44/24");
  EXPECT_EQ(field.Date(), QDate(2024, 7, 4));
  EXPECT_EQ(field.text(), "07/04/2024");
  // The letter and the exclamation mark do not get in, and the text is not yet rewritten in full.
  EXPECT_EQ(testing::TypeInto(field, "7/x4/24!"), "7/4/24");
  // Unlike a non-date, an empty entry is accepted and clears the date.
  field.SetEntryText("");
  EXPECT_FALSE(field.Date().isValid());
  EXPECT_EQ(field.text(), "");
}

TEST(DateEntryField, TheCalendarOpensOnTheDateShownOrTodayAndAPickIsTaken) {
  const ScopedToday today(QDate(2003, 7, 1));
  QWidget window;
  DateEntryField field(&window);
  window.show();
  field.ShowCalendar();
  ASSERT_NE(field.Calendar(), nullptr);
  EXPECT_TRUE(field.Calendar()->isVisible());
  EXPECT_EQ(field.Calendar()->selectedDate(), QDate(2003, 7, 1));
  emit field.Calendar()->clicked(QDate(2001, 2, 3));
  EXPECT_EQ(field.Date(), QDate(2001, 2, 3));
  EXPECT_FALSE(field.Calendar()->isVisible());
  field.ShowCalendar();
  EXPECT_EQ(field.Calendar()->selectedDate(), QDate(2001, 2, 3));
}

}  // namespace
}  // namespace designer
