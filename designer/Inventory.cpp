/*
 * Runs the inventory form through its life: the opening paths clear the old elements, connect a
 * folder and load a definition into new ones, and closing reports back to the main window.
 * formMode_ picks which of the two roles is handed painting, mouse and key events, so it is set
 * before anything is cleared or loaded. elements_ owns the elements, while the Save, Cancel and
 * picture pointers only point into it and must be reset before their element is freed. The record
 * modes also fit the form to the screen, starting from layoutExtent_.
 */
#include "designer/Inventory.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "designer/DefinitionLoader.h"
#include "designer/DesignSnapshot.h"
#include "designer/FormGeometry.h"
#include "designer/FormScroller.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryPictureP.h"
#include "designer/MainWindowLink.h"
#include "designer/PrimaryScreen.h"
#include "designer/WindowFrame.h"
#include "inventory/FieldName.h"
#include "inventory/InventoryDatabase.h"
#include "platform/PathResolver.h"
#include "platform/PendingEvents.h"
#include "platform/QtUserMessages.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

constexpr const char* kDefinitionFile = "InventoryDef.FF2";

// Text the code page cannot hold turns into an empty string here, so a caller that must tell the
// two apart converts for itself, as AppendListItem does with the item.
std::string Stored(const QString& text) { return platform::Utf8ToWin1252(text.toStdString()).value_or(std::string()); }

}  // namespace

// Both roles start as plain base objects, so ActiveRole has something to return before the real
// ones are installed.
TfrmInventory::TfrmInventory(MainWindowLink& main)
    : QWidget(nullptr, Qt::Window),
      main_(main),
      designRole_(std::make_unique<InventoryDesignRole>()),
      recordRole_(std::make_unique<InventoryRecordRole>()) {
  setObjectName("frmInventory");
  setFont(QFont(QStringLiteral("Arial"), 8));
  scroller_ = std::make_unique<FormScroller>(*this);
}

// Members are destroyed in reverse order of declaration, which by itself would take the roles and
// the scroller before elements_.
TfrmInventory::~TfrmInventory() {
  // The elements go before the roles that may refer to them.
  elements_.clear();
}

// The role must not be null: ActiveRole and the opening paths use it without a check. The previous
// role is destroyed here.
void TfrmInventory::SetDesignRole(std::unique_ptr<InventoryDesignRole> role) { designRole_ = std::move(role); }

void TfrmInventory::SetRecordRole(std::unique_ptr<InventoryRecordRole> role) { recordRole_ = std::move(role); }

InventoryFormRole& TfrmInventory::ActiveRole() {
  if (inventory::IsDesignMode(formMode_)) return *designRole_;
  return *recordRole_;
}

// The button pointers convert to their InventoryElement base for the comparison, so the addresses
// match even though that base is not the first. The reference is dead once this returns.
void TfrmInventory::FreeElement(const InventoryElement& element) {
  if (&element == saveButton_) saveButton_ = nullptr;
  if (&element == cancelButton_) cancelButton_ = nullptr;
  if (&element == pictureElement_) pictureElement_ = nullptr;
  std::erase_if(elements_, [&](const auto& owned) { return owned.get() == &element; });
}

// The pointers are cleared before the elements are destroyed, and pending events run only after
// the list is empty, so a handler that runs in here finds no freed element.
void TfrmInventory::ClearElements() {
  recordRole_->HidePictureMenu();
  saveButton_ = nullptr;
  cancelButton_ = nullptr;
  pictureElement_ = nullptr;
  elements_.clear();
  platform::ProcessPendingEvents();
  designRole_->ElementsCleared();
}

// Each call adds a connection, so hand over a button once. The connection ends when the button is
// destroyed; null only forgets the button.
void TfrmInventory::SetSaveButton(TInventoryButton* button) {
  saveButton_ = button;
  if (button != nullptr) connect(button, &QPushButton::clicked, this, &TfrmInventory::SaveClicked);
}

void TfrmInventory::SetCancelButton(TInventoryButton* button) {
  cancelButton_ = button;
  if (button != nullptr) connect(button, &QPushButton::clicked, this, &TfrmInventory::CancelClicked);
}

// In mdDesignTemplate a click does nothing; a loaded template is saved like a blank design because
// LoadDefinition leaves the form in mdDesign.
void TfrmInventory::SaveClicked() {
  if (formMode_ == inventory::mdDesign)
    emit NamingDialogRequested();
  else if (!inventory::IsDesignMode(formMode_))
    recordRole_->SaveClicked();
}

void TfrmInventory::CancelClicked() {
  if (inventory::IsDesignMode(formMode_))
    CloseDiscarding();
  else
    recordRole_->CancelClicked();
}

// The mode is already mdNone when close() reaches closeEvent, so the role told there is the one
// ActiveRole picks for mdNone, not the one for the mode being left.
void TfrmInventory::CloseDiscarding() {
  main_.Data().ffdbInventory.CloseDataSets();
  main_.ShowClosedState();
  formMode_ = inventory::mdNone;
  close();
}

// Only OpenInventory sets these; blank designs and templates leave the names of the last opened
// inventory in place.
void TfrmInventory::SetInventoryNames(const QString& name, const std::string& folder) {
  inventoryName_ = name;
  inventoryFolder_ = folder;
  imagesFolder_ = platform::JoinPath(folder, "Images");
}

void TfrmInventory::MakeSizeable() {
  // A design's form is sizeable; an opened inventory's is fixed at its layout's size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

bool TfrmInventory::LoadDefinition(const std::string& fileName, int mode) {
  inventory::InventoryDefinition definition = main_.Data().Definition(platform::QtUserMessages());
  DefinitionLoader loader(*this, definition);
  if (!loader.LoadDefinition(fileName, mode)) return false;
  std::optional<QRect> save;
  // The geometry is copied because a definition may leave the form without a Save button; save
  // then stays empty.
  if (saveButton_ != nullptr) save = saveButton_->geometry();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Uses formMode_, not mode, since loading can change the form's mode.
  const QRect place = FormGeometry::Place(formMode_, screen ? screen->size() : QSize(1024, 768),
                                          main_.MainWindowHeight(), save, size());
  move(place.topLeft());
  resize(place.size());
  // Takes the computed size, not size(): the resize above runs resizeEvent, which may already have
  // cut the window to the screen.
  layoutExtent_ = place.size();
  return true;
}

// The mode, captions and names change and the old elements go before the folder is connected, so
// after a false return the form is empty or partly loaded, not back at the previous inventory.
bool TfrmInventory::OpenInventory(const QString& name, int mode) {
  formMode_ = mode;
  designRole_->ElementsCleared();
  hasPicture_ = false;
  recordRole_->HidePictureMenu();
  main_.SetMainCaption(name);
  setWindowTitle(name);
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  SetInventoryNames(name, catalogue.InventoryFolderOf(name.toStdString()));
  scroller_->Reset();
  ClearElements();
  // The size the last inventory was fixed at must not hold this one's layout.
  MakeSizeable();
  // Must come before LoadDefinition, which reads from the connected folder.
  if (!main_.Data().ConnectInventoryFolder(inventoryFolder_)) return false;
  if (!LoadDefinition(kDefinitionFile, mode)) return false;
  // Replaces the place LoadDefinition chose with one fitted to the room on the screen, and fixes
  // the size.
  PlaceRecordForm(main_.MainWindowHeight());
  update();
  recordRole_->InventoryOpened();
  if (mode == inventory::mdEdit) main_.ShowOpenState();
  return true;
}

void TfrmInventory::StartBlankDesign() {
  formMode_ = inventory::mdDesign;
  scroller_->Reset();
  MakeSizeable();
  ClearElements();
  hasPicture_ = false;
  hasDropDown_ = false;
  // Comes last because the role creates the new buttons, which ClearElements would free again.
  designRole_->StartBlankDesign();
}

bool TfrmInventory::OpenTemplateForDesign(const QString& name) {
  formMode_ = inventory::mdDesignTemplate;
  scroller_->Reset();
  MakeSizeable();
  ClearElements();
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  if (!main_.Data().ConnectInventoryFolder(catalogue.TemplateFolderOf(name.toStdString()))) return false;
  if (!LoadDefinition(kDefinitionFile, inventory::mdDesignTemplate)) return false;
  update();
  main_.ShowDesignState();
  designRole_->TemplateLoaded();
  return true;
}

inventory::DesignModel TfrmInventory::TakeDesignSnapshot() const {
  return designer::TakeDesignSnapshot(elements_, tabOrders_, saveButton_, cancelButton_);
}

// Outcomes other than Saved and Declined are only returned; the form and its design stay as they
// are.
inventory::SaveOutcome TfrmInventory::SaveDesignAsInventory(const QString& name) {
  inventory::InventoryCatalogue catalogue(main_.Data(), platform::QtUserMessages());
  const inventory::SaveOutcome outcome = catalogue.SaveDesignAsInventory(name.toStdString(), TakeDesignSnapshot());
  if (outcome == inventory::SaveOutcome::Saved) {
    formMode_ = inventory::mdNone;
    // "Create an Inventory" would say a design is still under way.
    main_.SetMainCaption(MainWindowLink::kStartCaption);
    close();
  } else if (outcome == inventory::SaveOutcome::Declined && saveButton_ != nullptr) {
    // The window is activated first, since focus set in an inactive window takes effect only once
    // it becomes active.
    activateWindow();
    saveButton_->setFocus();
  }
  return outcome;
}

void TfrmInventory::PlaceRecordForm(int top) {
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize frame = FrameExtent(*this);
  top = std::max(top, available.top());
  const int left = available.left() + 1;
  // QRect's right() and bottom() are the last pixel inside, hence the + 1. With 1920 by 1040
  // available from 0, 0, top 100 and a frame of 16 by 39, left is 1 and the room is 1903 by 901.
  const QSize room(available.right() + 1 - left - frame.width(), available.bottom() + 1 - top - frame.height());
  MakeSizeable();
  // Fitting starts from the designed extent, not the present size, so calling this again does not
  // shrink the form further.
  const QSize client = scroller_->Fit(layoutExtent_, room, {saveButton_, cancelButton_});
  move(left, top);
  setFixedSize(client);
}

// On false the drop-down keeps the items it had.
bool TfrmInventory::FillDropDown(TInventoryComboBox& element) {
  inventory::InventoryDefinition definition = main_.Data().Definition(platform::QtUserMessages());
  const std::optional<std::vector<std::string>> items = definition.Lists().ReadItems(Stored(element.ElementName()));
  if (!items) return false;
  QStringList texts;
  for (const std::string& item : *items) texts.append(QString::fromStdString(platform::Win1252ToUtf8(item)));
  element.SetItems(texts);
  return true;
}

// Writes only to the list table; the drop-down adds the entry to its own items when this returns
// true.
bool TfrmInventory::AppendListItem(TInventoryComboBox& element, const QString& text) {
  std::optional<std::string> item = platform::Utf8ToWin1252(text.toStdString());
  if (!item) {
    platform::QtUserMessages().ShowMessage("The entry \"" + text.toStdString() +
                                           "\" holds a character that cannot be stored.");
    return false;
  }
  inventory::InventoryDefinition definition = main_.Data().Definition(platform::QtUserMessages());
  return definition.Lists().AppendItem(Stored(element.ElementName()), *item);
}

// Covers the child controls that exist now, at any depth. Qt runs the filter installed last first,
// and the element installed its own while being constructed, so the form's comes before it.
void TfrmInventory::WatchKeys(QWidget& widget) {
  widget.installEventFilter(this);
  for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
}

// True from the role ends the key press here, so the control never receives it.
bool TfrmInventory::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && ActiveRole().KeyPress(static_cast<QKeyEvent&>(*event))) return true;
  return QWidget::eventFilter(watched, event);
}

// A role returns true when it has taken the event; otherwise the widget's default handling runs.
// Moves and releases follow the same rule.
void TfrmInventory::mousePressEvent(QMouseEvent* event) {
  if (!ActiveRole().MousePress(*event)) QWidget::mousePressEvent(event);
}

void TfrmInventory::mouseMoveEvent(QMouseEvent* event) {
  if (!ActiveRole().MouseMove(*event)) QWidget::mouseMoveEvent(event);
}

void TfrmInventory::mouseReleaseEvent(QMouseEvent* event) {
  if (!ActiveRole().MouseRelease(*event)) QWidget::mouseReleaseEvent(event);
}

void TfrmInventory::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  ActiveRole().Paint(painter);
}

// Without an enabled Cancel button Escape falls through to QWidget, so the key does no more than a
// click could.
void TfrmInventory::keyPressEvent(QKeyEvent* event) {
  // Escape is Cancel, as in every dialog; keys an element leaves alone come here.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && formMode_ != inventory::mdNone &&
      !inventory::IsDesignMode(formMode_) && cancelButton_ != nullptr && cancelButton_->isEnabled()) {
    CancelClicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The move and resize below can bring on another resizeEvent; this settles once KeepOnScreen
// returns the rectangle unchanged. If an outer size of 1936 by 1119 is cut to 1920 by 1080, a
// client area of 1920 by 1080 becomes 1904 by 1041.
void TfrmInventory::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect outer = frameGeometry();
  const QRect kept = FormGeometry::KeepOnScreen(outer, PrimaryScreenSize(), main_.MainWindowHeight());
  if (kept.topLeft() != outer.topLeft()) move(kept.topLeft());
  // The frame stays as it is; only the client area gives way.
  if (kept.size() != outer.size()) resize(size() - (outer.size() - kept.size()));
  ActiveRole().Resized();
}

// spontaneous() is true only for a close from the window system, so a close() called in code
// passes straight through and cannot loop back into CancelClicked.
void TfrmInventory::closeEvent(QCloseEvent* event) {
  // The title bar's close box in record work is the Cancel button: the same clean-up, and the
  // main window's buttons back.
  if (event->spontaneous() && formMode_ != inventory::mdNone && !inventory::IsDesignMode(formMode_)) {
    // Keeps the window open, leaving it to the record role whether the form closes.
    event->ignore();
    CancelClicked();
    return;
  }
  QWidget::closeEvent(event);
  main_.ShowClosedState();
  ActiveRole().Closed();
}

}  // namespace designer
