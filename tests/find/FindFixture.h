// The Find dialog and the found-records grid over an inventory built by the definition code,
// holding four records typed through the record form.
#pragma once

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "find/Find.h"
#include "find/GridReport.h"
#include "tests/records/RecordFormFixture.h"

namespace find {

using namespace designer;
using namespace inventory;

// The design has no picture element, so several matches lead to the grid in whichever mode the
// search ran. Price and Notes are there as fields the dialog must leave out of its search list.
inline inventory::DesignModel ShopDesign() {
  testsupport::DesignBuilder builder;
  builder.Add(ekText, "Description", 30, 16, 16, 255, 21)
      .Add(ekText, "Color", 20, 16, 62, 127, 21)
      .Add(ekMoney, "Price", 9, 160, 62, 76, 21)
      .Add(ekDropDown, "Kind", 15, 16, 108, 127, 22, {"Bowl", "Jug", "Vase"})
      .Add(ekMemo, "Notes", 0, 16, 156, 255, 60);
  return builder.Finish(420, 320);
}

class FindDialog : public records::testing::RecordFormFixture {
 protected:
  // The presenter is replaced by one that notes the IDs and the mode instead of showing a window.
  // A search that finds one record does not reach it, so an empty list tells a test that no found
  // set was presented.
  FindDialog() {
    windows->RecordForm().SetFindDialog(&Dialog());
    Dialog().SetFoundSetPresenter([this](ff::TDataSet& found, int mode) {
      presentedMode = mode;
      presented.clear();
      for (found.First(); !found.Eof(); found.Next()) presented.push_back(found.FieldByName("ID").AsInteger());
    });
  }
  // Detaches the dialog while the base fixture, and the windows it owns, still exist.
  ~FindDialog() override { windows->RecordForm().SetFindDialog(nullptr); }

  // Tests rely on these records getting the IDs 1 to 4 in this order. The colors are chosen so
  // that "red" is a whole word in record 1 but just the start of a word in record 2.
  void SetUp() override {
    OpenInventory(ShopDesign());
    AddShopRecord("Dark Red jug", "Dark Red", "1");
    AddShopRecord("garden bowl", "REDWOOD", "2");
    AddShopRecord("sea vase", "Blue", "3");
    AddShopRecord("o'brien 50%_off; lot", "Green", "4");
    ClickCancel();
  }

  void AddShopRecord(const QString& description, const QString& color, const QString& price) {
    // If the form is still open in add mode from the record before, the next one is typed straight
    // into it.
    if (!Form().isVisible() || Form().FormMode() != mdAdd) StartAdding();
    Type(Description(), description);
    Type(Find<TInventoryTextField>("Color"), color);
    Type(Price(), price);
    ClickAction();
  }

  TfrmFind& Dialog() { return windows->frmFind(); }
  template <class Widget>
  Widget& Control(const char* name) {
    // Looks the control up by object name and type; a wrong name throws with that name in the
    // message instead of leaving a null pointer to be used.
    auto* widget = Dialog().findChild<Widget*>(name);
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return *widget;
  }
  QPushButton& Button(const char* name) { return Control<QPushButton>(name); }
  void Click(const char* name) { QTest::mouseClick(&Button(name), Qt::LeftButton); }

  // Chooses a field from the list with the keyboard and types the value, as a person would.
  void FieldSearch(const QString& field, const QString& value) {
    ActivateDialog();
    auto& list = Control<QComboBox>("cbFieldList");
    // Entering the list clears the search text, so a test that wants both kinds of search must
    // call WordSearch after this.
    list.setFocus(Qt::MouseFocusReason);
    list.setCurrentIndex(list.findText(field));
    // Asked after the field is chosen, because the choice decides whether a drop-down list stands
    // in place of the plain value box.
    if (Dialog().ValueBox()) {
      Dialog().ValueBox()->setFocus();
      Dialog().ValueBox()->setEditText(value);
    } else {
      TypeText(Control<QLineEdit>("pfFind"), value);
    }
  }
  // Focus moves only inside the active window.
  void ActivateDialog() {
    Dialog().activateWindow();
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
  }
  void WordSearch(const QString& words) { TypeText(Control<QLineEdit>("sfSearchPhrase"), words); }

  std::vector<int> presented;
  int presentedMode = 0;
};

// The found list as the program shows it: the grid.
class GridReport : public FindDialog {
 protected:
  GridReport() {
    // Runs after the base constructor and so replaces its presenter: in these tests found sets go
    // to the real grid and presented stays empty.
    Dialog().SetFoundSetPresenter([this](ff::TDataSet& found, int mode) { Grid().ShowFoundGrid(found, mode); });
  }
  TfrmGridReport& Grid() { return windows->frmGridReport(); }
  QPushButton& GridButton(const char* name) { return *Grid().findChild<QPushButton*>(name); }
  QModelIndex Cell(int row, int column) { return Grid().Grid()->model()->index(row, column); }
  void DoubleClickRow(int row) {
    QTableView& view = *Grid().Grid();
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the view itself.
    const QRect cell = view.visualRect(Cell(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
  }
};

}  // namespace find
