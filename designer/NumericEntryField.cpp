/*
 * Ties a line edit to a mask-and-range validator. The setters keep the property texts as given and
 * pass the mask and the effective bounds on, and the typed text is read back through the
 * validator's own parser. The data type matters to the bounds alone, so a change of type or of
 * range goes through ApplyRange().
 */
#include "designer/NumericEntryField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace designer {

namespace {
constexpr double kInt32Max = std::numeric_limits<qint32>::max();
}  // namespace

NumericEntryField::NumericEntryField(QWidget* parent) : QLineEdit(parent) {
  setValidator(&validator_);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Show a finished entry the way the mask writes it (12.5 becomes 12.50).
  connect(this, &QLineEdit::editingFinished, this, [this] { Tidy(); });
}

void NumericEntryField::SetDataType(DataType type) {
  type_ = type;
  ApplyRange();
}

void NumericEntryField::SetRange(const QString& low, const QString& high) {
  rangeLow_ = low;
  rangeHigh_ = high;
  ApplyRange();
}

void NumericEntryField::SetPictureMask(const QString& mask) {
  pictureMask_ = mask;
  validator_.SetPictureMask(mask);
  // The length counts the point too, so "######.##" allows nine characters. An empty mask still
  // gives a length of 1.
  setMaxLength(std::max<int>(1, static_cast<int>(mask.size())));
}

void NumericEntryField::SetDigits(int wholeDigits, int decimals) {
  const qsizetype whole = std::max(0, wholeDigits);
  const QString point = decimals > 0 ? QStringLiteral(".") : QString();
  SetRange(QStringLiteral("0") + point + QString(decimals, u'0'),
           QString(whole, u'9') + point + QString(decimals, u'9'));
  SetPictureMask(QString(whole, u'#') + point + QString(decimals, u'#'));
}

void NumericEntryField::ApplyRange() {
  if (type_ == DataType::Int32) {
    // A high bound that is no number counts as 0, and a larger one is cut down: "9999999999"
    // becomes "2147483647".
    const double high = std::min(PictureMaskValidator::NumberOf(rangeHigh_).value_or(0), kInt32Max);
    validator_.SetRange(rangeLow_, QString::number(high, 'f', 0));
  } else {
    validator_.SetRange(rangeLow_, rangeHigh_);
  }
}

std::optional<double> NumericEntryField::AsFloat() const { return PictureMaskValidator::NumberOf(text()); }

std::optional<qint32> NumericEntryField::AsInteger() const {
  const std::optional<double> value = AsFloat();
  if (!value) return std::nullopt;
  // Clamping comes first so that the narrowing cast fits. Halves round away from zero: 2.5 gives
  // 3.
  return static_cast<qint32>(std::llround(std::clamp(*value, -kInt32Max, kInt32Max)));
}

void NumericEntryField::SetValue(double value) {
  // setText() bypasses the validator, so the value is brought into the range here.
  setText(validator_.Format(std::clamp(value, validator_.Low(), validator_.High())));
}

void NumericEntryField::ReportRefusals(RefusalReport report) {
  report_ = std::move(report);
  // An empty report switches the refusing off again.
  validator_.SetRefuseAboveRange(report_ != nullptr);
}

void NumericEntryField::keyPressEvent(QKeyEvent* event) {
  const RefusedKey key(*this, *event);
  QLineEdit::keyPressEvent(event);
  if (report_ && key.Refused(*this)) report_(key.Attempted());
}

void NumericEntryField::Tidy() {
  if (const std::optional<double> value = AsFloat()) setText(validator_.Format(*value));
}

}  // namespace designer
