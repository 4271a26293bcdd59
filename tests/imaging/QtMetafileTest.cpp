/*
 * Plays the sample metafiles and compares them with the same scene painted directly by Qt. The
 * renderer is installed before each test, then DecodeMetafile or LoadPictureFile turns the file's
 * bytes into an RgbImage. Three checks complement each other: a mean difference over the whole
 * image, probes at chosen points, and a count of dark pixels where the text belongs. The last test
 * takes the same samples through the thumbnail path.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "imaging/PictureLoading.h"
#include "imaging/QtMetafile.h"
#include "imaging/QtPicture.h"
#include "tests/imaging/MetafileSamples.h"
#include "tests/support/TempFolder.h"

namespace imaging {
namespace {

QColor Colour(Rgb c) { return QColor(c.r, c.g, c.b); }

// The samples' scene drawn directly, as the reference the played files are compared with.
QImage ReferenceScene(bool withBitmap) {
  QImage image(fixtures::kSceneWidth, fixtures::kSceneHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(8, 8, 80, 56), Colour(fixtures::kSceneRed));
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Colour(fixtures::kSceneBlue));
  painter.drawEllipse(QRectF(104, 8, 80, 56));
  painter.setPen(QPen(Colour(fixtures::kSceneGreen), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF({QPointF(8, 96), QPointF(48, 136), QPointF(88, 96)}));
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Colour(fixtures::kSceneYellow));
  painter.drawPolygon(QPolygonF({QPointF(120, 136), QPointF(184, 136), QPointF(152, 88)}));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // drawText takes the baseline, so adding the ascent to 70 puts the top of the text at y 70.
  painter.drawText(QPointF(8, 70 + QFontMetricsF(font).ascent()), QStringLiteral("Quillery"));
  // Four cells of 16 x 8 make up the enlarged 2 x 2 bitmap, which the test expects from the EMF
  // sample only.
  if (withBitmap) {
    painter.fillRect(QRectF(152, 68, 16, 8), Colour(fixtures::kSceneRed));
    painter.fillRect(QRectF(168, 68, 16, 8), Colour(fixtures::kSceneGreen));
    painter.fillRect(QRectF(152, 76, 16, 8), Colour(fixtures::kSceneBlue));
    painter.fillRect(QRectF(168, 76, 16, 8), Qt::white);
  }
  return image;
}

// Mean absolute difference of the channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
  double total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      total += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
    }
  }
  return total / (3.0 * a.width() * a.height());
}

// Takes the worst channel instead of the mean, so an error in a single channel is not diluted.
int Distance(const QColor& a, Rgb b) {
  return std::max({std::abs(a.red() - b.r), std::abs(a.green() - b.g), std::abs(a.blue() - b.b)});
}

class QtMetafileTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallQtMetafileRenderer(); }
};

TEST_F(QtMetafileTest, TheSamplesAreDrawnLikeTheScene) {
  for (const char* name : {"sample.wmf", "sample.emf"}) {
    SCOPED_TRACE(name);
    const bool emf = std::string(name) == "sample.emf";
    const std::vector<uint8_t> bytes = fixtures::ReadSample(name);
    RgbImage drawn;
    std::string error;
    ASSERT_TRUE(DecodeMetafile(bytes.data(), bytes.size(), drawn, error)) << error;
    const QImage image = ToQImage(drawn);
    // Stops here on a wrong size, since the comparisons below read both images at the same
    // coordinates.
    ASSERT_EQ(image.size(), QSize(fixtures::kSceneWidth, fixtures::kSceneHeight));
    const QImage reference = ReferenceScene(emf);
    // The mean leaves room for differing edges and glyphs but can hide a small missing shape: the
    // 32 x 16 bitmap covers 512 of 27648 pixels, so being off by 100 there adds under 2. The
    // probes cover that gap.
    EXPECT_LT(MeanDifference(image, reference), 3.0);
    // The first two points are the centres of the rectangle and the ellipse. 48, 133 is on the 6
    // pixel wide line just above its bend at 48, 136, and the white points lie between the shapes
    // and in the margin.
    struct Probe {
      int x, y;
      Rgb colour;
    } probes[] = {{48, 36, fixtures::kSceneRed},
                  {144, 36, fixtures::kSceneBlue},
                  {48, 133, fixtures::kSceneGreen},
                  {152, 120, fixtures::kSceneYellow},
                  {100, 80, kWhite},
                  {4, 4, kWhite}};
    for (const Probe& p : probes) EXPECT_LE(Distance(image.pixelColor(p.x, p.y), p.colour), 8) << p.x << "," << p.y;
    if (emf) {  // the 2 x 2 bitmap enlarged with sharp cells
      // One probe in each cell, near the bitmap's outer corners, also catches a bitmap drawn
      // mirrored or upside down, as the four colours differ.
      EXPECT_LE(Distance(image.pixelColor(153, 69), fixtures::kSceneRed), 8);
      EXPECT_LE(Distance(image.pixelColor(182, 82), kWhite), 8);
      EXPECT_LE(Distance(image.pixelColor(153, 82), fixtures::kSceneBlue), 8);
      EXPECT_LE(Distance(image.pixelColor(182, 69), fixtures::kSceneGreen), 8);
    }
    // The text is there: dark ink in its box.
    int ink = 0;
    // The box lies below the rectangle, which ends at y 64, and above the green line, which starts
    // near y 92, so only glyphs can darken it. A count is used because glyph shapes vary with the
    // installed fonts.
    for (int y = 70; y < 86; ++y)
      for (int x = 8; x < 80; ++x) ink += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(ink, 40);
  }
}

TEST_F(QtMetafileTest, MetafilesMakeThumbnailsThroughThePictureLoadingPath) {
  testsupport::TempFolder folder;
  for (const char* name : {"chart.WMF", "chart.emf"}) {
    SCOPED_TRACE(name);
    // Character 6 is the first letter of the extension, which selects the sample to copy.
    const std::vector<uint8_t> bytes = fixtures::ReadSample(std::string("sample.") + (name[6] == 'W' ? "wmf" : "emf"));
    PictureTarget target(96, 96);
    const PictureResult result = LoadPictureFile(folder.Write(name, std::string(bytes.begin(), bytes.end())), target);
    ASSERT_TRUE(result.ok) << result.detail;
    // 192 x 144 into 96 x 96: drawn 96 x 72 from the top 12; the red rectangle is at its top left.
    const RgbImage& picture = target.Picture();
    EXPECT_EQ(picture.Pixel(48, 4), kWhite);
    // Half the scale of the sample: 24, 18 in the drawn part is 48, 36 in the scene, the middle of
    // the red rectangle.
    const Rgb red = picture.Pixel(24, 12 + 18);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 80);
  }
}

}  // namespace
}  // namespace imaging
