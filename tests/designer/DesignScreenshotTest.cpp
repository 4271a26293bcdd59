// Pictures of design mode as a person sees it: a design in progress (grid, elements, a picture
// with its frames, a selected element's dashed frame) and the setup dialog. Saved as PNG files in
// the build folder's screenshots/ for a person to look at; QUILLERY_SCREENSHOT_SUFFIX tells runs
// at other screen settings apart.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>

#include "DesignFixture.h"
#include "designer/NumericEntryField.h"
#include "designer/SetDLType.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

using testing::DesignFixture;

QString ShotPath(const QString& name) {
  const QString suffix = qEnvironmentVariable("QUILLERY_SCREENSHOT_SUFFIX");
  QDir dir(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  dir.mkpath(".");
  return dir.filePath(name + suffix + ".png");
}

void Save(QWidget& widget, const QString& name) {
  const QString path = ShotPath(name);
  ASSERT_TRUE(widget.grab().save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

// Every control lies inside its window.
void ExpectInside(QWidget& window) {
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (!child->isVisible() || child->parentWidget() != &window) continue;
    EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
  }
}

class DesignScreenshot : public DesignFixture {
 protected:
  // Places an element and names it in its setup dialog, as a person would.
  InventoryElement* PlaceNamed(int kind, QPoint at, const QString& name, const QString& length = {}) {
    design->ArmElement(kind);
    testsupport::WhenModal<TfrmCSetup>([=](TfrmCSetup& dialog) {
      dialog.sfName().selectAll();
      QTest::keyClicks(&dialog.sfName(), name);
      if (!length.isEmpty()) {
        dialog.nfLength().selectAll();
        QTest::keyClicks(&dialog.nfLength(), length);
      }
      QTest::mouseClick(&dialog.btnSave(), Qt::LeftButton);
    });
    Press(at);
    Release(at);
    return form.ElementList().back().get();
  }
};

TEST_F(DesignScreenshot, ADesignInProgress) {
  StartBlank();
  InventoryElement* title = PlaceNamed(inventory::ekText, {24, 24}, "Title", "24");
  PlaceNamed(inventory::ekDropDownMonths, {24, 96}, "Month", "12");
  PlaceNamed(inventory::ekMoney, {24, 168}, "Price");
  PlaceNamed(inventory::ekQuantity, {160, 168}, "Count");
  PlaceNamed(inventory::ekDate, {24, 240}, "Bought");
  PlaceNamed(inventory::ekTime, {176, 240}, "At");
  PlaceNamed(inventory::ekMemo, {24, 312}, "Notes");
  PlaceNamed(inventory::ekPicture, {400, 24}, "Photo");
  ASSERT_TRUE(messages->MessagesShown().empty());
  // The title is dragged a little to the right of its label: it is selected, and shows its frame.
  Drag(*title, {104, 48});
  ASSERT_EQ(design->SelectedElement(), title);
  form.repaint();
  ExpectInside(form);
  Save(form, "design-in-progress");
}

TEST_F(DesignScreenshot, TheSetupDialog) {
  StartBlank();
  InventoryElement* text = PlaceNamed(inventory::ekText, {24, 24}, "Title", "24");
  testsupport::WhenModal<TfrmCSetup>([](TfrmCSetup& dialog) {
    ExpectInside(dialog);
    Save(dialog, "setup-dialog");
    dialog.reject();
  });
  const QPoint at = text->Widget().geometry().center();
  Press(at, Qt::RightButton);
  Release(at, Qt::RightButton);
}

TEST_F(DesignScreenshot, TheDropDownTypeDialog) {
  TfrmSetDLType dialog([](int) {});
  testsupport::WhenModal<TfrmSetDLType>([](TfrmSetDLType& shown) {
    ExpectInside(shown);
    Save(shown, "drop-down-type-dialog");
    shown.reject();
  });
  dialog.Open({301, 121});
}

}  // namespace
}  // namespace designer
