// What a bulk load says about its records: before it starts, the values every new record will
// take from the record form (which is hidden then, so a person could not know), and when it ends
// how many of the chosen pictures were added.
#pragma once

#include <QString>
#include <QStringList>

#include "records/ElementValues.h"

namespace records {

class BulkLoadPreview {
 public:
  // One line per element with a column, in element order: its name and the text it shows, or
  // what the load puts there (the note, the file's date). Empty elements are left out; with none
  // filled one line says so.
  static QStringList ValueLines(const ElementList& elements);

  enum class Ending { kFinished, kCancelled, kStopped };
  // "3 pictures were added as new records.", or for a load cut short "Bulk load cancelled: 2 of 4
  // pictures were added as new records."
  static QString CountText(int added, int chosen, Ending ending);
};

}  // namespace records
