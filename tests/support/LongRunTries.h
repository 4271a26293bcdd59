// What a person might do to the main window while a long run works on the database: open another
// inventory, delete one, close the program. Each must be refused while the run lasts.
#pragma once

#include <QAction>
#include <QTimer>
#include <functional>

#include "app/Windows.h"
#include "platform/ScriptedMessageService.h"

namespace testsupport {

struct LongRunTries {
  bool tried = false;
  bool commandEnabled = false;
  bool chooserShown = false;
  bool databaseReleased = false;
  bool mainClosed = false;
  bool closeAsked = false;
};

// Makes the tries at the first moment a long run lets events through (and when holds); the question
// the close raises is answered closeAnswer.
inline void TryDuringLongRun(app::AppWindows& windows, platform::ScriptedMessageService& messages, LongRunTries& tries,
                             bool closeAnswer = false, std::function<bool()> when = {}) {
  auto* watch = new QTimer(&windows.frmMain());
  watch->setInterval(0);
  QObject::connect(watch, &QTimer::timeout, [&windows, &messages, &tries, watch, closeAnswer, when] {
    app::TfrmMain& main = windows.frmMain();
    if (tries.tried || !main.Data().LongRunActive() || (when && !when())) return;
    tries.tried = true;
    watch->stop();
    watch->deleteLater();
    for (const char* name : {"mnuOpen", "mnuDeleteInventory", "mnuDeleteTemplate", "mnuCreateBlank", "mnuExit"}) {
      QAction* action = main.MenuAction(name);
      tries.commandEnabled = tries.commandEnabled || action->isEnabled();
      action->trigger();
    }
    const size_t asked = messages.QuestionsAsked().size();
    messages.QueueAnswer(closeAnswer);
    main.close();
    tries.closeAsked = messages.QuestionsAsked().size() == asked + 1;
    tries.chooserShown = windows.frmLoadInventory().isVisible() || windows.frmLoadTemplate().isVisible();
    tries.databaseReleased = !main.Data().ffsInventory.Active();
    tries.mainClosed = !main.isVisible();
  });
  watch->start();
}

}  // namespace testsupport
