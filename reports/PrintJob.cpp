/*
 * Claims are counted rather than flagged, so Busy stays true until the last one is destroyed;
 * cursor overrides nest likewise.
 */
#include "reports/PrintJob.h"

#include <QCursor>
#include <QGuiApplication>

namespace reports {

namespace {
int claims = 0;
}  // namespace

bool PrintJobClaim::Busy() { return claims > 0; }
PrintJobClaim::PrintJobClaim() { ++claims; }
PrintJobClaim::~PrintJobClaim() { --claims; }

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace reports
