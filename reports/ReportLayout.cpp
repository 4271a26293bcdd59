/*
 * Each element's width is fixed once by MakeLabelEntry, and PackLines then works from those widths
 * and the memo kind alone. JoinMemoLines prepares memo text for WrapText, which breaks at blanks
 * and would count a leftover line break as an ordinary character.
 */
#include "reports/ReportLayout.h"

#include <QRegularExpression>
#include <algorithm>

#include "inventory/ElementKind.h"

namespace reports {

LabelEntry MakeLabelEntry(int type, const QString& name, int length) {
  LabelEntry entry{type, name, length};
  if (type == inventory::ekDate || type == inventory::ekTime) entry.width = 12;
  // A name of 13 characters on a date gives 15, while one of exactly 12 leaves the width at 12.
  if (entry.width < name.size()) entry.width = static_cast<int>(name.size()) + 2;
  return entry;
}

std::vector<ReportLine> PackLines(const std::vector<LabelEntry>& labels, int columns, std::optional<int> pictureLines) {
  std::vector<ReportLine> lines;
  const size_t count = labels.size();
  auto isMemo = [&](size_t i) { return labels[i].type == inventory::ekMemo; };
  size_t i = 0;
  while (i < count) {
    // For a picture 10 lines high 10 / 3 is 3, so the first four lines are narrowed.
    const bool besidePicture = pictureLines && static_cast<int>(lines.size()) <= std::max(0, *pictureLines) / 3;
    const int lineWidth = besidePicture ? columns - kPictureColumns : columns;
    ReportLine line;
    int running = labels[i].width + 2;
    if (isMemo(i) || running >= lineWidth) {
      line.entries.push_back(static_cast<int>(i++));
      line.wrapped = true;
    } else {
      // With 80 columns and widths 30, 30 and 20 the running width goes 32, 64, 86, so two fields
      // share the line. The first pass always takes an entry, so the outer loop ends.
      while (running < lineWidth) {
        line.entries.push_back(static_cast<int>(i++));
        if (i >= count || isMemo(i)) break;
        running += labels[i].width + 2;
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

QString JoinMemoLines(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
  QString joined;
  for (const QString& line : text.split(lineBreak)) {
    joined += line;
    joined += QLatin1Char(' ');
  }
  return joined.trimmed();
}

std::vector<QString> WrapText(const QString& text, int width) {
  width = std::max(1, width);
  const qsizetype length = text.size();
  if (length <= width) return {text};
  std::vector<QString> pieces;
  qsizetype position = 0;
  qsizetype printed = 0;
  while (static_cast<int>(pieces.size()) < kMaxWrappedLines && printed < length) {
    QString piece = text.mid(position, width);
    if (length - position > width) {
      const qsizetype blank = piece.lastIndexOf(QLatin1Char(' '));
      // Keeping the blank makes the piece at least one character long, so position moves on. "red
      // green blue" at width 8 gives "red ", "green " and "blue".
      if (blank >= 0) piece.truncate(blank + 1);
    }
    position += piece.size();
    printed += piece.size();
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace reports
