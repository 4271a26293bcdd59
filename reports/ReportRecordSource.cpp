/*
 * Walks the dataset's own cursor, so First and Next move it for every other user of rows_, and
 * RecordID reads the row it stands on.
 */
#include "reports/ReportRecordSource.h"

#include "engine/client/DataSet.h"

namespace reports {

bool DataSetRecordSource::First() {
  rows_.First();
  return !rows_.Eof();
}

bool DataSetRecordSource::Next() {
  rows_.Next();
  return !rows_.Eof();
}

int32_t DataSetRecordSource::RecordID() { return rows_.FieldByName(idField_).AsInteger(); }

int64_t DataSetRecordSource::Count() { return rows_.RecordCount(); }

}  // namespace reports
