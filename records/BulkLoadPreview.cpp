/*
 * Words the messages around a bulk load without changing any element. ValueLines asks PictureNote
 * which elements the load fills itself and reads the others as their widgets show them; CountText
 * phrases the result from two counts and the way the load ended.
 */
#include "records/BulkLoadPreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "designer/InventoryDateField.h"
#include "designer/InventoryElement.h"
#include "records/PictureNote.h"

namespace records {

namespace {

// The text an element shows, whatever kind of entry it is.
QString ShownText(QWidget& widget) {
  if (auto* line = qobject_cast<QLineEdit*>(&widget)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) return combo->currentText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) return memo->toPlainText();
  // Any other widget has no text to show, and the empty result leaves it out of the list.
  return {};
}

// One line of a value, however long or broken it is.
QString OneLine(const QString& text) {
  constexpr int kLongest = 40;
  // Line breaks become single blanks, because the note window reserves exactly one line for each
  // entry. A longer text keeps 37 characters and three dots, 40 in all.
  QString line = text.simplified();
  if (line.size() > kLongest) line = line.left(kLongest - 3) + "...";
  return line;
}

}  // namespace

QStringList BulkLoadPreview::ValueLines(const ElementList& elements) {
  const PictureNote::Targets targets = PictureNote::TargetsOf(elements);
  QStringList lines;
  // Only ordinary values count; the note and date lines do not, so the line about every other
  // field can still follow them.
  bool anyValue = false;
  for (const auto& element : elements) {
    if (!ElementValues::HasColumn(*element)) continue;
    const QString name = element->ElementName();
    if (element.get() == targets.note) {
      lines << name + ": the picture's file name and the note";
    } else if (element.get() == static_cast<designer::InventoryElement*>(targets.date)) {
      lines << name + ": the picture file's date";
    } else if (const QString shown = OneLine(ShownText(element->Widget())); !shown.isEmpty()) {
      lines << name + ": " + shown;
      anyValue = true;
    }
  }
  if (!anyValue) lines << "Every other field is left empty.";
  return lines;
}

// The verb follows the number added, the noun the number chosen: 1 of 4 after a cancel gives "Bulk
// load cancelled: 1 of 4 pictures was added as a new record."
QString BulkLoadPreview::CountText(int added, int chosen, Ending ending) {
  const QString asRecords = added == 1 ? "was added as a new record." : "were added as new records.";
  if (ending == Ending::kFinished && added == chosen)
    return QString("%1 %2 %3").arg(added).arg(added == 1 ? "picture" : "pictures").arg(asRecords);
  const QString lead = ending == Ending::kCancelled ? "Bulk load cancelled: " : "Bulk load stopped: ";
  return lead +
         QString("%1 of %2 %3 %4").arg(added).arg(chosen).arg(chosen == 1 ? "picture" : "pictures").arg(asRecords);
}

}  // namespace records
