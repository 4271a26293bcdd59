// A single-line numeric entry: a data type (double or 32-bit integer), a range and a picture
// mask, all given as the entry-control properties are. Empty means no value.
#pragma once

#include <QLineEdit>
#include <optional>

#include "designer/PictureMaskValidator.h"
#include "designer/RefusedKey.h"

namespace designer {

class NumericEntryField : public QLineEdit {
 public:
  enum class DataType { Double, Int32 };

  explicit NumericEntryField(QWidget* parent = nullptr);

  void SetDataType(DataType type);
  DataType Type() const { return type_; }
  void SetRange(const QString& low, const QString& high);
  void SetPictureMask(const QString& mask);
  // Range 0 to the largest number of that many whole digits and decimals, and the mask that
  // holds it: (6, 2) gives "0.00" to "999999.99" and "######.##".
  void SetDigits(int wholeDigits, int decimals);
  const QString& RangeLow() const { return rangeLow_; }
  const QString& RangeHigh() const { return rangeHigh_; }
  const QString& PictureMask() const { return pictureMask_; }
  // The bounds the field really holds, as it shows them.
  QString Lowest() const { return validator_.Format(validator_.Low()); }
  QString Highest() const { return validator_.Format(validator_.High()); }

  std::optional<double> AsFloat() const;
  std::optional<qint32> AsInteger() const;
  // Shows the value with the mask's decimals, brought into the range.
  void SetValue(double value);
  // From now on a key the field refuses, and a number above the range (refused as it is typed
  // rather than brought down when finished), is told to report.
  void ReportRefusals(RefusalReport report);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // An integer field cannot hold more than 32 bits, whatever a long mask would allow.
  void ApplyRange();
  void Tidy();

  DataType type_ = DataType::Double;
  QString rangeLow_;
  QString rangeHigh_;
  QString pictureMask_;
  PictureMaskValidator validator_;
  RefusalReport report_;
};

}  // namespace designer
