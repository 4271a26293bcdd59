/*
 * Checks how typed text is read as a time, and how the entry field shows finished times in one
 * format and falls back to the last good one.
 */
#include <gtest/gtest.h>

#include "Typing.h"
#include "designer/TimeEntryField.h"

namespace designer {
namespace {

TEST(TimeEntryField, TypedTextsAndTheTimesTheyStandFor) {
  struct Case {
    const char* text;
    std::optional<QTime> time;
  };
  // With a half-day mark the hour must be 1 to 12, so "13:00 PM" fails although "13:30" is fine.
  // QTime() is an accepted answer holding no time, whereas nullopt means the text was refused.
  const Case cases[] = {
      {"13:30", QTime(13, 30)},
      {"1:30 pm", QTime(13, 30)},
      {"1:30P", QTime(13, 30)},
      {"12:05 AM", QTime(0, 5)},
      {"12 pm", QTime(12, 0)},
      {"9", QTime(9, 0)},
      {"1:30:15 PM", QTime(13, 30, 15)},
      {"", QTime()},
      {"24:00", std::nullopt},
      {"13:00 PM", std::nullopt},
      {"0 am", std::nullopt},
      {"1:75", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseEntryTime(c.text), c.time);
  }
}

TEST(TimeEntryField, FinishedEntriesAreShownOneWayAndANonTimeBringsBackTheLastGoodOne) {
  TimeEntryField field;
  field.SetEntryText("13:30");
  EXPECT_EQ(field.text(), "1:30 PM");
  field.SetEntryText("1:99");
  EXPECT_EQ(field.Time(), QTime(13, 30));
  EXPECT_EQ(field.text(), "1:30 PM");
  // Letters other than the half-day marks cannot be typed at all.
  EXPECT_EQ(testing::TypeInto(field, "9x:15"), "9:15");
  // Clearing also drops the remembered time, so 13:30 does not come back.
  field.Clear();
  EXPECT_FALSE(field.Time().isValid());
  EXPECT_EQ(field.text(), "");
}

}  // namespace
}  // namespace designer
