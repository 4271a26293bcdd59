#include "app/Windows.h"

namespace app {

AppWindows::AppWindows(const MainWindowOptions& options)
    : frmMain_(std::make_unique<TfrmMain>(options)), aboutBox_(std::make_unique<TAboutBox>()) {
  QObject::connect(frmMain_.get(), &TfrmMain::AboutRequested, aboutBox_.get(), [this] {
    aboutBox_->show();
    aboutBox_->raise();
  });
}

// Later windows go first, so nothing outlives the database objects the main window owns.
AppWindows::~AppWindows() {
  aboutBox_.reset();
  frmMain_.reset();
}

}  // namespace app
