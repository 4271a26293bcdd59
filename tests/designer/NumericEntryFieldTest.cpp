/*
 * Checks the two stages by which a numeric field controls its content. While keys arrive, those
 * the mask cannot hold are refused; when Return finishes the entry, the value is brought into
 * range and shown with the mask's decimals. With a refusal callback installed, a key that would
 * pass the upper limit is refused at once instead.
 */
#include <gtest/gtest.h>

#include "Typing.h"
#include "designer/NumericEntryField.h"

namespace designer {
namespace {

using testing::PressReturn;
using testing::TypeInto;

TEST(NumericEntryField, KeysTheMaskCannotHoldAreRefused) {
  NumericEntryField field;
  field.SetDataType(NumericEntryField::DataType::Double);
  field.SetRange("0.00", "999.99");
  field.SetPictureMask("###.##");
  struct Case {
    const char* typed;
    const char* shown;
  };
  // One field serves all the cases, so each result relies on TypeInto replacing what the previous
  // case left.
  const Case cases[] = {
      {"123.45", "123.45"}, {"1234", "123"},  // a fourth whole digit
      {"1.234", "1.23"},                      // a third decimal
      {"-7", "7"},                            // no sign place in the mask
      {"1.2.3", "1.23"},                      // a second point
      {"12a3", "123"},                        // letters
      {".5", ".5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TypeInto(field, c.typed), c.shown);
  }
}

TEST(NumericEntryField, AValueOutsideANarrowerRangeIsBroughtIntoItWhenFinished) {
  // The setup dialog's length field: two digits, 1 to 80.
  NumericEntryField field;
  field.SetDataType(NumericEntryField::DataType::Int32);
  field.SetRange("1", "80");
  field.SetPictureMask("##");
  TypeInto(field, "95");
  // 95 fits the two-digit mask, so it can be typed, but it is not acceptable until finishing
  // brings it down to 80. In the same way 0 is raised to 1.
  EXPECT_FALSE(field.hasAcceptableInput());
  PressReturn(field);
  EXPECT_EQ(field.text(), "80");
  TypeInto(field, "0");
  PressReturn(field);
  EXPECT_EQ(field.AsInteger(), 1);
}

TEST(NumericEntryField, EmptyIsNoValueAndFinishedValuesShowTheMasksDecimals) {
  NumericEntryField field;
  // Sets range and mask together: six whole digits and two decimals.
  field.SetDigits(6, 2);
  EXPECT_EQ(field.RangeHigh(), "999999.99");
  EXPECT_EQ(field.PictureMask(), "######.##");
  EXPECT_FALSE(field.AsFloat().has_value());
  EXPECT_TRUE(field.hasAcceptableInput());
  TypeInto(field, "12.5");
  PressReturn(field);
  EXPECT_EQ(field.text(), "12.50");
  EXPECT_DOUBLE_EQ(*field.AsFloat(), 12.5);
  // Values set by code are held to the range too.
  field.SetValue(1e9);
  EXPECT_EQ(field.text(), "999999.99");
}

TEST(NumericEntryField, AnIntegerFieldNeverOffersMoreThan32Bits) {
  NumericEntryField field;
  field.SetDataType(NumericEntryField::DataType::Int32);
  // Twelve digits would allow more than an Int32 holds, so the type's own maximum, 2147483647,
  // becomes the limit.
  field.SetDigits(12, 0);
  TypeInto(field, "99999999999");
  PressReturn(field);
  EXPECT_EQ(field.AsInteger(), 2147483647);
}

TEST(NumericEntryField, WithRefusalsToldAValueAboveTheRangeIsRefusedAsTypedNotBroughtDown) {
  NumericEntryField field;
  field.SetDataType(NumericEntryField::DataType::Int32);
  field.SetDigits(12, 0);
  std::vector<QString> refused;
  field.ReportRefusals([&](const QString& attempted) { refused.push_back(attempted); });
  // The tenth key would make 3000000000, above 2147483647, so it is refused and nine digits
  // remain. The callback receives the text as it would have become.
  EXPECT_EQ(TypeInto(field, "3000000000"), "300000000");
  EXPECT_EQ(refused, std::vector<QString>{"3000000000"});
  PressReturn(field);
  EXPECT_EQ(field.AsInteger(), 300000000);
  // A letter is refused and told too; keys the field takes are not.
  refused.clear();
  EXPECT_EQ(TypeInto(field, "12a"), "12");
  EXPECT_EQ(refused, std::vector<QString>{"12a"});
}

}  // namespace
}  // namespace designer
