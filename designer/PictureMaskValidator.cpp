/*
 * Reduces the mask to two digit limits and judges a text in two steps: its shape against those
 * limits, then its number against the bounds. Parsing and formatting live here as well, so the
 * field that uses this validator reads and writes numbers by the same rules.
 */
#include "designer/PictureMaskValidator.h"

#include <algorithm>

namespace designer {

PictureMaskValidator::PictureMaskValidator(QObject* parent) : QValidator(parent) {}

void PictureMaskValidator::SetPictureMask(const QString& mask) {
  const qsizetype point = mask.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? mask : mask.left(point);
  const QString fraction = point < 0 ? QString() : mask.mid(point + 1);
  integerDigits_ = static_cast<int>(whole.count(QLatin1Char('#')));
  decimals_ = static_cast<int>(fraction.count(QLatin1Char('#')));
  emit changed();
}

void PictureMaskValidator::SetRange(const QString& low, const QString& high) {
  // A bound whose text is no number becomes 0.
  low_ = NumberOf(low).value_or(0);
  high_ = NumberOf(high).value_or(0);
  emit changed();
}

std::optional<double> PictureMaskValidator::NumberOf(const QString& text) {
  if (text.isEmpty() || text == QLatin1String(".")) return std::nullopt;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

bool PictureMaskValidator::FitsMask(const QString& text) const {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point >= 0 && (decimals_ == 0 || text.indexOf(QLatin1Char('.'), point + 1) >= 0)) return false;
  const QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : text.mid(point + 1);
  const auto allDigits = [](const QString& part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  // The digit counts are upper limits: with "######.##" both "5" and ".5" fit, but "1234567" and
  // "1.234" do not.
  return allDigits(whole) && allDigits(fraction) && whole.size() <= integerDigits_ && fraction.size() <= decimals_;
}

QValidator::State PictureMaskValidator::validate(QString& input, int&) const {
  if (input.isEmpty()) return Acceptable;
  if (!FitsMask(input)) return Invalid;
  const std::optional<double> value = NumberOf(input);
  // A lone "." gets this far when the mask has decimals; it can still grow into ".5".
  if (!value) return Intermediate;
  if (refuseAbove_ && *value > high_) return Invalid;
  // A number below the range must stay typeable: with bounds 10 and 50, "5" is unfinished because
  // "50" may follow.
  return (*value >= low_ && *value <= high_) ? Acceptable : Intermediate;
}

void PictureMaskValidator::fixup(QString& input) const {
  const std::optional<double> value = NumberOf(input);
  if (!value) {
    input.clear();
    return;
  }
  // With bounds 10 and 50 and two decimals, "60" becomes "50.00".
  input = Format(std::clamp(*value, low_, high_));
}

QString PictureMaskValidator::Format(double value) const { return QString::number(value, 'f', decimals_); }

}  // namespace designer
