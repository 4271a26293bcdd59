// The page a report prints on: a grid of character cells addressed by column and line, with one
// prepared picture at a time. TGraphicsPrint is the printer's; tests record what is printed.
#pragma once

#include <QString>

namespace imaging {
class RgbImage;
}

namespace reports {

class ReportPage {
 public:
  virtual ~ReportPage() = default;

  virtual int Columns() const = 0;       // C: columns per line
  virtual int Lines() const = 0;         // L: lines per page
  virtual int LeftColumn() const = 0;    // M: where every report line starts
  virtual int PictureLines() const = 0;  // the prepared picture's height in lines

  virtual void PrintText(int column, int line, const QString& text) = 0;
  // Makes bitmap the picture to print, widthColumns columns wide. False (after its message) when
  // the picture cannot be made printable.
  virtual bool PreparePicture(const imaging::RgbImage& bitmap, int widthColumns) = 0;
  // Prints the prepared picture with its top-left corner at the cell. False when it failed; the
  // job has then been aborted.
  virtual bool PrintPicture(int column, int line) = 0;
  virtual void NewPage() = 0;
};

}  // namespace reports
