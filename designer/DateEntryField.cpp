/*
 * Keeps a typed text and a stored date in step. While the user types, only the text changes; when
 * editing finishes, FinishEntry parses it and hands SetDate either the new date or the previous
 * one, and SetDate writes date_ and the shown text together. A pick in the calendar goes straight
 * to SetDate, without parsing. Refusals reach report_ from two places: keyPressEvent for single
 * keys and FinishEntry for whole texts.
 */
#include "designer/DateEntryField.h"

#include <QAction>
#include <QCalendarWidget>
#include <QPainter>
#include <QRegularExpression>

#include "designer/Clock.h"

namespace designer {

int YearByEpoch(int twoDigitYear, int epoch) {
  // With epoch 1925 the century is 1900: 25 gives 1925 and stays, while 24 gives 1924, which lies
  // before the epoch and becomes 2024.
  const int year = epoch - epoch % 100 + twoDigitYear;
  return year < epoch ? year + 100 : year;
}

std::optional<QDate> ParseEntryDate(const QString& text, int epoch) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QDate();
  static const QRegularExpression kDate(
      QStringLiteral(R"(^(\d{1,2})\s*[/.\-]\s*(\d{1,2})(?:\s*[/.\-]\s*(\d{1,4}))?$)"));
  const QRegularExpressionMatch match = kDate.match(trimmed);
  if (!match.hasMatch()) return std::nullopt;
  const int month = match.captured(1).toInt();
  const int day = match.captured(2).toInt();
  const QString yearText = match.captured(3);
  // The epoch applies to one or two digits only; a longer year is taken as written, so 925 means
  // the year 925.
  int year = Today().year();
  if (!yearText.isEmpty()) {
    year = yearText.toInt();
    if (yearText.size() <= 2) year = YearByEpoch(year, epoch);
  }
  // QDate does the calendar check the pattern cannot: 2/30 or month 13 matches but is refused
  // here.
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

namespace {

// A small down-pointing triangle: the calendar button's face.
QIcon CalendarButtonIcon() {
  QPixmap face(16, 16);
  face.fill(Qt::transparent);
  QPainter painter(&face);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(90, 90, 90));
  painter.drawPolygon(QPolygonF({QPointF(4.5, 6), QPointF(11.5, 6), QPointF(8, 10)}));
  return QIcon(face);
}

}  // namespace

DateEntryField::DateEntryField(QWidget* parent)
    : QLineEdit(parent),
      calendarButton_(addAction(CalendarButtonIcon(), QLineEdit::TrailingPosition)),
      // Only digits and date separators may be typed at all.
      typeable_(QRegularExpression(QStringLiteral(R"([0-9/.\- ]{0,10})"))) {
  setValidator(&typeable_);
  connect(this, &QLineEdit::editingFinished, this, [this] { FinishEntry(); });
  connect(calendarButton_, &QAction::triggered, this, [this] { ShowCalendar(); });
}

DateEntryField::~DateEntryField() = default;

void DateEntryField::SetDate(QDate date) {
  // date_ is thus either valid or null. setText does not emit editingFinished, so FinishEntry is
  // not entered again.
  date_ = date.isValid() ? date : QDate();
  setText(date_.isValid() ? date_.toString(kDisplayFormat) : QString());
}

void DateEntryField::SetEntryText(const QString& text) {
  setText(text);
  FinishEntry();
}

void DateEntryField::FinishEntry() {
  const QString typed = text();
  const std::optional<QDate> parsed = ParseEntryDate(typed, epoch_);
  // An empty text parses to a null date and clears the field; only a failed parse falls back to
  // date_.
  SetDate(parsed.value_or(date_));
  // Told after the good value is back, so the question box's focus change finds nothing to refuse.
  if (!parsed && report_) report_(typed);
}

void DateEntryField::keyPressEvent(QKeyEvent* event) {
  const RefusedKey key(*this, *event);
  QLineEdit::keyPressEvent(event);
  if (report_ && key.Refused(*this)) report_(key.Attempted());
}

void DateEntryField::ShowCalendar() {
  if (!calendar_) {
    // A child of the field, so it goes with it; the Popup flag makes it a window of its own.
    calendar_ = std::make_unique<QCalendarWidget>(this);
    calendar_->setWindowFlags(Qt::Popup);
    connect(calendar_.get(), &QCalendarWidget::clicked, this, [this](QDate picked) {
      SetDate(picked);
      calendar_->hide();
      setFocus(Qt::PopupFocusReason);
    });
  }
  // An empty field opens the calendar on today, but date_ stays null until a day is clicked.
  calendar_->setSelectedDate(date_.isValid() ? date_ : Today());
  calendar_->adjustSize();
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

}  // namespace designer
