/*
 * Lays records down the page one below another, keeping the current line in y_ between calls to
 * Print. A picture goes first at the right edge, and its bottom line then holds back the next
 * record.
 */
#include "reports/RecordPrinter.h"

namespace reports {

RecordPrinter::RecordPrinter(ReportPage& page, const std::vector<LabelEntry>& labels, bool includePictures)
    : page_(page), labels_(labels), includePictures_(includePictures) {}

bool RecordPrinter::Print(const ReportRecord& record) {
  const int left = page_.LeftColumn();
  const int columns = page_.Columns();
  const int lines = page_.Lines();
  const bool picture = includePictures_ && record.hasPicture;
  pictureBottom_ = 0;
  if (picture) {
    const int pictureLines = page_.PictureLines();
    pictureBottom_ = y_ + pictureLines;
    if (pictureBottom_ > lines - 4) {
      page_.NewPage();
      y_ = 0;
      pictureBottom_ = pictureLines;
    }
    if (!page_.PrintPicture(left + columns - kPictureColumns, y_)) return false;
  }
  const int wrapWidth = picture ? columns - kPictureColumns : columns;
  for (const ReportLine& line : record.lines) {
    if (line.wrapped) {
      const int entry = line.entries.front();
      PrintWrapped(labels_[entry], record.values[entry], wrapWidth);
      continue;
    }
    KeepOnPage(2);
    int x = left;
    for (const int entry : line.entries) {
      page_.PrintText(x, y_, labels_[entry].name);
      page_.PrintText(x, y_ + 1, record.values[entry]);
      x += labels_[entry].width + 2;
    }
    y_ += 3;
  }
  if (y_ < pictureBottom_ + 1) y_ = pictureBottom_ + 2;
  if (y_ > lines - 3 * static_cast<int>(record.lines.size())) {
    page_.NewPage();
    y_ = 0;
  }
  return true;
}

void RecordPrinter::PrintWrapped(const LabelEntry& label, const QString& value, int wrapWidth) {
  // Keeps the name together with the first line of its text.
  KeepOnPage(2);
  const int left = page_.LeftColumn();
  page_.PrintText(left, y_, label.name);
  ++y_;
  for (const QString& piece : WrapText(JoinMemoLines(value), wrapWidth)) {
    KeepOnPage(1);
    page_.PrintText(left, y_, piece);
    ++y_;
  }
  y_ += 2;
}

void RecordPrinter::KeepOnPage(int needed) {
  // At the top of a page a further page would gain no room.
  if (y_ + needed <= page_.Lines() || y_ == 0) return;
  page_.NewPage();
  y_ = 0;
  // The picture stayed on the page before; nothing below needs to clear it.
  pictureBottom_ = -1;
}

}  // namespace reports
