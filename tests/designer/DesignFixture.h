// The inventory form in design mode with its setup dialog, over a main window stand-in that owns
// the database objects of a fresh data root and records the states it is put in.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "designer/ComponentSetup.h"
#include "designer/DesignSurface.h"
#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryLabel.h"
#include "designer/MainWindowLink.h"
#include "inventory/InventoryDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TempFolder.h"

namespace designer::testing {

class StandInMainWindow : public MainWindowLink {
 public:
  StandInMainWindow() {
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    data = std::make_unique<inventory::InventoryDatabase>(root.Path());
  }
  inventory::InventoryDatabase& Data() override { return *data; }
  int MainWindowHeight() const override { return 120; }
  void SetMainCaption(const QString& text) override { caption = text; }
  void ShowClosedState() override { state = "closed"; }
  void ShowAddingState() override { state = "adding"; }
  void ShowFindingState() override { state = "finding"; }
  void ShowDesignState() override { state = "designing"; }
  void ShowOpenState() override { state = "open"; }

  testsupport::TempFolder root;
  std::unique_ptr<inventory::InventoryDatabase> data;
  QString caption;
  std::string state;
};

class DesignFixture : public ::testing::Test {
 protected:
  DesignFixture() {
    auto surface = std::make_unique<DesignSurface>(form, setup);
    design = surface.get();
    form.SetDesignRole(std::move(surface));
  }
  ~DesignFixture() override { form.SetDesignRole(std::make_unique<InventoryDesignRole>()); }

  // A blank design on screen.
  void StartBlank() {
    form.StartBlankDesign();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  QWindow* Window() { return form.windowHandle(); }
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(Window(), button, {}, at); }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(Window(), button, {}, at); }
  void MoveMouse(QPoint at) { QTest::mouseMove(Window(), at); }

  // Arms a kind, presses on the form at the point and saves the setup dialog that opens as it
  // was filled; the element placed.
  InventoryElement* Place(int kind, QPoint at) {
    const size_t before = form.ElementList().size();
    design->ArmElement(kind);
    testsupport::WhenModal<TfrmCSetup>(
        [](TfrmCSetup& dialog) { QTest::mouseClick(&dialog.btnSave(), Qt::LeftButton); });
    Press(at);
    Release(at);
    if (form.ElementList().size() <= before) return nullptr;
    // The element follows its label; a picture's menu follows the picture.
    return form.ElementList()[before + 1].get();
  }

  // Drags an element by a press on it to a release at a point of the form.
  void Drag(const InventoryElement& element, QPoint to) {
    const QPoint from = element.Widget().geometry().center();
    Press(from);
    MoveMouse(from + QPoint(5, 5));
    MoveMouse(to);
    Release(to);
  }

  platform::ScopedScriptedMessages messages;
  StandInMainWindow main;
  TfrmInventory form{main};
  TfrmCSetup setup{form};
  DesignSurface* design = nullptr;
};

}  // namespace designer::testing
