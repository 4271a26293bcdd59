// Prints records one after another down the pages of a report: each record's picture at the
// right, its lines of fields (label above value) from the left column, memos and over-wide
// fields wrapped below their labels. The line position runs on from record to record, a blank
// line between them.
//
// Page breaks: before a record whose picture would pass line L - 4, and after a record when the
// line passed L - 3 x (that record's lines), leaving room for one more like it. A record longer
// than what is left of the page also breaks where its next line would fall off the page, so no
// text is ever printed below the last line.
#pragma once

#include <QString>
#include <vector>

#include "reports/ReportLayout.h"
#include "reports/ReportPage.h"

namespace reports {

// One record as it goes on the page: its packed lines and the value text of every label entry.
struct ReportRecord {
  std::vector<ReportLine> lines;
  std::vector<QString> values;  // by label list index
  bool hasPicture = false;      // a picture was prepared on the page for this record
};

class RecordPrinter {
 public:
  // includePictures: the report was asked to print pictures, which narrows wrapped text to leave
  // the picture column free on records that have one.
  RecordPrinter(ReportPage& page, const std::vector<LabelEntry>& labels, bool includePictures);

  // False when printing the picture failed (the job is then aborted).
  bool Print(const ReportRecord& record);

  int Line() const { return y_; }

 private:
  void PrintWrapped(const LabelEntry& label, const QString& value, int wrapWidth);
  // Starts a new page when `needed` lines from the current one would not fit.
  void KeepOnPage(int needed);

  ReportPage& page_;
  const std::vector<LabelEntry>& labels_;
  bool includePictures_;
  int y_ = 0;
  int pictureBottom_ = 0;
};

}  // namespace reports
