// The note a picture leaves in its record: the picture file's name, a line break and a note,
// either replacing the text of the record's note element (bulk load) or added after it (the first
// picture added in Add mode); and the file's date in the record's date element.
#pragma once

#include <QString>

#include "records/ElementValues.h"

namespace designer {
class InventoryElement;
class TInventoryDateField;
}  // namespace designer

namespace records {

class PictureNote {
 public:
  enum class Placing { kReplace, kAppend };

  // The element's new text; lineBreak is what that element keeps a line break as.
  static QString NoteText(const QString& current, const QString& fileName, const QString& note, Placing placing,
                          const QString& lineBreak);

  // The elements a note changes: the first memo, or without one the first text element; and the
  // last date element. Either may be missing.
  struct Targets {
    designer::InventoryElement* note = nullptr;
    designer::TInventoryDateField* date = nullptr;
  };
  static Targets TargetsOf(const ElementList& elements);

  // PlaceNote: the note goes into the first memo element, or without one the first text element;
  // the last date element takes the file's modification date. Elements of other kinds are left
  // alone, and with none of these nothing changes.
  static void PlaceNote(const ElementList& elements, const QString& path, const QString& note, Placing placing);
};

}  // namespace records
