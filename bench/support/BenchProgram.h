// The real program, offscreen, over a scratch data folder, with one inventory saved from a design
// and opened for editing: where the benchmarks that time what a person does start.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Windows.h"
#include "bench/support/BenchReport.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/PendingEvents.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"

namespace bench {

class BenchProgram {
 public:
  BenchProgram(int& argc, char** argv, const std::string& scratchName)
      : application_(Offscreen(argc), argv), root_(scratchName), windows_(OptionsFor(root_.Path())) {
    platform::SetPendingEventsHandler([] { QCoreApplication::processEvents(); });
  }

  // Saves the design as the inventory and opens it in the record form; false when either fails.
  bool OpenNewInventory(const std::string& name, inventory::DesignModel design) {
    inventory::InventoryCatalogue catalogue(Data(), platform::QtUserMessages());
    return catalogue.SaveDesignAsInventory(name, std::move(design)) == inventory::SaveOutcome::Saved &&
           windows_.frmInventory().OpenInventory(QString::fromStdString(name), inventory::mdEdit);
  }

  // Prints every message and error the program showed; returns the exit status: 1 when it showed
  // any, since a benchmark run must not have met one.
  int ExitStatus() {
    if (messages_->MessagesShown().empty() && messages_->ErrorsShown().empty()) return 0;
    for (const QString& text : messages_->MessagesShown()) std::fprintf(stderr, "message: %s\n", qPrintable(text));
    for (const QString& text : messages_->ErrorsShown()) std::fprintf(stderr, "error: %s\n", qPrintable(text));
    return 1;
  }

  app::AppWindows& Windows() { return windows_; }
  platform::ScriptedMessageService& Messages() { return *messages_; }
  inventory::InventoryDatabase& Data() { return windows_.frmMain().Data(); }
  const std::string& Root() const { return root_.Path(); }

 private:
  static int& Offscreen(int& argc) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return argc;
  }
  static app::MainWindowOptions OptionsFor(const std::string& root) {
    platform::ProgramFolder::EnsureLayout(root, nullptr);
    app::MainWindowOptions options;
    options.programFolder = root;
    options.screenDpi = 96;
    return options;
  }

  QApplication application_;
  platform::ScopedScriptedMessages messages_;
  ScratchFolder root_;
  app::AppWindows windows_;
};

}  // namespace bench
