// Pictures of the list editor with a list loaded, and of a drop-down's list open on the record
// form, saved in the build folder's screenshots/ for a person to look at.
#include <QAbstractItemView>
#include <QDir>
#include <QPainter>
#include <iostream>

#include "tests/records/ListFixture.h"

namespace records::testing {
namespace {

using ListScreenshot = ListFixture;

void Save(const QImage& image, const QString& fileName) {
  QDir().mkpath(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
  const QString path = QDir(QStringLiteral(QUILLERY_SCREENSHOT_DIR)).filePath(fileName);
  ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

QImage Grab(QWidget& window) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);
  return window.grab().toImage();
}

// Every control of the editor that shows lies inside it.
void ExpectInside(QWidget& window) {
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) {
      EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
    }
}

TEST_F(ListScreenshot, TheEditorWithTheYearsList) {
  OpenEditor("Years.FF2");
  ExpectInside(Editor());
  Save(Grab(Editor()), "list_editor.png");
  ClickRow(Editor().lbList(), "2001");
  ClickEditor("btnEdit");
  ExpectInside(Editor());
  Save(Grab(Editor()), "list_editor_editing.png");
  Save(Grab(Picker()), "list_picker.png");
}

TEST_F(ListScreenshot, ADropDownOpenOnTheRecordForm) {
  StartAdding();
  TInventoryComboBox& days = Element("Days");
  QTest::mouseClick(&days, Qt::LeftButton, Qt::NoModifier, QPoint(days.width() - 8, days.height() / 2));
  QWidget* popup = days.view()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  // The list is a window of its own: it is painted onto the form's picture where it shows.
  QImage picture = Grab(Form());
  const QImage list = popup->grab().toImage();
  QPainter painter(&picture);
  painter.drawImage(Form().mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), list);
  painter.end();
  Save(picture, "record_form_dropdown_open.png");
  days.hidePopup();
}

}  // namespace
}  // namespace records::testing
