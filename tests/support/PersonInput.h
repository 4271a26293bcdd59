// A person's mouse and keyboard on the program's windows: clicks delivered where a control shows,
// typing into the focused control, the menu bar opened and walked, rows of a folder list and the
// buttons on the pages of a tab widget.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/Main.h"

namespace testsupport {

// A left click where a control shows on its window, delivered to the window as the window system
// does: a hidden or covered control is not clicked.
inline void Click(QWidget& control, QPoint inControl = {-1, -1}) {
  QWidget* window = control.window();
  const QPoint at = control.mapTo(window, inControl.x() < 0 ? control.rect().center() : inControl);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

// Selects what the focused control holds and types over it.
inline void TypeOver(const QString& keys) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "typing " << keys.toStdString();
  QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(focused, keys);
}

inline void PressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

// Opens a menu of the main window's menu bar, then a sub-menu when one is named (else pass
// nullptr), and clicks the item of that object name.
inline void ChooseMenu(app::TfrmMain& main, const char* menu, const char* submenu, const char* item) {
  auto open = [](QMenu* shown) { return QTest::qWaitFor([shown] { return shown->isVisible(); }); };
  QMenuBar* bar = main.menuBar();
  QAction* top = nullptr;
  for (QAction* action : bar->actions())
    if (QString(action->text()).remove('&') == menu) top = action;
  ASSERT_NE(top, nullptr) << menu;
  Click(*bar, bar->actionGeometry(top).center());
  ASSERT_TRUE(open(top->menu()));
  QMenu* list = top->menu();
  for (QAction* action : list->actions()) {
    if (submenu == nullptr || QString(action->text()).remove('&') != submenu) continue;
    Click(*list, list->actionGeometry(action).center());
    ASSERT_TRUE(open(action->menu()));
    list = action->menu();
  }
  QAction* chosen = main.MenuAction(item);
  ASSERT_NE(chosen, nullptr) << item;
  Click(*list, list->actionGeometry(chosen).center());
}

inline QTreeWidgetItem* Row(QTreeWidget& list, const QString& text) {
  for (QTreeWidgetItemIterator it(&list); *it; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

inline void ClickRow(QTreeWidget& list, const QString& text, bool twice = false) {
  QTreeWidgetItem* item = Row(list, text);
  ASSERT_NE(item, nullptr) << text.toStdString();
  const QPoint at = list.visualItemRect(item).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

// Brings the page holding the button to the front by its tab, then clicks the button.
inline void ClickOnPage(QTabWidget& pages, QPushButton& button) {
  QTabBar* tabs = pages.tabBar();
  const int page = pages.indexOf(button.parentWidget());
  if (page >= 0 && pages.currentIndex() != page)
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
  ASSERT_EQ(pages.currentWidget(), button.parentWidget()) << "its page cannot be chosen";
  QTest::mouseClick(&button, Qt::LeftButton);
}

}  // namespace testsupport
