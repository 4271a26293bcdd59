// Answering a modal dialog in a test: the action runs on the dialog once it is the active modal
// window, from inside the dialog's own event loop, as a person's clicks and keys would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <typeinfo>

namespace testsupport {

// Arms a one-shot watcher; call it before the step that opens the dialog. A dialog that never
// shows fails the test after about five seconds instead of leaving the watcher behind.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> action) {
  auto* timer = new QTimer(qApp);
  auto* tries = new int(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, action] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    // Keys go to the active window: wait for the dialog's activation too.
    if (dialog == nullptr || !dialog->isVisible() || !dialog->isActiveWindow()) {
      if (++*tries < 500) return;
      if (dialog == nullptr || !dialog->isVisible())
        ADD_FAILURE() << "no modal " << typeid(Dialog).name() << " was shown";
    }
    timer->stop();
    timer->deleteLater();
    delete tries;
    if (dialog != nullptr && dialog->isVisible()) action(*dialog);
  });
  timer->start(10);
}

}  // namespace testsupport
