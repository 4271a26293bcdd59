// TfrmMain: the program's main window, a thin strip across the top of the screen.
//
// Its menu and its three tab pages are the program's only entry points. It owns, for the whole
// run, the database objects (InventoryDatabase) and is always in one of five states that enable
// its pages and buttons.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/ProgressDialog.h"
#include "designer/MainWindowLink.h"
#include "inventory/InventoryDatabase.h"

class QAction;
class QFrame;
class QPushButton;
class QTabWidget;

namespace app {

struct MainWindowOptions {
  std::string programFolder;        // the data root
  int screenDpi = 0;                // 0: ask the screen
  QString helpDocument;             // empty: the installed user guide (HelpDocument.h)
  ff::FileSystem* files = nullptr;  // what the engine reads and writes through; null: the machine's
};

class TfrmMain : public QMainWindow, public designer::MainWindowLink {
  Q_OBJECT

 public:
  enum Page { kPageOpen = 0, kPageElements = 1, kPageMaintenance = 2 };

  explicit TfrmMain(const MainWindowOptions& options);
  ~TfrmMain() override;

  const std::string& ProgramFolder() const { return programFolder_; }
  inventory::InventoryDatabase& Data() override { return *data_; }
  // Where the windows below it start: under its frame, title bar and all, so none covers it.
  int MainWindowHeight() const override { return frameGeometry().bottom() + 1; }
  void SetMainCaption(const QString& caption) override { setWindowTitle(caption); }

  bool ConnectInventoryFolder(const std::string& folder) { return data_->ConnectInventoryFolder(folder); }
  void ReleaseDatabase() { data_->ReleaseDatabase(); }
  void ShowHelp();

  void ShowClosedState() override;
  void ShowAddingState() override;
  void ShowFindingState() override;
  void ShowDesignState() override;
  void ShowOpenState() override;

  // 120 pixels per inch is a large-font screen; everything else counts as normal.
  static bool IsLargeFontScreen(int dpi) { return dpi == 120; }
  static int WindowHeightFor(int dpi) { return IsLargeFontScreen(dpi) ? 150 : 120; }
  static constexpr int kWindowWidth = 793;

  // What the open state reads from the inventory form: does the design have a drop-down list or a
  // picture element. Installed by the inventory form; both false until then.
  void SetDesignFacts(std::function<bool()> hasDropDown, std::function<bool()> hasPicture);
  // Asked when the window is about to close, which ends the program: closes the other windows
  // (asking about unsaved work first) and says whether closing may go on.
  void SetCloseOthers(std::function<bool()> closeOthers) { closeOthers_ = std::move(closeOthers); }

  // The widgets, for the windows that place themselves below this one and for tests.
  QTabWidget* nbMainMenu() const { return nbMainMenu_; }
  QPushButton* Button(const QString& objectName) const;
  QAction* MenuAction(const QString& objectName) const;

 signals:
  // Requests to the windows that do the work; emitted after this window has changed its own state.
  void InventoryChooserRequested(bool deleteMode);
  void TemplateChooserRequested(bool deleteMode);
  void BlankDesignRequested();
  // The button's object name: "btnAdd", "btnEdit", "btnDelete", "btnView", "btnReports".
  void RecordWorkRequested(const QString& button);
  // "btnText", "btnDropdown", "btnMemo", "btnPicture", "btnMoney", "btnQty", "btnDate", "btnTime",
  // "btnDeleteElement".
  void ElementPlacementRequested(const QString& button);
  // "btnEditDropdown", "btnBulkLoad", "btnMake".
  void MaintenanceRequested(const QString& button);
  void AboutRequested();

 private:
  void BuildMenu();
  void BuildPages();
  void BuildSeparator();
  QPushButton* AddButton(QWidget* page, const QString& name, const QString& caption, const QString& hint);
  void SetRecordButtons(bool enabled);
  // While a long run works on the database, the menu commands that would close or re-point it and
  // the pages' buttons are disabled, and closing the window asks first; afterwards all is as before.
  void SetLongRun(bool running);
  void closeEvent(QCloseEvent* event) override;
  void SetPages(bool open, bool elements, bool maintenance, Page shown);

  // Menu actions.
  void OnOpen();
  void OnCreateBlank();
  void OnCreateFromTemplate();
  void OnDeleteInventory();
  void OnDeleteTemplate();
  void OnAbout();

  std::string programFolder_;
  QString helpDocument_;
  std::unique_ptr<inventory::InventoryDatabase> data_;
  // Shows the word index make while it runs; goes before the make it watches.
  std::unique_ptr<TrbProgressDialog> rbProgressDialog1_;
  QTabWidget* nbMainMenu_ = nullptr;
  QFrame* separatorGrey_ = nullptr;
  QFrame* separatorWhite_ = nullptr;
  // What a long run disabled, to be enabled again when it ends.
  std::vector<QAction*> heldActions_;
  bool heldPages_ = false;
  // The person asked to close while a run was under way.
  bool closeWhenRunEnds_ = false;
  std::function<bool()> hasDropDown_;
  std::function<bool()> hasPicture_;
  std::function<bool()> closeOthers_;
};

}  // namespace app
