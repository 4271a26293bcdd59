// Enter presses the button that has the focus, in every window: a button outside a dialog (the
// main window's, the record form's, the viewer's) takes only the space bar otherwise, and a person
// working by keyboard expects Enter to do what the focused button says.
#pragma once

#include <QObject>

namespace app {

class EnterPressesButton : public QObject {
 public:
  // Watches the keys of the whole application while it lives.
  EnterPressesButton();
  ~EnterPressesButton() override;
  EnterPressesButton(const EnterPressesButton&) = delete;
  EnterPressesButton& operator=(const EnterPressesButton&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace app
