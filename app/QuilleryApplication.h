// The application object: an error that escapes an event handler is shown by the standard error
// display and the program goes on.
#pragma once

#include <QApplication>
#include <functional>

namespace app {

// Runs one event's handling; an escaping error goes to the standard error display (a foreign error
// object with an empty message) and false is returned.
bool RunShowingErrors(const std::function<bool()>& handler);

class QuilleryApplication : public QApplication {
 public:
  QuilleryApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
