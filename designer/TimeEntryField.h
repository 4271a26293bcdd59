// A time-of-day entry. Takes "13:30", "1:30 pm", "1:30:15 PM", "1pm" and shows "1:30 PM" (seconds only when there are
// any). Empty means no time. A text that is no time is refused when the entry is finished and the last good value comes
// back.
#pragma once

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTime>
#include <optional>

#include "designer/RefusedKey.h"

namespace designer {

// The time a typed text stands for; a null time for an empty text; nothing for a text that is no
// time.
std::optional<QTime> ParseEntryTime(const QString& text);

class TimeEntryField : public QLineEdit {
 public:
  static inline const QString kDisplayFormat = QStringLiteral("h:mm AP");
  static inline const QString kDisplayFormatWithSeconds = QStringLiteral("h:mm:ss AP");

  explicit TimeEntryField(QWidget* parent = nullptr);

  // The time shown, or a null time when the field is empty.
  QTime Time() const { return time_; }
  void SetTime(QTime time);
  void Clear() { SetTime(QTime()); }
  // Takes a text as if typed and finished.
  void SetEntryText(const QString& text);

  // From now on a key the field refuses, and a finished text that is no time, is told to
  // report; the last good value comes back either way.
  void ReportRefusals(RefusalReport report) { report_ = std::move(report); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FinishEntry();

  QTime time_;
  QRegularExpressionValidator typeable_;
  RefusalReport report_;
};

}  // namespace designer
