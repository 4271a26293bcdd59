// Designing with the mouse: an element button of the main window, a press on the design form and
// the setup dialog answered; elements dragged to a new place.
#pragma once

#include <QTest>
#include <functional>
#include <optional>

#include "app/Main.h"
#include "designer/ComponentSetup.h"
#include "designer/Inventory.h"
#include "inventory/ElementKind.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PersonInput.h"

namespace testsupport {

// Presses an element button, presses on the form and answers the setup dialog that opens.
inline void PlaceAndSetUp(app::TfrmMain& main, designer::TfrmInventory& form, const char* button, QPoint at,
                          std::function<void(designer::TfrmCSetup&)> setUp) {
  Click(*main.Button(button));
  WhenModal<designer::TfrmCSetup>(std::move(setUp));
  Click(form, at);
}

inline void DragElement(designer::TfrmInventory& form, designer::InventoryElement& element, QPoint to) {
  QWindow* window = form.windowHandle();
  const QPoint from = element.Widget().geometry().center();
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  QTest::mouseMove(window, from + QPoint(10, 10));
  QTest::mouseMove(window, to);
  QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

// Drags the element of that name: by default the field itself, else its label or a picture's menu.
inline void DragNamed(designer::TfrmInventory& form, const QString& name, QPoint to,
                      std::optional<inventory::TElementKind> part = std::nullopt) {
  designer::InventoryElement* element = nullptr;
  for (const auto& e : form.ElementList()) {
    if (e->ElementName() != name) continue;
    const bool isPart = e->Kind() == inventory::ekLabel || e->Kind() == inventory::ekPictureMenu;
    if (part ? e->Kind() == *part : !isPart) element = e.get();
  }
  ASSERT_NE(element, nullptr) << name.toStdString();
  DragElement(form, *element, to);
}

}  // namespace testsupport
