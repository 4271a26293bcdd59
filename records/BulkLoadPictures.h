// Bulk load: each of many chosen picture files becomes a new record holding that picture, with
// the values the record form's elements hold and the file's name (and a note) in its note
// element. The "Message" window counts the files stored and offers a Cancel that stops after the
// file being added; records already added stay.
#pragma once

#include <QStringList>

#include "records/BulkLoadPreview.h"
#include "records/ThumbnailAhead.h"

namespace designer {
class TfrmInventory;
}

namespace records {

class FormPictures;
class RecordController;
class TfrmBulkLoadNote;
class TfrmMyMessage;

class BulkLoadPictures {
 public:
  BulkLoadPictures(designer::TfrmInventory& form, RecordController& records, FormPictures& pictures,
                   TfrmBulkLoadNote& noteWindow, TfrmMyMessage& message);

  // Asks for the files and the note and loads them; the number of files stored.
  int Run();
  // Loads the given files with the given note (after the dialogs) as a long run, then says how
  // many were added; the number stored, none while another run works.
  int LoadFiles(const QStringList& files, const QString& note);

 private:
  int LoadEach(const QStringList& files, const QString& note);
  // One file, its picture already rendered, as one record with its picture; false after a message
  // when any part failed.
  bool AddOne(const QString& file, RenderedPicture picture, const QString& note);

  designer::TfrmInventory& form_;
  RecordController& records_;
  FormPictures& pictures_;
  TfrmBulkLoadNote& noteWindow_;
  TfrmMyMessage& message_;
  BulkLoadPreview::Ending ending_ = BulkLoadPreview::Ending::kFinished;
};

}  // namespace records
