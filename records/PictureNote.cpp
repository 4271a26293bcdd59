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
  if (placing == Placing::kReplace || current.trimmed().isEmpty()) return added;
  return current + lineBreak + added;
}

void PictureNote::PlaceNote(const ElementList& elements, const QString& path, const QString& note, Placing placing) {
  const QFileInfo file(path);
  TInventoryTextField* text = nullptr;
  TInventoryMemo* memo = nullptr;
  TInventoryDateField* date = nullptr;
  for (const auto& element : elements) {
    if (auto* found = dynamic_cast<TInventoryTextField*>(element.get()); found && text == nullptr) text = found;
    if (auto* found = dynamic_cast<TInventoryMemo*>(element.get()); found && memo == nullptr) memo = found;
    if (auto* found = dynamic_cast<TInventoryDateField*>(element.get())) date = found;
  }
  // A memo holds a line break as one; the stored text gets carriage return and line feed.
  if (memo != nullptr)
    memo->setPlainText(NoteText(memo->toPlainText(), file.fileName(), note, placing, QStringLiteral("\n")));
  else if (text != nullptr)
    text->setText(NoteText(text->text(), file.fileName(), note, placing, QStringLiteral("\r\n")));
  if (date != nullptr) date->SetDate(file.lastModified().date());
}

}  // namespace records
