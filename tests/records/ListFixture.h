// The whole program over an inventory "Lists" with three drop-downs (Shelf Row: Top, Middle,
// Bottom, 15 characters; Days: the Days list; Years: 2003 down to 1984) and a text field, opened
// for records. Helpers read list tables and drive the list picker and the list editor.
#pragma once

#include <QAbstractItemView>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>

#include "inventory/DropDownLists.h"
#include "records/ListMaint.h"
#include "records/LoadList.h"
#include "tests/records/RecordFormFixture.h"
#include "tests/support/RecordedMessages.h"

namespace records::testing {

inline const QStringList kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

inline QStringList YearsFrom2003() {
  QStringList years;
  for (int year = 2003; year > 1983; --year) years.append(QString::number(year));
  return years;
}

inline std::vector<std::string> Bytes(const QStringList& items) {
  std::vector<std::string> bytes;
  for (const QString& item : items) bytes.push_back(item.toStdString());
  return bytes;
}

inline inventory::DesignModel ListsDesign() {
  testsupport::DesignBuilder builder;
  builder.Add(ekDropDown, "Shelf Row", 15, 16, 16, 127, 22, {"Top", "Middle", "Bottom"})
      .Add(ekDropDown, "Days", 30, 16, 62, 255, 22, Bytes(kDays))
      .Add(ekDropDown, "Years", 30, 16, 108, 255, 22, Bytes(YearsFrom2003()))
      .Add(ekText, "Note", 30, 16, 154, 255, 21);
  return builder.Finish(200, 210);
}

class ListFixture : public RecordFormFixture {
 protected:
  static constexpr const char* kLists = "Lists";

  void SetUp() override { OpenInventory(ListsDesign(), kLists); }

  TInventoryComboBox& Element(const char* name) { return Find<TInventoryComboBox>(name); }
  TfrmListMaint& Editor() { return windows->frmListMaint(); }
  TfrmLoadList& Picker() { return windows->frmLoadList(); }

  // The rows of a list table, in table order.
  QStringList Rows(const std::string& table) {
    testsupport::RecordedMessages quiet;
    inventory::DropDownLists lists(Data().ffdbInventory, Data().fftList, quiet);
    QStringList rows;
    if (auto items = lists.ReadItems(table))
      for (const std::string& item : *items) rows.append(QString::fromStdString(item));
    else
      rows.append("<cannot open>");
    return rows;
  }

  QStringList Shown(QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts.append(list.item(i)->text());
    return texts;
  }

  // Clicks a row of a list box as a person would.
  void ClickRow(QListWidget& list, int row) {
    QListWidgetItem* item = list.item(row);
    ASSERT_NE(item, nullptr) << row;
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(item).center());
  }
  void ClickRow(QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    ClickRow(list, list.row(found.front()));
  }

  void ClickEditor(const char* button) { QTest::mouseClick(Editor().Button(button), Qt::LeftButton); }

  // "Edit Dropdown List" on the main window's maintenance page.
  void OpenPicker() {
    QTabBar* pages = Main().nbMainMenu()->tabBar();
    QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier, pages->tabRect(app::TfrmMain::kPageMaintenance).center());
    ClickMain("btnEditDropdown");
    ASSERT_TRUE(Picker().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Picker()));
  }
  // The picker, then the list file clicked and "OK".
  void OpenEditor(const QString& fileName) {
    OpenPicker();
    ClickRow(Picker().flbLists(), fileName);
    QTest::mouseClick(&Picker().OkButton(), Qt::LeftButton);
    ASSERT_TRUE(Editor().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
  }
};

}  // namespace records::testing
