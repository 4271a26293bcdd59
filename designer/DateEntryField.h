// A date entry: a text field taking month/day/year, with a button inside it that pops up a
// calendar.
// Empty means no date. A year typed with one or two digits is read by the epoch: it is the year
// from the epoch to the epoch + 99 that ends in those digits. A date typed without a year takes
// today's year. A text that is no date is refused when the entry is finished and the last good
// value comes back, as Qt's date editors do.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <memory>
#include <optional>

#include "designer/RefusedKey.h"

class QCalendarWidget;

namespace designer {

int YearByEpoch(int twoDigitYear, int epoch);
// The date a typed text stands for; a null date for an empty text; nothing for a text that is no
// date.
std::optional<QDate> ParseEntryDate(const QString& text, int epoch);

class DateEntryField : public QLineEdit {
 public:
  static constexpr int kDefaultEpoch = 1925;
  static inline const QString kDisplayFormat = QStringLiteral("MM/dd/yyyy");

  explicit DateEntryField(QWidget* parent = nullptr);
  ~DateEntryField() override;

  void SetEpoch(int epoch) { epoch_ = epoch; }
  int Epoch() const { return epoch_; }

  // The date shown, or a null date when the field is empty.
  QDate Date() const { return date_; }
  void SetDate(QDate date);
  void Clear() { SetDate(QDate()); }
  // Takes a text as if typed and finished.
  void SetEntryText(const QString& text);

  // The pop-up calendar, or null before it was first shown.
  QCalendarWidget* Calendar() const { return calendar_.get(); }
  void ShowCalendar();

  // From now on a key the field refuses, and a finished text that is no date, is told to
  // report; the last good value comes back either way.
  void ReportRefusals(RefusalReport report) { report_ = std::move(report); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FinishEntry();

  int epoch_ = kDefaultEpoch;
  QDate date_;
  QAction* calendarButton_;  // owned by the field
  QRegularExpressionValidator typeable_;
  std::unique_ptr<QCalendarWidget> calendar_;
  RefusalReport report_;
};

}  // namespace designer
