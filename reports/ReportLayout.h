// How a report lays a record out on the character grid: the label list's print widths, the
// packing of fields into lines (narrowed beside the record's picture) and the wrapping of long
// text. Plain arithmetic over the label list; no page, no database.
//
// Packing, starting at entry i with a line width W (C, or C - 18 while the lines already built
// are at most P / 3 for a picture P lines high, since each line of fields takes three print lines):
//  1. a memo takes a line of its own;
//  2. a field whose width + 2 is not below W cannot share a line: it takes a line of its own and
//     its value is wrapped like a memo (left alone it would never be placed);
//  3. otherwise fields are added while the running width (each field's width + 2) stays below W,
//     stopping before a memo.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace reports {

inline constexpr int kPictureColumns = 18;
inline constexpr int kMaxWrappedLines = 99;

// One printable element of the inventory: its kind code, its name as the definition has it (blanks
// kept) and its print width in columns.
struct LabelEntry {
  int type = 0;
  QString name;
  int width = 0;
};

// Dates and times print 12 wide and the others their length, but never narrower than their name:
// a name longer than the width makes the width the name's length + 2.
LabelEntry MakeLabelEntry(int type, const QString& name, int length);

struct ReportLine {
  std::vector<int> entries;  // label list indexes, left to right
  // A memo or an over-wide field: its label, then its value wrapped below it.
  bool wrapped = false;
};

// Packs every entry into lines for a page `columns` wide. pictureLines is the height of the
// record's picture in lines, or nothing when the record prints without one.
std::vector<ReportLine> PackLines(const std::vector<LabelEntry>& labels, int columns, std::optional<int> pictureLines);

// A memo's lines joined with one blank after each, then trimmed.
QString JoinMemoLines(const QString& text);

// Cuts text (already joined) into print lines of at most width characters: each piece ends after
// its last blank, or is cut hard at the width when it has none. At most 99 pieces; a text that
// fits is one piece (an empty text one empty piece).
std::vector<QString> WrapText(const QString& text, int width);

}  // namespace reports
