#include "app/Windows.h"

namespace app {

AppWindows::AppWindows(const MainWindowOptions& options)
    : frmMain_(std::make_unique<TfrmMain>(options)),
      frmInventory_(std::make_unique<designer::TfrmInventory>(*frmMain_)),
      aboutBox_(std::make_unique<TAboutBox>()) {
  frmMain_->SetDesignFacts([this] { return frmInventory_->HasDropDown(); },
                           [this] { return frmInventory_->HasPicture(); });
  QObject::connect(frmMain_.get(), &TfrmMain::AboutRequested, aboutBox_.get(), [this] {
    aboutBox_->show();
    aboutBox_->raise();
  });
}

// Later windows go first, so nothing outlives the database objects the main window owns.
AppWindows::~AppWindows() {
  aboutBox_.reset();
  frmInventory_.reset();
  frmMain_.reset();
}

}  // namespace app
