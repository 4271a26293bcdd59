/*
 * Paints a metafile's shapes in list order, so later ones cover earlier ones, straight into the
 * pixels of the output bitmap. One painter serves the whole picture, which means settings changed
 * for one shape last until they are set again; text therefore saves and restores the painter
 * around its move and rotation. Installing the renderer registers this drawing function with the
 * picture core.
 */
#include "imaging/QtMetafile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/QtPicture.h"

namespace imaging {

namespace {

QColor ToColour(Rgb c) { return QColor(c.r, c.g, c.b); }

void DrawPath(QPainter& painter, const MetaShape& shape) {
  QPainterPath path;
  path.setFillRule(shape.winding ? Qt::WindingFill : Qt::OddEvenFill);
  // All contours go into one path, so the fill rule sees them together: under the odd-even rule a
  // contour inside another cuts a hole.
  for (size_t i = 0; i < shape.contours.size(); ++i) {
    const std::vector<MetaPoint>& contour = shape.contours[i];
    if (contour.empty()) continue;
    path.moveTo(contour[0].x, contour[0].y);
    for (size_t j = 1; j < contour.size(); ++j) path.lineTo(contour[j].x, contour[j].y);
    // A contour without an entry in closed stays open. That affects only its outline, since
    // filling closes every subpath implicitly.
    if (i < shape.closed.size() && shape.closed[i]) path.closeSubpath();
  }
  // Filled before stroked, so the inner half of the outline stays visible.
  if (shape.fill) painter.fillPath(path, ToColour(shape.brush.colour));
  if (shape.stroke) {
    QPen pen(ToColour(shape.pen.colour), shape.pen.width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(path, pen);
  }
}

void DrawText(QPainter& painter, const MetaShape& shape) {
  // Fonts need the window system; without it the text is left out rather than the picture.
  if (QGuiApplication::instance() == nullptr) return;
  QFont font(QString::fromStdString(shape.font.face));
  // Qt accepts only pixel sizes above zero; a height of 0.3 rounds to 0 and becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(shape.font.pixelHeight))));
  if (shape.font.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(shape.font.weight, 100, 900)));
  font.setItalic(shape.font.italic);
  font.setUnderline(shape.font.underline);
  font.setStrikeOut(shape.font.strikeOut);
  const QString text = QString::fromStdString(shape.text);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  // Offset from the origin to the text's left edge: for a width of 40 it is 0, -20 or -40.
  const double x = shape.align == MetaTextAlign::kLeft     ? 0
                   : shape.align == MetaTextAlign::kCentre ? -width / 2
                                                           : -width;
  // drawText places the baseline at y, so text hung by its top moves down by the ascent and text
  // standing on its bottom moves up by the descent.
  const double y = shape.base == MetaTextBase::kTop      ? metrics.ascent()
                   : shape.base == MetaTextBase::kBottom ? -metrics.descent()
                                                         : 0;
  painter.save();
  // Moving to the origin before rotating makes the text turn about its own reference point. Qt's
  // positive angles run clockwise on screen, so the minus sign turns a positive font angle
  // counter-clockwise.
  painter.translate(shape.origin.x, shape.origin.y);
  if (shape.font.angle != 0) painter.rotate(-shape.font.angle);
  if (shape.opaque)
    painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), ToColour(shape.background));
  painter.setFont(font);
  painter.setPen(ToColour(shape.textColour));
  painter.drawText(QPointF(x, y), text);
  painter.restore();
}

}  // namespace

bool RasterizeMetafileWithQt(const MetafilePicture& picture, RgbImage& out, std::string& error) {
  if (!out.Allocate(picture.width, picture.height)) {
    error = "the metafile's picture cannot be made";
    return false;
  }
  // Wraps the memory of out without copying, so out must not be reallocated while the painter is
  // at work. The painter is declared after the image and so is destroyed first, as Qt requires.
  QImage image(out.Row(0), out.Width(), out.Height(), static_cast<qsizetype>(out.Stride()), QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const MetaShape& shape : picture.shapes) {
    switch (shape.kind) {
      case MetaShape::Kind::kPath:
        DrawPath(painter, shape);
        break;
      case MetaShape::Kind::kText:
        DrawText(painter, shape);
        break;
      case MetaShape::Kind::kBitmap: {
        const QRectF target =
            QRectF(QPointF(shape.topLeft.x, shape.topLeft.y), QPointF(shape.bottomRight.x, shape.bottomRight.y))
                .normalized();
        // Enlarged bitmaps keep their pixels sharp, as the system's stretching does; reduced ones
        // are smoothed.
        const bool enlarged = target.width() > shape.bitmap.Width() || target.height() > shape.bitmap.Height();
        // Set for every bitmap, because the hint would otherwise carry over from the one before.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
        painter.drawImage(target, ToQImage(shape.bitmap));
        break;
      }
    }
  }
  return true;
}

void InstallQtMetafileRenderer() { SetMetafileRasterizer(&RasterizeMetafileWithQt); }

}  // namespace imaging
