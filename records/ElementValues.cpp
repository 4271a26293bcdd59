/*
 * Translates between the form's widgets and typed table columns in both directions. TakeValues
 * turns the elements into column values and WriteValues later puts those into the open row;
 * LoadValues goes the other way, and ClearValues empties the form. Taking, loading and clearing
 * each choose the handling by dynamic_cast, so a new element class needs a branch in all three.
 * Text is Unicode in the widgets and Windows-1252 in the table, while dates and times travel as a
 * number of days.
 */
#include "records/ElementValues.h"

#include <QDate>
#include <QTime>

#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPictureP.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "engine/client/DataSet.h"
#include "engine/client/FieldValue.h"
#include "inventory/DesignModel.h"
#include "inventory/FieldName.h"
#include "platform/Win1252.h"
#include "records/StorableText.h"

namespace records {

using namespace designer;
using namespace inventory;

namespace {

// A memo keeps its line breaks as the stored text always had them, carriage return and line feed.
QString MemoToStored(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// Undoes MemoToStored for the widget, which breaks its lines at a plain line feed.
QString MemoFromStored(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString ToQString(const std::string& bytes) { return QString::fromStdString(platform::Win1252ToUtf8(bytes)); }

// An invalid date, or one the encoder cannot express, becomes a null column. 1 January 1900 is
// stored as 2, two days after day zero.
Value DateValue(QDate date) {
  if (!date.isValid()) return std::monostate{};
  const std::optional<double> when = ff::value::EncodeDateTime(date.year(), date.month(), date.day());
  if (!when) return std::monostate{};
  return DateTime{*when};
}

// A time alone is placed on day zero, so only the fraction of a day remains: 18:00:00 gives 0.75.
// Anything finer than a second is dropped.
Value TimeValue(QTime time) {
  if (!time.isValid()) return std::monostate{};
  return DateTime{*ff::value::EncodeDateTime(1899, 12, 30, time.hour(), time.minute(), time.second())};
}

// Ignores the time of day, as TimeOf ignores the date: 36526.75 gives 1 January 2000 here and
// 18:00:00 there.
QDate DateOf(double when) {
  const ff::value::DateTimeParts parts = ff::value::DecodeDateTime(when);
  return QDate(parts.year, parts.month, parts.day);
}

QTime TimeOf(double when) {
  const ff::value::DateTimeParts parts = ff::value::DecodeDateTime(when);
  return QTime(parts.hour, parts.minute, parts.second);
}

// The number of characters a string column keeps; a memo's is unlimited.
int CapacityOf(ff::TField& field) { return field.IsBlob() ? kUnlimited : field.Size(); }

}  // namespace

bool ElementValues::HasColumn(const InventoryElement& element) { return inventory::HasColumn(element.Kind()); }

// The name is converted before it is shortened, so the length limit applies to the bytes the table
// stores, not to UTF-8 bytes.
std::string ElementValues::ColumnOf(const InventoryElement& element) {
  return StoredFieldNameOf(platform::Utf8ToWin1252(element.ElementName().toStdString()).value_or(std::string()));
}

// Writes nothing to the table, though it does settle a date or time entry in its own control. On a
// refusal the values gathered so far are thrown away, so the caller gets either a complete set or
// a message with the element at fault, never half a record.
TakenValues ElementValues::TakeValues(const ElementList& elements, ff::TDataSet& table) {
  TakenValues taken;
  for (const auto& owned : elements) {
    InventoryElement& element = *owned;
    if (!HasColumn(element)) continue;
    // Starts as null, and the branches below replace it only when there is something to store.
    ColumnValue column{ColumnOf(element), std::monostate{}};
    ff::TField& field = table.FieldByName(column.column);
    QString text;
    bool isText = true;
    if (auto* textField = dynamic_cast<TInventoryTextField*>(&element)) {
      text = textField->text();
    } else if (auto* money = dynamic_cast<TInventoryMoneyField*>(&element)) {
      isText = false;
      // A field without a readable amount stays null instead of becoming 0, which would be a real
      // amount; the quantity below works the same way.
      if (const std::optional<double> amount = money->AsFloat()) column.value = Money{*amount};
    } else if (auto* qty = dynamic_cast<TInventoryQtyField*>(&element)) {
      isText = false;
      if (const std::optional<qint32> count = qty->AsInteger()) column.value = int32_t{*count};
    } else if (auto* date = dynamic_cast<TInventoryDateField*>(&element)) {
      isText = false;
      // A date still being typed counts as finished, as when the focus leaves the field.
      date->SetEntryText(date->text());
      column.value = DateValue(date->Date());
    } else if (auto* time = dynamic_cast<TInventoryTimeField*>(&element)) {
      isText = false;
      time->SetEntryText(time->text());
      column.value = TimeValue(time->Time());
    } else if (auto* memo = dynamic_cast<TInventoryMemo*>(&element)) {
      text = MemoToStored(memo->toPlainText());
    } else if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(&element)) {
      text = dropDown->currentText();
    } else {
      // Nothing is added for an element of none of these classes, so WriteValues will not touch
      // its column.
      continue;
    }
    if (isText) {
      // Only text goes through this check, which gets the element's name for the message and the
      // column's length as the limit; a memo has no limit. The bytes it returns are already in the
      // table's character set.
      StorableText storable = ToStorableText(element.ElementName(), text, CapacityOf(field));
      if (!storable.Accepted()) {
        taken.refusal = std::move(storable.refusal);
        taken.refused = &element;
        taken.values.clear();
        return taken;
      }
      // An empty text is no value, as an empty number, date or time is.
      if (!storable.bytes.empty()) column.value = std::move(storable.bytes);
    }
    taken.values.push_back(std::move(column));
  }
  return taken;
}

// The table must already be inserting or editing. A null clears its column, so that emptying a
// control during an edit also removes the old stored value. The last branch takes the one type
// left, DateTime; another type added to Value needs its own branch before it.
void ElementValues::WriteValues(const std::vector<ColumnValue>& values, ff::TDataSet& table) {
  for (const ColumnValue& column : values) {
    ff::TField& field = table.FieldByName(column.column);
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::monostate>)
            field.Clear();
          else if constexpr (std::is_same_v<T, std::string>)
            field.SetAsString(value);
          else if constexpr (std::is_same_v<T, Money>)
            field.SetAsCurrency(value.amount);
          else if constexpr (std::is_same_v<T, int32_t>)
            field.SetAsInteger(value);
          else
            field.SetAsDateTime(value.value);
        },
        column.value);
  }
}

void ElementValues::LoadValues(const ElementList& elements, ff::TDataSet& dataset) {
  for (const auto& owned : elements) {
    InventoryElement& element = *owned;
    if (!HasColumn(element)) continue;
    ff::TField* field = dataset.FindField(ColumnOf(element));
    if (field == nullptr) continue;
    // For numbers, dates and times null must be kept apart from zero, which would show as an
    // amount of 0 or as 30 December 1899 or midnight. Text controls need no such test here and
    // take the string as it comes.
    const bool null = field->IsNull();
    if (auto* text = dynamic_cast<TInventoryTextField*>(&element)) {
      text->setText(ToQString(field->AsString()));
    } else if (auto* money = dynamic_cast<TInventoryMoneyField*>(&element)) {
      null ? money->clear() : money->SetValue(field->AsCurrency());
    } else if (auto* qty = dynamic_cast<TInventoryQtyField*>(&element)) {
      null ? qty->clear() : qty->SetValue(field->AsInteger());
    } else if (auto* date = dynamic_cast<TInventoryDateField*>(&element)) {
      date->SetDate(null ? QDate() : DateOf(field->AsDateTime()));
    } else if (auto* time = dynamic_cast<TInventoryTimeField*>(&element)) {
      time->SetTime(null ? QTime() : TimeOf(field->AsDateTime()));
    } else if (auto* memo = dynamic_cast<TInventoryMemo*>(&element)) {
      memo->setPlainText(MemoFromStored(ToQString(field->AsString())));
    } else if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(&element)) {
      // Sets the edit text instead of choosing an entry, so a stored value that is not in the
      // drop-down's list can still be shown.
      dropDown->setEditText(ToQString(field->AsString()));
    }
  }
}

// HasColumn is not asked here, because the picture display has no column and still has to be
// whitened. Elements of other classes, such as labels and buttons, match no branch and stay as
// they are.
void ElementValues::ClearValues(const ElementList& elements) {
  for (const auto& owned : elements) {
    InventoryElement& element = *owned;
    if (auto* text = dynamic_cast<TInventoryTextField*>(&element))
      text->clear();
    else if (auto* money = dynamic_cast<TInventoryMoneyField*>(&element))
      money->clear();
    else if (auto* qty = dynamic_cast<TInventoryQtyField*>(&element))
      qty->clear();
    else if (auto* date = dynamic_cast<TInventoryDateField*>(&element))
      date->Clear();
    else if (auto* time = dynamic_cast<TInventoryTimeField*>(&element))
      time->Clear();
    else if (auto* memo = dynamic_cast<TInventoryMemo*>(&element))
      memo->setPlainText(QString());
    else if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(&element))
      dropDown->setEditText(QString());
    else if (auto* picture = dynamic_cast<TInventoryPictureP*>(&element))
      picture->FillWhite();
  }
}

}  // namespace records
