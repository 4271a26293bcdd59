/*
 * Checks the dialog that picks a kind of drop-down list and passes it to a callback on OK. Open
 * runs modally and returns only once the dialog is closed, so each test first registers with
 * WhenModal the clicks to make while it is up. The callback's results are collected in a vector
 * and compared afterwards.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "designer/SetDLType.h"
#include "inventory/ElementKind.h"
#include "tests/support/ModalDialogs.h"

namespace designer {
namespace {

// A click on the round indicator, where a person clicks a radio button.
void Choose(QRadioButton& item) { QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(7, item.height() / 2)); }

TEST(SetDLType, OkArmsTheChosenListAndTheChoiceStaysForTheNextOpening) {
  std::vector<int> armed;
  TfrmSetDLType dialog([&](int kind) { armed.push_back(kind); });
  EXPECT_TRUE(dialog.Item(0).isChecked());
  QPoint shownAt;
  testsupport::WhenModal<TfrmSetDLType>([&](TfrmSetDLType& shown) {
    // Read while the dialog is up, and from the frame, since the requested position applies to the
    // window including its border.
    shownAt = shown.frameGeometry().topLeft();
    Choose(shown.Item(2));
    QTest::mouseClick(&shown.btnOK(), Qt::LeftButton);
  });
  dialog.Open({301, 121});
  EXPECT_EQ(shownAt, QPoint(301, 121));
  EXPECT_EQ(armed, std::vector<int>{inventory::ekDropDownMonths});

  // The same dialog object is opened again, so the earlier choice is still checked; cancelling
  // must not arm it a second time.
  bool monthsStillChosen = false;
  testsupport::WhenModal<TfrmSetDLType>([&](TfrmSetDLType& shown) {
    monthsStillChosen = shown.Item(2).isChecked();
    QTest::mouseClick(&shown.btnCancel(), Qt::LeftButton);
  });
  dialog.Open({301, 121});
  EXPECT_TRUE(monthsStillChosen);
  EXPECT_EQ(armed.size(), 1u);
}

TEST(SetDLType, EachItemArmsItsKindAndEscapeArmsNothing) {
  std::vector<int> armed;
  TfrmSetDLType dialog([&](int kind) { armed.push_back(kind); });
  for (int item = 0; item < 4; ++item) {
    testsupport::WhenModal<TfrmSetDLType>([item](TfrmSetDLType& shown) {
      Choose(shown.Item(item));
      QTest::mouseClick(&shown.btnOK(), Qt::LeftButton);
    });
    dialog.Open({0, 0});
  }
  // The last item is still chosen from the loop, so a fifth entry would appear if Escape counted
  // as OK.
  testsupport::WhenModal<TfrmSetDLType>([](TfrmSetDLType& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
  dialog.Open({0, 0});
  const std::vector<int> expected = {inventory::ekDropDownEmpty, inventory::ekDropDownDays, inventory::ekDropDownMonths,
                                     inventory::ekDropDownYears};
  EXPECT_EQ(armed, expected);
}

}  // namespace
}  // namespace designer
