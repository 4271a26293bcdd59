// Pictures of the record form as a person sees it: Add mode with values typed, and View mode
// showing the saved record. Saved as PNG files in the build folder's screenshots/.
#include <QDir>
#include <iostream>

#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

using RecordFormScreenshot = RecordFormFixture;

void SaveScreenshot(QWidget& form, const QString& fileName) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(100);
  QDir().mkpath(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  const QString path = QDir(QStringLiteral(QUILLERY_SCREENSHOT_DIR)).filePath(fileName);
  ASSERT_TRUE(form.grab().save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

// Everything on the form lies inside it, with the Save button's corner the farthest.
void ExpectEverythingInside(TfrmInventory& form) {
  const QRect inside = form.rect();
  for (const auto& element : form.ElementList()) {
    const QWidget& widget = element->Widget();
    if (!widget.isVisibleTo(&form)) continue;
    EXPECT_TRUE(inside.contains(widget.geometry())) << element->ElementName().toStdString();
  }
}

TEST_F(RecordFormScreenshot, AddModeWithValuesTyped) {
  StartAdding();
  TypeEveryValue();
  ExpectEverythingInside(Form());
  SaveScreenshot(Form(), "record_form_add.png");
}

TEST_F(RecordFormScreenshot, ViewMode) {
  StartAdding();
  TypeEveryValue();
  ClickAction();
  ClickCancel();
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(Form().windowTitle(), "Pottery       1 of 1");
  ExpectEverythingInside(Form());
  SaveScreenshot(Form(), "record_form_view.png");
}

}  // namespace
}  // namespace records::testing
