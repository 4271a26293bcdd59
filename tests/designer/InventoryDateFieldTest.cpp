/*
 * Checks how the date field reads typed two-digit years and when its calendar button works. Text
 * is typed into the field and confirmed with Return before the date is read. The button is clicked
 * through the window, so the press takes the same way as a real one.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QTest>

#include "FakeFormHost.h"
#include "Typing.h"
#include "designer/InventoryDateField.h"
#include "inventory/FormMode.h"

namespace designer {
namespace {

using testing::FakeFormHost;

TEST(InventoryDateField, TwoDigitYearsTypedAreReadFrom1925To2024) {
  struct Case {
    const char* typed;
    QDate date;
  };
  // The two years stand on either side of the limit: 24 is read as 2024 and 25 as 1925. An empty
  // entry gives a null date.
  const Case cases[] = {{"7/4/24", QDate(2024, 7, 4)}, {"7/4/25", QDate(1925, 7, 4)}, {"", QDate()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FakeFormHost host;
    auto& date = host.Add<TInventoryDateField>(inventory::mdAdd, 24, 130, 8, 8, 0, "Bought");
    testing::TypeInto(date, c.typed);
    testing::PressReturn(date);
    EXPECT_EQ(date.Date(), c.date);
  }
}

// In design mode the calendar button is part of the element being dragged, so it opens nothing;
// in the record modes it opens the calendar.
TEST(InventoryDateField, TheCalendarButtonOpensTheCalendarOnlyInRecordModes) {
  for (const int mode : {int(inventory::mdDesign), int(inventory::mdAdd)}) {
    SCOPED_TRACE(mode);
    FakeFormHost host;
    auto& date = host.Add<TInventoryDateField>(mode, 24, 130, 24, 40, 0, "Bought");
    host.FormWidget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.FormWidget()));
    // Eight pixels in from the right edge, to land on the button and not on the text.
    const QPoint onButton(date.geometry().right() - 8, date.geometry().center().y());
    QTest::mouseClick(host.FormWidget().windowHandle(), Qt::LeftButton, {}, onButton);
    // There may be no calendar yet if it was never opened, so the pointer is tested first.
    const bool opened = date.Calendar() != nullptr && date.Calendar()->isVisible();
    EXPECT_EQ(opened, mode == inventory::mdAdd);
    // In design mode the same click has to arrive as the start of a move, which proves that it was
    // not simply lost.
    EXPECT_EQ(host.moves.size(), mode == inventory::mdDesign ? 1u : 0u);
    if (opened) date.Calendar()->hide();
  }
}

}  // namespace
}  // namespace designer
