/*
 * Checks that a text field's length decides both its width and how many characters it keeps, at
 * creation and when the length is changed later.
 */
#include <gtest/gtest.h>

#include "FakeFormHost.h"
#include "designer/InventoryTextField.h"
#include "inventory/FormMode.h"

namespace designer {
namespace {

using testing::FakeFormHost;

TEST(InventoryTextField, TheWidthAndLengthLimitFollowTheFieldLengthWhateverTheCreationWidth) {
  struct Case {
    int createdWidth;
    int length;
    int width;
    const char* typed;
    const char* kept;
  };
  // Width is 8.5 pixels a character, rounded down, so 1 gives 8 and 10 gives 85, whatever width
  // was asked for. Length 0 is special: the width becomes 0, but the text is not limited.
  const Case cases[] = {
      {130, 30, 255, "a Unicode name: Zoë Ørsted", "a Unicode name: Zoë Ørsted"},
      {400, 1, 8, "xyz", "x"},
      {130, 10, 85, "0123456789AB", "0123456789"},
      {130, 0, 0, "no limit at all", "no limit at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    FakeFormHost host;
    auto& text = host.Add<TInventoryTextField>(inventory::mdAdd, 24, c.createdWidth, 8, 8, c.length, "Name");
    EXPECT_EQ(text.width(), c.width);
    EXPECT_EQ(text.height(), 24);
    EXPECT_EQ(text.FieldLength(), c.length);
    // Inserted as typed text is (the key simulator knows no letters beyond ASCII).
    text.insert(QString::fromUtf8(c.typed));
    EXPECT_EQ(text.text(), QString::fromUtf8(c.kept));
  }
}

TEST(InventoryTextField, ALaterLengthReplacesTheFirst) {
  FakeFormHost host;
  auto& text = host.Add<TInventoryTextField>(inventory::mdDesign, 24, 130, 8, 8, 30, "Text Field 3");
  // The new length must replace both the width and the limit; 30 characters had given 255 pixels.
  text.SetFieldLength(10);
  EXPECT_EQ(text.width(), 85);
  EXPECT_EQ(text.maxLength(), 10);
  EXPECT_EQ(text.Extent(), QSize(85, 24));
}

}  // namespace
}  // namespace designer
