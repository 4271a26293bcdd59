// Builds a form holding one element of each kind, in design mode and in a record mode, and saves
// what a person would see as PNG files in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTest>

#include "ElementFactory.h"
#include "inventory/FormMode.h"

namespace designer {
namespace {

using testing::FakeFormHost;

// The coordinates in BuildForm are chosen to fit this size, and SaveScreenshot expects the picture
// to have exactly these dimensions.
constexpr int kFormWidth = 560;
constexpr int kFormHeight = 430;

// Both pointers belong to the host, so a Placed must not be used after its host is gone. The label
// is null for an element that has none.
struct Placed {
  InventoryElement* element;
  TInventoryLabel* label;
};

// A label above its element, as the designer places them.
template <class Element, class... Args>
Placed Place(FakeFormHost& host, int mode, int x, int y, const QString& name, Args&&... args) {
  // x and y place the label alone; the element's own position travels in args, after its height
  // and width. The label is added first, so it comes before its element in the tab sequence.
  auto& label = host.Add<TInventoryLabel>(mode, 16, 65, x, y, name);
  auto& element = host.Add<Element>(mode, std::forward<Args>(args)..., name);
  element.AttachLabel(&label);
  return {&element, &label};
}

std::vector<Placed> BuildForm(FakeFormHost& host, int mode) {
  host.FormWidget().resize(kFormWidth, kFormHeight);
  std::vector<Placed> placed;
  // The label covers 16 to 32 from the top and the field starts at 40, which leaves a gap of 8.
  // The rows below follow the same spacing.
  placed.push_back(Place<TInventoryTextField>(host, mode, 16, 16, "Description", 24, 130, 16, 40, 30));
  placed.push_back(Place<TInventoryMoneyField>(host, mode, 16, 80, "Price", 24, 75, 16, 104, 9));
  placed.push_back(Place<TInventoryQtyField>(host, mode, 120, 80, "Quantity", 24, 60, 120, 104, 6));
  placed.push_back(Place<TInventoryDateField>(host, mode, 16, 144, "Bought", 24, 130, 16, 168, 0));
  placed.push_back(Place<TInventoryTimeField>(host, mode, 144, 144, "Time", 24, 127, 144, 168, 0));
  placed.push_back(Place<TInventoryComboBox>(host, mode, 16, 208, "Colour", 24, 145, 16, 232, 20));
  placed.push_back(Place<TInventoryMemo>(host, mode, 16, 272, "Notes", 89, 255, 16, 296, 0));
  // A design form shows a picture with its menu below it, while a record form has the single
  // record picture at the same place.
  if (inventory::IsDesignMode(mode)) {
    const Placed picture = Place<TInventoryPicture>(host, mode, 320, 16, "Picture", 116, 174, 320, 40);
    // The picture ends at 40 + 116 = 156, so a top of 162 keeps the menu 6 clear of it.
    auto& menu = host.Add<TInventoryMenu>(mode, 57, 210, 320, 162, "Picture");
    // The cast needs no check, because the Place call above made this element as a
    // TInventoryPicture.
    static_cast<TInventoryPicture*>(picture.element)->AttachMenu(&menu);
    placed.push_back(picture);
    placed.push_back({&menu, nullptr});
  } else {
    placed.push_back(Place<TInventoryPictureP>(host, mode, 320, 16, "Picture", 116, 174, 320, 40));
  }
  auto& save = host.Add<TInventoryButton>(mode, 25, 65, 1, 1, "Save");
  auto& cancel = host.Add<TInventoryButton>(mode, 25, 65, 1, 1, "Cancel");
  // Both buttons are created at (1, 1) and moved into the lower right corner: Save to 560 - 10 -
  // 65 = 485 across and 430 - 16 - 25 = 389 down, Cancel to 485 - 10 - 65 = 410 on the same line.
  save.MoveTo(kFormWidth - 10 - 65, kFormHeight - 16 - 25);
  cancel.MoveTo(save.XLoc() - 10 - 65, save.YLoc());
  placed.push_back({&save, nullptr});
  placed.push_back({&cancel, nullptr});
  return placed;
}

// Tries each entry against the types that can hold a value. A cast that does not fit gives null
// and is skipped, so the buttons stay as they are.
void FillRecord(const std::vector<Placed>& placed) {
  for (const Placed& p : placed) {
    if (auto* text = dynamic_cast<TInventoryTextField*>(p.element)) text->setText("Blue glazed jug");
    if (auto* money = dynamic_cast<TInventoryMoneyField*>(p.element)) money->SetValue(149.5);
    if (auto* qty = dynamic_cast<TInventoryQtyField*>(p.element)) qty->SetValue(3);
    if (auto* date = dynamic_cast<TInventoryDateField*>(p.element)) date->SetDate(QDate(2024, 7, 4));
    if (auto* time = dynamic_cast<TInventoryTimeField*>(p.element)) time->SetTime(QTime(14, 30));
    if (auto* memo = dynamic_cast<TInventoryMemo*>(p.element))
      memo->setPlainText("Bought at the market.\nSmall chip on the rim.");
    if (auto* combo = dynamic_cast<TInventoryComboBox*>(p.element)) {
      combo->SetItems({"Blue", "Green", "Red"});
      combo->setEditText("Blue");
    }
    if (auto* picture = dynamic_cast<TInventoryPictureP*>(p.element)) {
      QImage sample(240, 160, QImage::Format_RGB32);
      QPainter painter(&sample);
      QLinearGradient sky(0, 0, 0, 160);
      sky.setColorAt(0, QColor(120, 170, 230));
      sky.setColorAt(1, QColor(240, 220, 170));
      // A new QImage has undefined pixels, so the whole area is painted before the ellipse goes on
      // top.
      painter.fillRect(sample.rect(), sky);
      painter.setBrush(QColor(60, 90, 160));
      painter.drawEllipse(QPoint(120, 95), 45, 50);
      // Ends the painting first, so that no painter is still active on the image when it is handed
      // over.
      painter.end();
      picture->ShowPicture(sample);
    }
  }
}

// An ASSERT that fails in here returns from this helper but not from the test that called it, so
// this is the last call in both tests.
void SaveScreenshot(QWidget& form, const QString& fileName) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The folder comes from a macro that the build has to define as a string literal. Saving does
  // not create the folder, so it must exist.
  const QString path = QDir(QStringLiteral(QUILLERY_SCREENSHOT_DIR)).filePath(fileName);
  const QPixmap shot = form.grab();
  // A pixmap's size is in device pixels, so on a display scaled by 2 the shot would be 1120 by 860
  // and fail here.
  ASSERT_EQ(shot.size(), QSize(kFormWidth, kFormHeight));
  ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
  std::cout << "screenshot: " << path.toStdString() << "\n";
}

// Nothing on the form covers anything else, and everything lies inside the form.
void ExpectTidyLayout(const std::vector<Placed>& placed) {
  std::vector<QRect> boxes;
  for (const Placed& p : placed) {
    // Takes the control's real geometry and not its Extent, which can differ for a date. The date
    // on the record row is asked to be 130 wide from 16, which would reach 146, past the time
    // element at 144.
    boxes.push_back(p.element->Widget().geometry());
    if (p.label) boxes.push_back(p.label->geometry());
  }
  const QRect form(0, 0, kFormWidth, kFormHeight);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(form.contains(boxes[i])) << i;
    // Starting at i + 1 compares each pair once and never a box with itself. Boxes that merely
    // touch do not intersect. The printed numbers are positions in boxes, where labels count too.
    for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
  }
}

TEST(ElementsScreenshot, DesignForm) {
  FakeFormHost host;
  const std::vector<Placed> placed = BuildForm(host, inventory::mdDesign);
  ExpectTidyLayout(placed);
  SaveScreenshot(host.FormWidget(), "elements_design.png");
}

TEST(ElementsScreenshot, RecordForm) {
  FakeFormHost host;
  const std::vector<Placed> placed = BuildForm(host, inventory::mdEdit);
  // Filled before the layout check, so a control that changed size with its contents would show up
  // as an overlap.
  FillRecord(placed);
  ExpectTidyLayout(placed);
  SaveScreenshot(host.FormWidget(), "elements_record.png");
}

}  // namespace
}  // namespace designer
