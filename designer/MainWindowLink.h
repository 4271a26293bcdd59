// What the inventory form asks of the main window: the database objects it owns, its height (the
// form opens just below it), its caption and its five states.
#pragma once

#include <QString>

namespace inventory {
class InventoryDatabase;
}

namespace designer {

class MainWindowLink {
 public:
  // The caption at start, and again once no design or inventory is being worked on.
  static constexpr const char* kStartCaption = "Pellworth Inventory";

  virtual ~MainWindowLink() = default;

  virtual inventory::InventoryDatabase& Data() = 0;
  // The top of the windows that open below it: the bottom of its frame (at the top of a screen
  // and without a frame, its height).
  virtual int MainWindowHeight() const = 0;
  virtual void SetMainCaption(const QString& caption) = 0;

  virtual void ShowClosedState() = 0;
  virtual void ShowAddingState() = 0;
  virtual void ShowFindingState() = 0;
  virtual void ShowDesignState() = 0;
  virtual void ShowOpenState() = 0;
};

}  // namespace designer
