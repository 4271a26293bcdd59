/*
 * Builds the main window, its menu and three notebook pages from fixed tables, and turns clicks
 * into signals, leaving the work to whoever is connected. The Show...State methods decide which
 * pages and buttons can be used, going through SetPages. When the database reports a long run,
 * SetLongRun holds the notebook and the menu items that open, create, delete or exit. closeEvent
 * refuses to close during a run, but can leave a request that SetLongRun carries out when the run
 * ends.
 */
#include "app/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/HelpDocument.h"
#include "platform/DocumentOpener.h"
#include "platform/MessageService.h"

namespace app {

namespace {

constexpr const char* kHelpFailed =
    "Quillery Help could not start.\n"
    "Microsoft Internet Exployer must be installed\n"
    "for Quillery help to be displayed.\n"
    "It is possible the Help file has been deleted.\n"
    "The file name is QuilrHelp.chm and should be in\n"
    "the same folder/directory as Quillbox.exe, the\n"
    "Quillery system program.\n"
    "Quillery Help may also be started from\n"
    "Start Menu and the Quillery folder.\n";

// One button of a notebook page. The name is both the object name that Button() searches for and
// the text its page's signal carries, so renaming one here means changing those users too. With
// farRight the button is pushed to the right end of the row.
struct ButtonSpec {
  const char* name;
  const char* caption;
  const char* hint;
  bool farRight;
};

constexpr ButtonSpec kOpenPage[] = {
    {"btnAdd", "Add", "Add records to the current  Inventory", false},
    {"btnEdit", "Edit", "Change existing records in the current Inventory", false},
    {"btnDelete", "Delete", "Delete records from the current Inventory", false},
    {"btnView", "View", "", false},
    {"btnReports", "Reports", "Produce reports from the current Inventory", false},
};

constexpr ButtonSpec kElementsPage[] = {
    {"btnText", "Text", "Field for things such as names", false},
    {"btnDropdown", "Dropdown List", "Field for selection lists", false},
    {"btnMemo", "Memo", "Field for free form text such as descriptions", false},
    {"btnPicture", "Picture", "Field for a picture", false},
    {"btnMoney", "Money", "Field for value of Items", false},
    {"btnQty", "Qty", "Field for quantity or counts", false},
    {"btnDate", "Date", "Field for Dates", false},
    {"btnTime", "Time", "Field for Times", false},
    {"btnDeleteElement", "Delete", "Delete the selected element", true},
};

constexpr ButtonSpec kMaintenancePage[] = {
    {"btnEditDropdown", "Edit Dropdown List", "Select a Dropdown List to edit", false},
    {"btnBulkLoad", "Bulk Load Images", "", false},
    {"btnMake", "Make", "Rebuild Words Search Table", true},
};

// Needs the application object to exist, since the executable's folder is asked of it.
QString DefaultHelpDocument() { return FindHelpDocument(QCoreApplication::applicationDirPath()); }

}  // namespace

// An empty helpDocument falls back on the default search. Until SetDesignFacts supplies real
// answers, both design questions answer false, so ShowOpenState can call them at any time.
TfrmMain::TfrmMain(const MainWindowOptions& options)
    : programFolder_(options.programFolder),
      helpDocument_(options.helpDocument.isEmpty() ? DefaultHelpDocument() : options.helpDocument),
      data_(std::make_unique<inventory::InventoryDatabase>(
          options.programFolder, options.files != nullptr ? *options.files : ff::PosixFiles())),
      hasDropDown_([] { return false; }),
      hasPicture_([] { return false; }) {
  setObjectName("frmMain");
  setWindowTitle(kStartCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  rbProgressDialog1_ = std::make_unique<TrbProgressDialog>(this);
  rbProgressDialog1_->SetEngine(&data_->wordIndex.rbMake1);

  BuildMenu();
  BuildPages();
  BuildSeparator();

  // Zero means "measure the screen", and the result is rounded, so 95.6 becomes 96; any other
  // value is used as given.
  int dpi = options.screenDpi;
  if (dpi == 0 && screen() != nullptr) dpi = qRound(screen()->logicalDotsPerInch());
  setFixedSize(kWindowWidth, WindowHeightFor(dpi));
  move(1, 1);
  ShowClosedState();
  // Connected last, because SetLongRun uses the menu and the notebook built above.
  data_->onLongRun = [this](bool running) { SetLongRun(running); };
}

// The callback holds a pointer to this window, so it is cut before the members it uses are
// destroyed.
TfrmMain::~TfrmMain() {
  if (data_) data_->onLongRun = nullptr;
}

// Called with true when a long run starts and false when it ends. The start records what it
// disables and the end restores just that.
void TfrmMain::SetLongRun(bool running) {
  if (running) {
    for (const char* name :
         {"mnuOpen", "mnuCreateBlank", "mnuCreateTemplate", "mnuExit", "mnuDeleteInventory", "mnuDeleteTemplate"}) {
      QAction* action = MenuAction(name);
      // An item that is already off is not recorded, so the end of the run does not switch it on
      // by mistake.
      if (action == nullptr || !action->isEnabled()) continue;
      action->setEnabled(false);
      heldActions_.push_back(action);
    }
    // The notebook is disabled as a whole, which leaves the settings SetPages made for each page
    // untouched.
    heldPages_ = nbMainMenu_->isEnabled();
    nbMainMenu_->setEnabled(false);
    return;
  }
  for (QAction* action : heldActions_) action->setEnabled(true);
  heldActions_.clear();
  nbMainMenu_->setEnabled(heldPages_);
  // Set by closeEvent when the person agreed to stop the run; cleared first so that one request
  // gives one close.
  if (closeWhenRunEnds_) {
    closeWhenRunEnds_ = false;
    // Once the run's caller has finished with the database too.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Closing ends the program and its database: not in the middle of a long run. The person may have
  // the run stopped, where it can be, and the window closed once it has ended.
  if (data_->LongRunActive()) {
    event->ignore();
    if (platform::Messages().AskYesNo("Are You Sure?",
                                      "Work on the inventory is still under way.\nStop it and close?")) {
      // Set before the cancel, so that the request is already there should the run end within that
      // call.
      closeWhenRunEnds_ = true;
      data_->CancelLongRun();
    }
    return;
  }
  // The other windows go with this one, after a question about unsaved work.
  if (closeOthers_ && !closeOthers_()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TfrmMain::BuildMenu() {
  // Every menu and item has an Alt+letter, so the program can be worked by keyboard alone.
  auto add = [this](QMenu* menu, const char* name, const char* caption, auto slot) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, "mnuOpen", "&Open", &TfrmMain::OnOpen);
  QMenu* create = file->addMenu("&Create");
  add(create, "mnuCreateBlank", "&Blank Inventory", &TfrmMain::OnCreateBlank);
  add(create, "mnuCreateTemplate", "From a &Template", &TfrmMain::OnCreateFromTemplate);
  // Exit goes through close(), so it meets the same checks in closeEvent as the title bar's close
  // box.
  add(file, "mnuExit", "E&xit", &TfrmMain::close);
  QMenu* remove = menuBar()->addMenu("&Delete");
  add(remove, "mnuDeleteInventory", "&Inventory", &TfrmMain::OnDeleteInventory);
  add(remove, "mnuDeleteTemplate", "&Template", &TfrmMain::OnDeleteTemplate);
  QMenu* help = menuBar()->addMenu("&Help");
  add(help, "mnuUserGuide", "&User Guide", &TfrmMain::ShowHelp);
  add(help, "mnuAbout", "&About", &TfrmMain::OnAbout);
}

QPushButton* TfrmMain::AddButton(QWidget* page, const QString& name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, page);
  button->setObjectName(name);
  if (!hint.isEmpty()) button->setToolTip(hint);
  // Buttons take the focus by Tab but not by a click, so clicking one leaves the focus where it
  // was.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

void TfrmMain::BuildPages() {
  nbMainMenu_ = new QTabWidget(this);
  nbMainMenu_->setObjectName("nbMainMenu");
  nbMainMenu_->setStyleSheet("QTabBar::tab:selected { font-weight: bold; }");
  nbMainMenu_->setDocumentMode(false);

  // The signal is a pointer to member, which lets one loop wire all three pages although each
  // reports through its own signal.
  struct PageSpec {
    const char* caption;
    const ButtonSpec* buttons;
    size_t count;
    void (TfrmMain::*signal)(const QString&);
  } pages[] = {
      {"Inventory Open", kOpenPage, std::size(kOpenPage), &TfrmMain::RecordWorkRequested},
      {"Inventory Elements", kElementsPage, std::size(kElementsPage), &TfrmMain::ElementPlacementRequested},
      {"Inventory Maintenance", kMaintenancePage, std::size(kMaintenancePage), &TfrmMain::MaintenanceRequested},
  };
  for (const PageSpec& spec : pages) {
    auto* page = new QWidget(nbMainMenu_);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, 4, 6, 4);
    for (size_t i = 0; i < spec.count; ++i) {
      const ButtonSpec& b = spec.buttons[i];
      // The stretch before a far-right button takes up the free width and pushes it to the edge.
      if (b.farRight) row->addStretch(1);
      QPushButton* button = AddButton(page, b.name, b.caption, b.hint);
      row->addWidget(button);
      QString name = b.name;
      auto signal = spec.signal;
      // Name and signal are captured by value because the loop's variables are gone when a click
      // comes. The window changes state before the signal is emitted, so a receiver that sets
      // another state has the last word.
      connect(button, &QPushButton::clicked, this, [this, name, signal] {
        if (name == "btnAdd")
          ShowAddingState();
        else if (name == "btnEdit" || name == "btnView" || name == "btnDelete")
          ShowFindingState();
        emit(this->*signal)(name);
      });
    }
    // Packs the buttons to the left. A row ending in a far-right button already has its stretch,
    // and a second one would pull that button away from the edge.
    if (!spec.buttons[spec.count - 1].farRight) row->addStretch(1);
    nbMainMenu_->addTab(page, spec.caption);
  }
  setCentralWidget(nbMainMenu_);
}

void TfrmMain::BuildSeparator() {
  // Two one-pixel lines along the top of the notebook, grey over white: an etched edge.
  auto line = [this](const char* name, const char* colour) {
    auto* frame = new QFrame(nbMainMenu_);
    frame->setObjectName(name);
    frame->setStyleSheet(QString("background-color: %1;").arg(colour));
    // The lines lie over the notebook, so mouse clicks must pass through to what is below.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
  };
  separatorGrey_ = line("lineGrey", "#808080");
  separatorWhite_ = line("lineWhite", "#ffffff");
  // No layout manages these frames, so they are placed by hand and then raised above the
  // notebook's other children.
  separatorGrey_->setGeometry(8, 1, kWindowWidth, 1);
  separatorWhite_->setGeometry(8, 2, kWindowWidth, 1);
  separatorGrey_->raise();
  separatorWhite_->raise();
}

// Null when no button has the name. The state methods below use the result unchecked, so the names
// they pass must match the button tables.
QPushButton* TfrmMain::Button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

QAction* TfrmMain::MenuAction(const QString& objectName) const { return findChild<QAction*>(objectName); }

void TfrmMain::SetDesignFacts(std::function<bool()> hasDropDown, std::function<bool()> hasPicture) {
  hasDropDown_ = std::move(hasDropDown);
  hasPicture_ = std::move(hasPicture);
}

void TfrmMain::SetRecordButtons(bool enabled) {
  for (const char* name : {"btnAdd", "btnEdit", "btnDelete", "btnView"}) Button(name)->setEnabled(enabled);
}

// Sets both the tab and its page for each of the three. The page to show is chosen last, because
// Qt may move to another tab when the current one is disabled.
void TfrmMain::SetPages(bool open, bool elements, bool maintenance, Page shown) {
  nbMainMenu_->setTabEnabled(kPageOpen, open);
  nbMainMenu_->setTabEnabled(kPageElements, elements);
  nbMainMenu_->setTabEnabled(kPageMaintenance, maintenance);
  nbMainMenu_->widget(kPageOpen)->setEnabled(open);
  nbMainMenu_->widget(kPageElements)->setEnabled(elements);
  nbMainMenu_->widget(kPageMaintenance)->setEnabled(maintenance);
  nbMainMenu_->setCurrentIndex(shown);
}

void TfrmMain::ShowClosedState() {
  SetPages(false, false, false, kPageOpen);
  SetRecordButtons(false);
  Button("btnReports")->setEnabled(false);
}

// Reports stays usable while records are added; ShowFindingState differs only in turning it off.
void TfrmMain::ShowAddingState() {
  SetPages(true, false, false, kPageOpen);
  SetRecordButtons(false);
  Button("btnReports")->setEnabled(true);
}

void TfrmMain::ShowFindingState() {
  SetPages(true, false, false, kPageOpen);
  SetRecordButtons(false);
  Button("btnReports")->setEnabled(false);
}

void TfrmMain::ShowDesignState() { SetPages(false, true, false, kPageElements); }

// The two design questions are asked afresh on each call, so the dropdown and bulk load buttons
// follow the design as it is now. Called before the design is loaded, it would set them from the
// old answers.
void TfrmMain::ShowOpenState() {
  SetPages(true, false, true, kPageOpen);
  SetRecordButtons(true);
  Button("btnReports")->setEnabled(true);
  Button("btnEditDropdown")->setEnabled(hasDropDown_());
  Button("btnBulkLoad")->setEnabled(hasPicture_());
}

// The message appears only when the opener reports failure, which includes the case where
// FindHelpDocument found no guide and gave its first candidate.
void TfrmMain::ShowHelp() {
  if (!platform::OpenDocument(helpDocument_)) platform::Messages().ShowMessage(kHelpFailed);
}

void TfrmMain::OnOpen() { emit InventoryChooserRequested(false); }

void TfrmMain::OnCreateBlank() {
  setWindowTitle("Create an Inventory");
  ShowDesignState();
  emit BlankDesignRequested();
}

void TfrmMain::OnCreateFromTemplate() {
  ShowDesignState();
  setWindowTitle("Create an Inventory from a Template");
  emit TemplateChooserRequested(false);
}

// The database is let go before the chooser is asked for, so the folder to be deleted is not still
// held open by this program.
void TfrmMain::OnDeleteInventory() {
  ReleaseDatabase();
  emit InventoryChooserRequested(true);
}

void TfrmMain::OnDeleteTemplate() {
  ReleaseDatabase();
  emit TemplateChooserRequested(true);
}

void TfrmMain::OnAbout() { emit AboutRequested(); }

}  // namespace app
