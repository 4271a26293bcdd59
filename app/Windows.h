// The program's windows: each made once at start, in a fixed order with the main window first,
// kept hidden until used, and reached through this one place.
#pragma once

#include <memory>

#include "app/AboutBox.h"
#include "app/Main.h"
#include "designer/Inventory.h"

namespace app {

class AppWindows {
 public:
  // Creates every window in the program's order and wires the main window's requests to them.
  explicit AppWindows(const MainWindowOptions& options);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TfrmMain& frmMain() { return *frmMain_; }
  designer::TfrmInventory& frmInventory() { return *frmInventory_; }
  TAboutBox& AboutBox() { return *aboutBox_; }

 private:
  std::unique_ptr<TfrmMain> frmMain_;
  std::unique_ptr<designer::TfrmInventory> frmInventory_;
  std::unique_ptr<TAboutBox> aboutBox_;
};

}  // namespace app
