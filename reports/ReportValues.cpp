#include "reports/ReportValues.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "engine/client/DataSet.h"
#include "engine/client/Field.h"
#include "engine/client/FieldValue.h"
#include "inventory/ElementKind.h"
#include "platform/Win1252.h"

namespace reports {

namespace {

constexpr size_t kMaxColumnName = 31;

// Dates print as the date field shows them.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

QString SystemTimeFormat() {
  // The long format carries the seconds; the zone it may add means nothing for a stored time.
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

}  // namespace

std::string ReportColumnName(const QString& elementName) {
  std::string name = platform::Utf8ToWin1252(elementName.toStdString()).value_or(elementName.toStdString());
  std::erase(name, ' ');
  if (name.size() > kMaxColumnName) name.resize(kMaxColumnName);
  return name;
}

QString FromStored(const std::string& bytes) { return QString::fromStdString(platform::Win1252ToUtf8(bytes)); }

QString ReportValueText(int type, const ff::TField& field) {
  if (field.IsNull()) return {};
  switch (type) {
    case inventory::ekMoney:
      return QString::number(field.AsCurrency(), 'f', 2);
    case inventory::ekDate: {
      const ff::value::DateTimeParts p = ff::value::DecodeDateTime(field.AsDateTime());
      // The time of day a date may carry (a picture file's stamp) is not shown by the date field
      // either, and would run into the next cell.
      return QDate(p.year, p.month, p.day).toString(kDateFormat);
    }
    case inventory::ekTime: {
      const ff::value::DateTimeParts p = ff::value::DecodeDateTime(field.AsDateTime());
      return QTime(p.hour, p.minute, p.second).toString(SystemTimeFormat());
    }
    default:
      return FromStored(field.AsString());
  }
}

QString ReportValue(int type, const QString& elementName, ff::TDataSet& records) {
  ff::TField* field = records.FindField(ReportColumnName(elementName));
  return field ? ReportValueText(type, *field) : QString();
}

}  // namespace reports
