/*
 * Parses a typed time with one pattern and lets the field write back either the result or the time
 * it held before. time_ is the last good value, and the text is rewritten from it whenever an
 * entry is finished, so the two agree again after a refusal.
 */
#include "designer/TimeEntryField.h"

#include <QRegularExpression>

namespace designer {

std::optional<QTime> ParseEntryTime(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QTime();
  // The M is optional, so "1:30 p" reads like "1:30 pm". Without A or P the hour is on the 24-hour
  // clock.
  static const QRegularExpression kTime(
      QStringLiteral(R"(^(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*([AaPp])?[Mm]?$)"));
  const QRegularExpressionMatch match = kTime.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  int hour = match.captured(1).toInt();
  // A part left out is captured as an empty string, which toInt() turns into 0.
  const int minute = match.captured(2).toInt();
  const int second = match.captured(3).toInt();
  const QString half = match.captured(4).toUpper();
  if (!half.isEmpty()) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder turns 12 into 0, so "12 am" gives hour 0, "12 pm" 12 and "1 pm" 13.
    hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
  }
  const QTime time(hour, minute, second);
  // Numbers that fit the pattern but no clock, such as "25:00" or "1:75", end here.
  if (!time.isValid()) return std::nullopt;
  return time;
}

TimeEntryField::TimeEntryField(QWidget* parent)
    : QLineEdit(parent),
      // Only what can make up a time may be typed at all.
      typeable_(QRegularExpression(QStringLiteral(R"([0-9: aApPmM]{0,11})"))) {
  // Eleven characters are just enough for "12:30:15 PM".
  setValidator(&typeable_);
  connect(this, &QLineEdit::editingFinished, this, [this] { FinishEntry(); });
}

void TimeEntryField::SetTime(QTime time) {
  time_ = time.isValid() ? time : QTime();
  if (!time_.isValid()) {
    clear();
    return;
  }
  setText(time_.toString(time_.second() == 0 ? kDisplayFormat : kDisplayFormatWithSeconds));
}

void TimeEntryField::SetEntryText(const QString& text) {
  // setText() bypasses the validator, so any text can reach the parser this way.
  setText(text);
  FinishEntry();
}

void TimeEntryField::FinishEntry() {
  const QString typed = text();
  const std::optional<QTime> parsed = ParseEntryTime(typed);
  SetTime(parsed.value_or(time_));
  // Told after the good value is back, so the question box's focus change finds nothing to refuse.
  if (!parsed && report_) report_(typed);
}

void TimeEntryField::keyPressEvent(QKeyEvent* event) {
  const RefusedKey key(*this, *event);
  QLineEdit::keyPressEvent(event);
  if (report_ && key.Refused(*this)) report_(key.Attempted());
}

}  // namespace designer
