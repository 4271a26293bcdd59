/*
 * Builds the program's windows, connects them and takes them down again. The main window only
 * emits requests; the connections made in the constructor turn them into calls on the inventory
 * form, its record and design roles, or a dialog. Searches come back through PresentFoundSet,
 * which picks the window that lists the matches. Windows hold plain references to one another, so
 * the order of creation and destruction matters. The inventory form owns both roles, while
 * recordForm_ is just a borrowed pointer to one of them.
 */
#include "app/Windows.h"

#include <QScreen>

#include "app/CloseEveryWindow.h"
#include "app/ElementButtons.h"
#include "designer/DesignSurface.h"
#include "designer/InventoryComboBox.h"
#include "designer/LongRun.h"
#include "inventory/FieldName.h"
#include "inventory/FormMode.h"

namespace app {

// Members are initialised in the order the class declares them, so a window passed to another here
// must be declared before it. The callback given to frmSetDLType_ looks up the design role when it
// is called, because the drawing role is not set until the constructor's body runs.
AppWindows::AppWindows(const MainWindowOptions& options)
    : frmMain_(std::make_unique<TfrmMain>(options)),
      frmInventory_(std::make_unique<designer::TfrmInventory>(*frmMain_)),
      frmCSetup_(std::make_unique<designer::TfrmCSetup>(*frmInventory_)),
      frmSetDLType_(std::make_unique<designer::TfrmSetDLType>(
          [this](int kind) { frmInventory_->DesignRole().ArmElement(kind); })),
      frmListMaint_(std::make_unique<records::TfrmListMaint>(frmMain_->Data(), *frmMain_)),
      frmLoadInventory_(std::make_unique<TfrmLoadInventory>(*frmMain_, *frmInventory_)),
      frmLoadList_(std::make_unique<records::TfrmLoadList>(*frmListMaint_, *frmMain_)),
      frmLoadTemplate_(std::make_unique<TfrmLoadTemplate>(*frmMain_, *frmInventory_)),
      frmSaveInventory_(std::make_unique<TfrmSaveInventory>(*frmInventory_)),
      frmMyMessage_(std::make_unique<records::TfrmMyMessage>()),
      aboutBox_(std::make_unique<TAboutBox>()),
      frmBulkLoadNote_(std::make_unique<records::TfrmBulkLoadNote>()) {
  auto recordForm = std::make_unique<records::RecordController>(*frmInventory_);
  // The pointer is taken before the move, which leaves the local one empty. WireFind and
  // WirePictures both need it, so they come after this.
  recordForm_ = recordForm.get();
  frmInventory_->SetRecordRole(std::move(recordForm));
  WireFind();
  recordReport_ = std::make_unique<RecordFormReport>(frmMain_->Data(), [this] { return frmInventory_->HasPicture(); });
  recordForm_->SetReportPrinter(recordReport_.get());
  // The surface keeps using the setup dialog, which is why the destructor swaps this role out
  // before that dialog goes.
  frmInventory_->SetDesignRole(std::make_unique<designer::DesignSurface>(*frmInventory_, *frmCSetup_));
  WirePictures();
  // Passed as functions, so the main window gets the form's state at the moment it asks and not
  // the state at start-up.
  frmMain_->SetDesignFacts([this] { return frmInventory_->HasDropDown(); },
                           [this] { return frmInventory_->HasPicture(); });
  frmMain_->SetCloseOthers([this] { return CloseEveryWindow(*frmInventory_, *frmMain_); });
  // The receiving window is the connection's context object: Qt drops the connection when that
  // window is destroyed, so the main window can outlive it.
  QObject::connect(frmMain_.get(), &TfrmMain::InventoryChooserRequested, frmLoadInventory_.get(),
                   [this](bool deleteMode) {
                     frmLoadInventory_->ShowChooser(deleteMode ? inventory::mdDelete : inventory::mdEdit);
                   });
  QObject::connect(frmMain_.get(), &TfrmMain::TemplateChooserRequested, frmLoadTemplate_.get(),
                   [this](bool deleteMode) {
                     frmLoadTemplate_->ShowChooser(deleteMode ? inventory::mdDelete : TfrmLoadTemplate::kOpenForDesign);
                   });
  QObject::connect(frmMain_.get(), &TfrmMain::BlankDesignRequested, frmInventory_.get(),
                   [this] { frmInventory_->StartBlankDesign(); });
  QObject::connect(frmInventory_.get(), &designer::TfrmInventory::NamingDialogRequested, frmSaveInventory_.get(),
                   [this] { frmSaveInventory_->ShowDialog(); });
  QObject::connect(frmMain_.get(), &TfrmMain::RecordWorkRequested, frmInventory_.get(),
                   [this](const QString& button) { StartRecordWork(button); });
  QObject::connect(frmMain_.get(), &TfrmMain::MaintenanceRequested, frmInventory_.get(),
                   [this](const QString& button) { StartMaintenance(button); });
  QObject::connect(frmMain_.get(), &TfrmMain::ElementPlacementRequested, frmInventory_.get(),
                   [this](const QString& button) { ElementButtonPressed(button); });
  QObject::connect(frmListMaint_.get(), &records::TfrmListMaint::ListSaved, frmInventory_.get(),
                   [this](const QString& listName) { RefillDropDowns(listName); });
  QObject::connect(frmMain_.get(), &TfrmMain::AboutRequested, aboutBox_.get(), [this] {
    aboutBox_->show();
    aboutBox_->raise();
  });
}

// Runs after the record role exists, as the panel and bulk load take it by reference. The viewer
// and the panel need each other, so each is built first and then given a callback that reaches the
// other.
void AppWindows::WirePictures() {
  frmPicture_ = std::make_unique<records::TfrmPicture>(*frmMain_, *frmMyMessage_);
  pictures_ = std::make_unique<records::FormPictures>(*frmInventory_, *recordForm_);
  recordForm_->SetPictures(pictures_.get());
  frmPicture_->SetPictureSource([this] { return pictures_->CurrentPictureFile(); });
  pictures_->SetViewerOpener([this](int sizeCode) { return frmPicture_->OpenPictureViewer(sizeCode); });
  // Comes last because it takes the finished picture panel by reference.
  bulkLoad_ = std::make_unique<records::BulkLoadPictures>(*frmInventory_, *recordForm_, *pictures_, *frmBulkLoadNote_,
                                                          *frmMyMessage_);
}

void AppWindows::WireFind() {
  frmFind_ = std::make_unique<find::TfrmFind>(*frmMain_, *frmInventory_, *recordForm_);
  recordForm_->SetFindDialog(frmFind_.get());
  frmGridReport_ = std::make_unique<find::TfrmGridReport>(*frmMain_, *frmInventory_, *recordForm_);
  const QScreen* screen = frmMain_->screen();
  // The window is told the screen's height in pixels, or 768 when the main window has no screen.
  frmFoundPictures_ = std::make_unique<find::TfrmFoundPictures>(*frmMain_, *frmInventory_, *recordForm_,
                                                                screen ? screen->geometry().height() : 768);
  // Built last of the four, since it refers to the other three.
  frmWhichReport_ = std::make_unique<find::TfrmWhichReport>(*frmFind_, *frmGridReport_, *frmFoundPictures_);
  frmFind_->SetFoundSetPresenter([this](ff::TDataSet& found, int mode) { PresentFoundSet(found, mode); });
}

// The choice depends on the mode and on whether the form has a picture element now. Which Report
// then offers the lists it was built with.
void AppWindows::PresentFoundSet(ff::TDataSet& found, int mode) {
  if (find::FoundListFor(mode, frmInventory_->HasPicture()) == find::FoundList::kGrid)
    frmGridReport_->ShowFoundGrid(found, mode);
  else
    frmWhichReport_->AskWhichList(found, mode);
}

void AppWindows::StartRecordWork(const QString& button) {
  if (button == "btnAdd") {
    // The main window has entered the adding state; without a form to add in, it is open again.
    if (!recordForm_->StartMode(inventory::mdAdd)) frmMain_->ShowOpenState();
    return;
  }
  // The four buttons share one path and differ only in the mode handed to the Find dialog:
  // "btnView" opens it with mdView. A name not in the table does nothing.
  const std::pair<const char*, int> findModes[] = {{"btnEdit", inventory::mdEdit},
                                                   {"btnView", inventory::mdView},
                                                   {"btnDelete", inventory::mdDelete},
                                                   {"btnReports", inventory::mdReport}};
  for (const auto& [name, mode] : findModes)
    if (button == name) recordForm_->FindDialog().OpenFind(mode);
}

void AppWindows::ElementButtonPressed(const QString& button) {
  // Plain element buttons map straight to a kind. The drop-down button has none, so its dialog
  // asks first and arms the element through the callback given in the constructor.
  if (const std::optional<int> kind = ElementButtons::KindOf(button)) {
    frmInventory_->DesignRole().ArmElement(*kind);
  } else if (button == QLatin1String("btnDropdown")) {
    // Just under the main window, 300 pixels in from its left edge.
    const QRect main = frmMain_->frameGeometry();
    // With the main window's frame at left 100, top 50 and 200 high, the dialog opens at (400,
    // 250), the first row below the frame.
    frmSetDLType_->Open({main.left() + 300, main.top() + main.height()});
  } else if (button == QLatin1String("btnDeleteElement")) {
    frmInventory_->DesignRole().DeleteSelectedElement();
  }
}

void AppWindows::StartMaintenance(const QString& button) {
  if (button == "btnEditDropdown") frmLoadList_->PickListToEdit(frmInventory_->InventoryFolder());
  if (button == "btnMake") designer::LongRun::Command(frmMain_->Data(), [this] { recordForm_->RebuildWordIndex(); });
  if (button == "btnBulkLoad") bulkLoad_->Run();
}

// Finds the drop-downs by name: the element's stored field name is compared with the list's name,
// ignoring case, so a list "COLOR" refills an element stored as "Color". The loop does not stop at
// a match, so several drop-downs on one list are all refilled.
void AppWindows::RefillDropDowns(const QString& listName) {
  for (const auto& element : frmInventory_->ElementList()) {
    auto* dropDown = dynamic_cast<designer::TInventoryComboBox*>(element.get());
    if (dropDown == nullptr) continue;
    const QString table = QString::fromStdString(inventory::StoredFieldNameOf(dropDown->ElementName().toStdString()));
    if (table.compare(listName, Qt::CaseInsensitive) == 0) frmInventory_->FillDropDown(*dropDown);
  }
}

// Later windows go first, so nothing outlives the database objects the main window owns.
AppWindows::~AppWindows() {
  // The record role lives as long as the inventory form, longer than the Find dialog, the report
  // printer and the picture panel. Its plain pointers to them are cleared before they are
  // destroyed.
  recordForm_->SetFindDialog(nullptr);
  recordForm_->SetReportPrinter(nullptr);
  recordReport_.reset();
  // Goes before the three windows it refers to.
  frmWhichReport_.reset();
  frmFoundPictures_.reset();
  frmGridReport_.reset();
  frmFind_.reset();
  // Bulk load refers to the picture panel, the note and the message window, so it is destroyed
  // ahead of them.
  bulkLoad_.reset();
  recordForm_->SetPictures(nullptr);
  pictures_.reset();
  frmBulkLoadNote_.reset();
  aboutBox_.reset();
  frmMyMessage_.reset();
  frmPicture_.reset();
  frmSaveInventory_.reset();
  frmLoadTemplate_.reset();
  frmLoadList_.reset();
  frmLoadInventory_.reset();
  // The form's design role refers to the setup dialog.
  frmInventory_->SetDesignRole(std::make_unique<designer::InventoryDesignRole>());
  frmSetDLType_.reset();
  frmCSetup_.reset();
  frmListMaint_.reset();
  // The record role goes with the form, so recordForm_ must not be used from here on.
  frmInventory_.reset();
  frmMain_.reset();
}

}  // namespace app
