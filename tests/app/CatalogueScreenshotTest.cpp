// Pictures of the inventory chooser, the template chooser and the naming dialog as a person sees
// them, saved in the build folder's screenshots/ (with a suffix naming the screen's resolution).
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Windows.h"
#include "designer/InventoryButton.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

// Sets up a temporary program folder holding three inventories and shows the main window. Each
// test then brings up one window, puts it in a typical state and hands it to Shoot, which checks
// the layout and saves the picture.
class CatalogueScreenshots : public ::testing::Test {
 protected:
  CatalogueScreenshots() {
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    options.programFolder = root.Path();
    windows = std::make_unique<AppWindows>(options);
    for (const char* name : {"Coins", "Old Stamps", "Kitchen_2024"}) Save(name);
    windows->frmMain().show();
  }

  // The assertion at the end leaves only this function, so after a failed save the constructor
  // still goes on to the next name. It also needs a function returning void, which a constructor
  // is not.
  void Save(const std::string& name) {
    inventory::DesignModel design;
    inventory::DesignPlacement::StartBlankDesign(design);
    inventory::DesignPlacement::PlaceElement(design, inventory::ekText, 8, 8, 2024);
    inventory::DesignPlacement::PlaceButtons(design, 400, 200);
    inventory::InventoryCatalogue catalogue(windows->frmMain().Data(), platform::QtUserMessages());
    ASSERT_EQ(catalogue.SaveDesignAsInventory(name, design), inventory::SaveOutcome::Saved);
  }

  // Every control lies inside the window and every caption fits its control.
  static void ExpectNothingClipped(QWidget& window) {
    const QRect inside = window.rect();
    for (QWidget* child : window.findChildren<QWidget*>()) {
      // geometry() is relative to the parent, so it can be compared with the window's own
      // rectangle for direct children only.
      if (!child->isVisible() || child->parentWidget() != &window) continue;
      EXPECT_TRUE(inside.contains(child->geometry())) << child->objectName().toStdString();
      // A wrapping label may be narrower than its size hint and still show its whole text, so it
      // is left out.
      if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      }
      if (auto* button = qobject_cast<QPushButton*>(child)) {
        // The raw text is measured, with any ampersand that marks a shortcut included.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
      }
    }
  }

  static void Shoot(QWidget& window, const std::string& name) {
    // Sizes and contents are settled only once the window is on the screen, so this comes before
    // the check and the grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Clipping is reported with EXPECT, so the picture is still saved and shows what went wrong.
    ExpectNothingClipped(window);
    // Null when the variable is not set, and the name then gets no suffix. With "-large" the file
    // is inventory-chooser-large.png.
    const char* suffix = std::getenv("QUILLERY_SHOT_SUFFIX");
    QDir folder(QStringLiteral(QUILLERY_SCREENSHOT_DIR));
    folder.mkpath(".");
    const QString path = folder.filePath(QString::fromStdString(name + (suffix ? suffix : "") + ".png"));
    ASSERT_TRUE(window.grab().save(path, "PNG")) << path.toStdString();
    std::cout << "screenshot: " << path.toStdString() << "\n";
  }

  // Selects by code, not by a click. All rows are visited, so the last of several equal names
  // wins, and an unknown name leaves the selection alone.
  static void Choose(QTreeWidget& list, const QString& text) {
    for (QTreeWidgetItemIterator it(&list); *it; ++it)
      if ((*it)->text(0) == text) list.setCurrentItem(*it);
  }

  // Members are destroyed in reverse order, so the windows go before the message script and the
  // folder they work in.
  testsupport::TempFolder root;
  platform::ScopedScriptedMessages messages;
  MainWindowOptions options;
  std::unique_ptr<AppWindows> windows;
};

TEST_F(CatalogueScreenshots, InventoryChooser) {
  windows->frmLoadInventory().ShowChooser(inventory::mdEdit);
  Choose(windows->frmLoadInventory().FolderList(), "Coins");
  Shoot(windows->frmLoadInventory(), "inventory-chooser");
}

TEST_F(CatalogueScreenshots, TemplateChooser) {
  // Delete mode is only displayed here; nothing is confirmed, so no template is removed.
  windows->frmLoadTemplate().ShowChooser(inventory::mdDelete);
  Choose(windows->frmLoadTemplate().FolderList(), "Old Stamps");
  Shoot(windows->frmLoadTemplate(), "template-chooser");
}

TEST_F(CatalogueScreenshots, NamingDialog) {
  windows->frmSaveInventory().ShowDialog();
  // Typed key by key, so the field shows the name as after real input.
  QTest::keyClicks(&windows->frmSaveInventory().NameField(), "Garden Tools");
  Shoot(windows->frmSaveInventory(), "naming-dialog");
}

}  // namespace
}  // namespace app
