// A stand-in for the inventory form: a plain window that records what the elements ask of it.
#pragma once

#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "designer/InventoryElement.h"
#include "designer/InventoryFormHost.h"
#include "designer/TabOrderModel.h"

namespace designer::testing {

class FakeFormHost : public InventoryFormHost {
 public:
  struct SetupRequest {
    InventoryElement* element;
    QPoint screenPoint;
  };
  struct Appended {
    TInventoryComboBox* element;
    QString text;
  };

  FakeFormHost() {
    form_.setGeometry(40, 30, 760, 560);
    form_.setFont(QFont(QStringLiteral("Arial"), 8));
  }

  QWidget& FormWidget() override { return form_; }
  TabOrderModel& TabOrders() override { return tabOrders_; }
  void BeginMove(InventoryElement& element) override { moves.push_back(&element); }
  void OpenSetupDialog(InventoryElement& element, QPoint screenPoint) override {
    setups.push_back({&element, screenPoint});
  }
  bool AppendListItem(TInventoryComboBox& element, const QString& text) override {
    appended.push_back({&element, text});
    return listStores;
  }
  void OpenPictureViewer() override { ++viewerOpenings; }

  // Creates an element on this form; the host owns it, as the form's element list will.
  template <class Element, class... Args>
  Element& Add(Args&&... args) {
    auto element = std::make_unique<Element>(*this, std::forward<Args>(args)...);
    Element& made = *element;
    elements_.push_back(std::move(element));
    return made;
  }
  void Remove(const InventoryElement& element) {
    std::erase_if(elements_, [&](const auto& owned) { return owned.get() == &element; });
  }

  std::vector<InventoryElement*> moves;
  std::vector<SetupRequest> setups;
  std::vector<Appended> appended;
  // Whether the list table takes an appended entry.
  bool listStores = true;
  int viewerOpenings = 0;

 private:
  // Declared so that the elements go first, then the tab sequence, then the window.
  QWidget form_;
  TabOrderModel tabOrders_;
  std::vector<std::unique_ptr<InventoryElement>> elements_;
};

}  // namespace designer::testing
