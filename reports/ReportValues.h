// The text a report prints for a field of the inventory record, by the element's kind: text,
// drop-down and quantity fields as the field's text, money with two decimals, dates as the date
// field shows them, times in the system's time format, memos as their text. Stored text is
// Windows-1252 and is turned into the page's text here, so accented letters print as typed.
#pragma once

#include <QString>
#include <string>

namespace ff {
class TField;
class TDataSet;
}  // namespace ff

namespace reports {

// The record column of an element: its name without blanks, cut to 31 characters.
std::string ReportColumnName(const QString& elementName);

// The value text of field for an element of kind type; "" for an empty field.
QString ReportValueText(int type, const ff::TField& field);

// The value of the element named elementName in the current record of records; "" when the
// record has no such column.
QString ReportValue(int type, const QString& elementName, ff::TDataSet& records);

// Windows-1252 bytes as text.
QString FromStored(const std::string& bytes);

}  // namespace reports
