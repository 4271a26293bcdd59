// A report page that records what is printed on it, cell by cell, for the layout tests.
#pragma once

#include <QString>
#include <vector>

#include "imaging/RgbImage.h"
#include "reports/ReportPage.h"

namespace reports::testing {

// One call made on the page, kept in call order. A new page leaves column and line at 0, and only
// printed text fills the text field.
struct Printed {
  enum Kind { kText, kPicture, kNewPage } kind;
  int column = 0;
  int line = 0;
  QString text;
  friend bool operator==(const Printed&, const Printed&) = default;
};

class RecordingPage : public ReportPage {
 public:
  RecordingPage(int columns, int lines, int left, int pictureLines)
      : columns_(columns), lines_(lines), left_(left), pictureLines_(pictureLines) {}

  int Columns() const override { return columns_; }
  int Lines() const override { return lines_; }
  int LeftColumn() const override { return left_; }
  int PictureLines() const override { return pictureLines_; }
  void PrintText(int column, int line, const QString& text) override {
    printed.push_back({Printed::kText, column, line, text});
  }
  bool PreparePicture(const imaging::RgbImage&, int) override { return true; }
  // The attempt is recorded before the result is returned, so a picture that fails still counts in
  // Count(kPicture).
  bool PrintPicture(int column, int line) override {
    printed.push_back({Printed::kPicture, column, line, {}});
    return pictureSucceeds;
  }
  void NewPage() override { printed.push_back({Printed::kNewPage, 0, 0, {}}); }

  // Where text was printed, or {-1, -1}.
  std::pair<int, int> Find(const QString& text) const {
    // The whole text must match, and the first match in print order wins when a text was printed
    // twice. The page it was on is not part of the answer; that has to be worked out from the
    // kNewPage entries.
    for (const Printed& p : printed)
      if (p.kind == Printed::kText && p.text == text) return {p.column, p.line};
    return {-1, -1};
  }
  int Count(Printed::Kind kind) const {
    int n = 0;
    for (const Printed& p : printed) n += p.kind == kind;
    return n;
  }

  std::vector<Printed> printed;
  // When false, PrintPicture reports failure while PreparePicture still succeeds.
  bool pictureSucceeds = true;

 private:
  int columns_, lines_, left_, pictureLines_;
};

}  // namespace reports::testing
