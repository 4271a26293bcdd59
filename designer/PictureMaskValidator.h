// Checks typed numbers against a picture mask and a range, as the numeric entry fields need.
//
// The mask holds digit places '#' and at most one decimal point '.', for example "######.##":
// at most six digits before the point and two after. What the mask cannot hold is refused as it
// is typed; a number that fits the mask but lies outside the range is held as unfinished
// (Intermediate) and fixup() brings it to the nearer end of the range, as Qt's spin boxes do.
// An empty field is acceptable: the value is then absent.
#pragma once

#include <QValidator>
#include <optional>

namespace designer {

class PictureMaskValidator : public QValidator {
 public:
  explicit PictureMaskValidator(QObject* parent = nullptr);

  void SetPictureMask(const QString& mask);
  // Bounds given as text, as the fields' range properties are ("0.00", "999999.99").
  void SetRange(const QString& low, const QString& high);
  // A number above the range is refused as it is typed (more digits never bring it down), not
  // brought down to the range's end when finished.
  void SetRefuseAboveRange(bool refuse) { refuseAbove_ = refuse; }

  int IntegerDigits() const { return integerDigits_; }
  int Decimals() const { return decimals_; }
  double Low() const { return low_; }
  double High() const { return high_; }

  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

  // The number the text stands for, or nothing for an empty or unfinished text.
  static std::optional<double> NumberOf(const QString& text);
  QString Format(double value) const;

 private:
  bool FitsMask(const QString& text) const;

  int integerDigits_ = 0;
  int decimals_ = 0;
  double low_ = 0;
  double high_ = 0;
  bool refuseAbove_ = false;
};

}  // namespace designer
