// The longest time the event loop went without processing events while a step ran: a zero timer
// stamps each turn of the loop (or of a nested one a step lets pending events through with), and
// the figure is the largest gap between two stamps, the step's start and end counting as stamps.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace bench {

class EventLoopGaps : public QObject {
 public:
  EventLoopGaps();

  void Start();
  // The longest gap since Start, in milliseconds.
  double Stop();

 private:
  void Stamp();

  QTimer turn_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

}  // namespace bench
