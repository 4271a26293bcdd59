/*
 * Writes a picture's file name, note and date into the elements of a record. PlaceNote picks the
 * elements with TargetsOf, has NoteText build the new text and sets it, with the line break that
 * kind of element uses.
 */
#include "records/PictureNote.h"

#include <QFileInfo>

#include "designer/InventoryDateField.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryTextField.h"

namespace records {

using namespace designer;
using namespace inventory;

QString PictureNote::NoteText(const QString& current, const QString& fileName, const QString& note, Placing placing,
                              const QString& lineBreak) {
  const QString added = fileName + lineBreak + note;
  // Text of blanks alone counts as empty and is dropped. Appending the note "N" for p.jpg to "A"
  // gives three lines: A, p.jpg, N.
  if (placing == Placing::kReplace || current.trimmed().isEmpty()) return added;
  return current + lineBreak + added;
}

PictureNote::Targets PictureNote::TargetsOf(const ElementList& elements) {
  TInventoryTextField* text = nullptr;
  TInventoryMemo* memo = nullptr;
  Targets targets;
  for (const auto& element : elements) {
    // The null tests keep the first text and the first memo, while the date is overwritten each
    // time: text, date 1, memo, date 2 gives the memo and date 2.
    if (auto* found = dynamic_cast<TInventoryTextField*>(element.get()); found && text == nullptr) text = found;
    if (auto* found = dynamic_cast<TInventoryMemo*>(element.get()); found && memo == nullptr) memo = found;
    if (auto* found = dynamic_cast<TInventoryDateField*>(element.get())) targets.date = found;
  }
  // The cast gives both arms of the conditional one type; with neither element found the result is
  // null.
  targets.note = memo != nullptr ? static_cast<InventoryElement*>(memo) : text;
  return targets;
}

void PictureNote::PlaceNote(const ElementList& elements, const QString& path, const QString& note, Placing placing) {
  const QFileInfo file(path);
  const Targets targets = TargetsOf(elements);
  // A memo holds a line break as one; the stored text gets carriage return and line feed.
  if (auto* memo = dynamic_cast<TInventoryMemo*>(targets.note))
    memo->setPlainText(NoteText(memo->toPlainText(), file.fileName(), note, placing, QStringLiteral("\n")));
  else if (auto* text = dynamic_cast<TInventoryTextField*>(targets.note))
    text->setText(NoteText(text->text(), file.fileName(), note, placing, QStringLiteral("\r\n")));
  if (targets.date != nullptr) targets.date->SetDate(file.lastModified().date());
}

}  // namespace records
