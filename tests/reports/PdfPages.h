// Reading back what a test printed into a PDF file: a page as a picture (pdftoppm) and the text of
// every page (pdftotext), the way a person would look at the printout.
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace reports::testing {

// Page `page` (from 1) of the PDF at dpi dots per inch; a null image when it cannot be made.
inline QImage RenderPdfPage(const QString& pdf, int page, int dpi, const QString& pngPrefix) {
  QProcess run;
  run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, pngPrefix});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  return QImage(pngPrefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text of the PDF laid out as on the page, pages separated by form feeds.
inline QString PdfText(const QString& pdf) {
  QProcess run;
  run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  return QString::fromUtf8(run.readAllStandardOutput());
}

inline int PdfPageCount(const QString& pdf) { return static_cast<int>(PdfText(pdf).count(QLatin1Char('\f'))); }

// The bounding box of the pixels darker than `threshold` in the area; empty when none is.
inline QRect DarkBox(const QImage& image, const QRect& area, int threshold = 160) {
  QRect box;
  const QRect within = area.intersected(image.rect());
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      if (qGray(image.pixel(x, y)) < threshold) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace reports::testing
