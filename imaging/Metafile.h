// Windows metafiles (".WMF", with or without the placeable header, and ".EMF"): the drawing
// records are played into a list of shapes in the picture's own pixels, which a rasterizer then
// draws into a bitmap.
//
// Playing interprets the device context the records change (mapping of logical units, the world
// transform, pens, brushes, fonts, text colour and alignment, the current position, paths, saved
// states) so that each shape comes out resolved: points in picture pixels, its pen, brush, font.
// Ellipses, arcs and curves are flattened to points. Records this player does not draw (clipping,
// palettes, raster operations, escapes) are passed over.
//
// Bounds against hostile files (each refused with an error, never a read past the end):
//  1. every record lies inside the file and is at least its header long; a record's counts of
//     points, polygons and characters are checked against its size before anything is read;
//  2. at most kMaxMetafileRecords records, kMaxMetafilePoints points in all shapes together, an
//     object table of at most 65535 entries, states saved at most kMaxSavedStates deep;
//  3. the picture is at most kMaxMetafileSide pixels on its longer side (a larger one is drawn
//     scaled down to it), and bitmaps inside it obey the decoders' pixel limits;
//  4. transforms and sizes that are not finite or not positive leave a shape out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

inline constexpr size_t kMaxMetafileRecords = 1'000'000;
inline constexpr size_t kMaxMetafilePoints = 4'000'000;
inline constexpr int kMaxSavedStates = 256;
inline constexpr int kMaxMetafileSide = 4096;

struct MetaPoint {
  double x = 0;
  double y = 0;
};

struct MetaPen {
  bool visible = true;
  Rgb colour{0, 0, 0};
  double width = 1;  // picture pixels; never below 1
};

struct MetaBrush {
  bool visible = true;
  Rgb colour{255, 255, 255};
};

struct MetaFont {
  double pixelHeight = 12;  // em height in picture pixels
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string face;  // UTF-8
  double angle = 0;  // degrees, counter-clockwise
};

enum class MetaTextAlign { kLeft, kCentre, kRight };
enum class MetaTextBase { kTop, kBaseline, kBottom };

struct MetaShape {
  enum class Kind { kPath, kText, kBitmap };
  Kind kind = Kind::kPath;

  // kPath: contours in picture pixels, each open or closed.
  std::vector<std::vector<MetaPoint>> contours;
  std::vector<bool> closed;
  bool winding = false;  // fill rule: winding, else alternate
  bool fill = false;
  bool stroke = false;
  MetaPen pen;
  MetaBrush brush;

  // kText: the reference point, the text and how it sits on the point.
  MetaPoint origin;
  std::string text;  // UTF-8
  MetaFont font;
  Rgb textColour{0, 0, 0};
  MetaTextAlign align = MetaTextAlign::kLeft;
  MetaTextBase base = MetaTextBase::kTop;
  bool opaque = false;  // text drawn on its background colour
  Rgb background{255, 255, 255};

  // kBitmap: the picture drawn stretched into the rectangle (picture pixels).
  RgbImage bitmap;
  MetaPoint topLeft;
  MetaPoint bottomRight;
};

struct MetafilePicture {
  int width = 0;
  int height = 0;
  std::vector<MetaShape> shapes;
};

// Plays a metafile held in memory. False with a reason for a file that is not a metafile or that
// breaks the bounds above.
bool ParseMetafile(const uint8_t* data, size_t size, MetafilePicture& out, std::string& error,
                   const DecodeLimits& limits = {});

// Draws a played picture into out (width x height, white background). The window system provides
// it (it needs fonts); without one installed metafiles cannot be drawn.
using MetafileRasterizer = std::function<bool(const MetafilePicture& picture, RgbImage& out, std::string& error)>;
void SetMetafileRasterizer(MetafileRasterizer rasterizer);

// Plays and draws: the decoder behind ".EMF" and ".WMF" pictures.
bool DecodeMetafile(const uint8_t* data, size_t size, RgbImage& out, std::string& error,
                    const DecodeLimits& limits = {});

}  // namespace imaging
