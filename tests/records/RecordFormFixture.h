// The whole program's windows over a fresh data root holding one inventory, "Pottery", built by
// the definition code with one element of every kind, opened as the inventory chooser opens it.
// Tests drive the windows with clicks and keys and read the tables through the main window's
// database objects.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/Windows.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "inventory/ElementKind.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/DesignBuilder.h"
#include "tests/support/TempFolder.h"

namespace records::testing {

using namespace designer;
using namespace inventory;

// Records what the main window and the record form ask of the Find dialog.
class FakeFind : public FindDialogOpener {
 public:
  void OpenFind(int mode) override { opened.push_back(mode); }
  void ResetFindNavigation() override { ++resets; }
  std::vector<int> opened;
  int resets = 0;
};

// saveLeft and saveTop place the Save button, and so the right and bottom edges of the form.
inline inventory::DesignModel PotteryDesign(int saveLeft = 420, int saveTop = 320) {
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Description", 30, 16, 16, 255, 21)
      .Add(ekMoney, "Price", 9, 16, 62, 76, 21)
      .Add(ekQuantity, "Quantity", 6, 120, 62, 51, 21)
      .Add(ekDate, "Purchase Date", 0, 16, 108, 104, 24)
      .Add(ekTime, "Time Bought", 0, 150, 108, 100, 21)
      .Add(ekDropDown, "Colour", 15, 16, 156, 127, 22, {"Blue", "Green", "Red"})
      .Add(ekMemo, "Notes", 0, 16, 202, 255, 89)
      .Add(ekPicture, "Photo", 0, 300, 16, 174, 116);
  return builder.Finish(saveLeft, saveTop);
}

class RecordFormFixture : public ::testing::Test {
 protected:
  static constexpr const char* kInventory = "Pottery";

  // files: what the engine works through, when a test breaks it; it must outlive the fixture.
  explicit RecordFormFixture(ff::FileSystem* files = nullptr) {
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    app::MainWindowOptions options;
    options.programFolder = root.Path();
    options.files = files;
    options.screenDpi = 96;
    windows = std::make_unique<app::AppWindows>(options);
    windows->RecordForm().SetFindDialog(&find);
    windows->frmMain().show();
  }

  ~RecordFormFixture() override { windows->RecordForm().SetFindDialog(nullptr); }

  // Saves a design as an inventory and opens it for records, as the chooser does.
  void OpenInventory(inventory::DesignModel design, const char* name = kInventory) {
    inventory::InventoryCatalogue catalogue(Data(), platform::QtUserMessages());
    ASSERT_EQ(catalogue.SaveDesignAsInventory(name, std::move(design)), inventory::SaveOutcome::Saved);
    ASSERT_TRUE(Form().OpenInventory(name, mdEdit));
  }
  void SetUp() override { OpenInventory(PotteryDesign()); }

  TfrmInventory& Form() { return windows->frmInventory(); }
  RecordController& Records() { return windows->RecordForm(); }
  inventory::InventoryDatabase& Data() { return windows->frmMain().Data(); }
  app::TfrmMain& Main() { return windows->frmMain(); }

  template <class Element>
  Element& Find(const char* name) {
    for (const auto& element : Form().ElementList())
      if (auto* found = dynamic_cast<Element*>(element.get()); found && found->ElementName() == name) return *found;
    throw std::runtime_error(std::string("no element ") + name);
  }
  TInventoryTextField& Description() { return Find<TInventoryTextField>("Description"); }
  TInventoryMoneyField& Price() { return Find<TInventoryMoneyField>("Price"); }
  TInventoryQtyField& Quantity() { return Find<TInventoryQtyField>("Quantity"); }
  TInventoryDateField& PurchaseDate() { return Find<TInventoryDateField>("Purchase Date"); }
  TInventoryTimeField& TimeBought() { return Find<TInventoryTimeField>("Time Bought"); }
  TInventoryComboBox& Colour() { return Find<TInventoryComboBox>("Colour"); }
  TInventoryMemo& Notes() { return Find<TInventoryMemo>("Notes"); }

  void ClickMain(const char* button) { QTest::mouseClick(Main().Button(button), Qt::LeftButton); }
  void ClickAction() { QTest::mouseClick(Form().SaveButton(), Qt::LeftButton); }
  void ClickCancel() { QTest::mouseClick(Form().CancelButton(), Qt::LeftButton); }
  bool MainButtonEnabled(const char* name) {
    QPushButton* button = Main().Button(name);
    return button->isEnabledTo(button->window());
  }

  // Focuses a field and types into it key by key, as a person would.
  void Type(QWidget& field, const QString& keys) {
    field.setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(&field, keys);
  }

  // Types text that the key names of the test library do not cover (any Unicode character).
  void TypeText(QWidget& field, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&field, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&field, &release);
    }
  }

  // Deletes a record through the form in Delete mode, answering Yes, and returns to the open
  // state as the Find dialog's Cancel does.
  void DeleteRecord(int id) {
    ASSERT_TRUE(Records().ShowRecord(id, mdDelete));
    messages->QueueAnswer(true);
    ClickAction();
    Main().ShowOpenState();
  }

  // Types a value into every element key by key; the memo gets two lines, the drop-down an entry
  // of its list.
  void TypeEveryValue() {
    Type(Description(), "Salt glazed crock");
    Type(Price(), "149.50");
    Type(Quantity(), "3");
    Type(PurchaseDate(), "07/04/24");
    Type(TimeBought(), "2:30 pm");
    Colour().setFocus();
    Colour().setEditText("Red");
    Type(Notes(), "Bought at the market.");
    QTest::keyClick(&Notes(), Qt::Key_Return);
    QTest::keyClicks(&Notes(), "Small chip.");
  }

  // Opens the form in Add mode with the main window's "Add", makes it the active window.
  void StartAdding() {
    ClickMain("btnAdd");
    ASSERT_TRUE(Form().isVisible());
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  }

  // Adds one record through the form: the text, memo and drop-down values typed, then Save.
  void AddRecord(const QString& description, const QString& notes = {}, const QString& colour = {},
                 const QString& price = {}) {
    if (!Form().isVisible() || Form().FormMode() != mdAdd) StartAdding();
    Type(Description(), description);
    if (!price.isEmpty()) Type(Price(), price);
    if (!notes.isEmpty()) Type(Notes(), notes);
    if (!colour.isEmpty()) {
      Colour().setFocus();
      Colour().setEditText(colour);
    }
    ClickAction();
  }

  std::vector<int> Search(const std::string& words) {
    rb::TrbSearch& search = Data().wordIndex.rbSearch1;
    search.SetSearchFor(words);
    search.Execute();
    return search.MatchingLocations();
  }

  int64_t RecordCount() {
    ff::TffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    const int64_t count = table.RecordCount();
    table.Close();
    return count;
  }

  std::vector<int> RecordIDs() {
    ff::TffTable& table = Data().rbfftCurInventory;
    table.SetIndexName("ID");
    table.Open();
    std::vector<int> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.push_back(table.FieldByName("ID").AsInteger());
    table.Close();
    return ids;
  }

  testsupport::TempFolder root;
  platform::ScopedScriptedMessages messages;
  FakeFind find;
  std::unique_ptr<app::AppWindows> windows;
};

}  // namespace records::testing
