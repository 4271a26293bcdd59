// Answers the bulk load's note window as a person would, so a bench can start a load by its
// button: as soon as the window is up, the note is typed and OK pressed.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "records/BulkLoadNote.h"

namespace bench {

inline void AcceptNoteWhenShown(records::TfrmBulkLoadNote& note, const QString& text) {
  auto* watch = new QTimer(&note);
  watch->setInterval(5);
  QObject::connect(watch, &QTimer::timeout, [&note, watch, text] {
    if (!note.isVisible()) return;
    watch->deleteLater();
    note.sfNote.setText(text);
    note.btnOK.click();
  });
  watch->start();
}

}  // namespace bench
