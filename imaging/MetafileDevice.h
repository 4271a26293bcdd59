// The device context a metafile's records act on while they are played: the mapping from logical
// units to picture pixels, the objects (pens, brushes, fonts) and which are selected, the text
// settings, the current position, a path being recorded and the saved states. Drawing operations
// take logical coordinates and add resolved shapes to the picture.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "imaging/Metafile.h"

namespace imaging {

// A pen, brush or font as created, in logical units; kOther holds a slot for an object this player
// does not use (palettes, regions) so later indexes stay right.
struct GdiObject {
  enum class Kind { kPen, kBrush, kFont, kOther };
  Kind kind = Kind::kOther;
  MetaPen pen;  // width in logical units; 0 is one pixel
  MetaBrush brush;
  MetaFont font;  // pixelHeight holds the logical height (negative: em height)
};

// Affine transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct MetaTransform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  MetaPoint Apply(MetaPoint p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
  bool Finite() const;
};
MetaTransform Multiply(const MetaTransform& first, const MetaTransform& then);

enum class MapMode { kText = 1, kLoMetric, kHiMetric, kLoEnglish, kHiEnglish, kTwips, kIsotropic, kAnisotropic };

class MetafileDevice {
 public:
  MetafileDevice(MetafilePicture& picture, size_t maxPoints);

  // False once a bound was passed; error() says which.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  // Mapping. Page units go through the window and viewport to device units, and device units
  // through `deviceToPicture` to picture pixels.
  void SetDeviceToPicture(const MetaTransform& transform) { deviceToPicture_ = transform; }
  void SetDevicePixelsPerMillimetre(double x, double y) {
    pixelsPerMmX_ = x;
    pixelsPerMmY_ = y;
  }
  void SetMapMode(int mode);
  void SetWindowOrg(double x, double y) { state_.windowOrg = {x, y}; }
  void SetWindowExt(double cx, double cy);
  void SetViewportOrg(double x, double y) { state_.viewportOrg = {x, y}; }
  void SetViewportExt(double cx, double cy);
  void OffsetWindowOrg(double x, double y) { state_.windowOrg.x += x, state_.windowOrg.y += y; }
  void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
  void SetWorldTransform(const MetaTransform& transform);
  void ModifyWorldTransform(const MetaTransform& transform, int mode);
  const MetaPoint& WindowExt() const { return state_.windowExt; }

  // State.
  void Save();
  void Restore(int which);  // negative: relative to the current level; positive: that level

  // Objects.
  void CreateObject(uint32_t index, const GdiObject& object);
  // The lowest free slot, as a WMF's object table fills.
  void CreateInFreeSlot(const GdiObject& object);
  void SelectObject(uint32_t index);
  void SelectStockObject(uint32_t stock);
  void DeleteObject(uint32_t index);
  void ReserveObjects(size_t count) { objects_.reserve(std::min<size_t>(count, 65535)); }

  // Settings.
  void SetTextColour(Rgb colour) { state_.textColour = colour; }
  void SetBackgroundColour(Rgb colour) { state_.background = colour; }
  void SetBackgroundMode(int mode) { state_.opaque = mode == 2; }
  void SetPolyFillMode(int mode) { state_.winding = mode == 2; }
  void SetTextAlign(uint32_t align) { state_.textAlign = align; }
  void SetArcClockwise(bool clockwise) { state_.arcClockwise = clockwise; }

  // Drawing, in logical units.
  void MoveTo(MetaPoint p);
  void LineTo(MetaPoint p);
  void Polyline(const std::vector<MetaPoint>& points, bool fromCurrent = false);
  void Polygon(const std::vector<MetaPoint>& points);
  void PolyPolygon(const std::vector<std::vector<MetaPoint>>& polygons);
  void PolyPolyline(const std::vector<std::vector<MetaPoint>>& polylines);
  void Bezier(const std::vector<MetaPoint>& points, bool fromCurrent);
  void Rectangle(double left, double top, double right, double bottom);
  void RoundRect(double left, double top, double right, double bottom, double cornerWidth, double cornerHeight);
  void Ellipse(double left, double top, double right, double bottom);
  enum class ArcKind { kArc, kChord, kPie };
  void Arc(ArcKind kind, double left, double top, double right, double bottom, MetaPoint start, MetaPoint end);
  void Text(MetaPoint at, const std::string& utf8, bool useCurrentPosition);
  // A rectangle filled with a colour, or with the current brush when colour is empty.
  void FillRect(double left, double top, double right, double bottom, std::optional<Rgb> colour);
  void Bitmap(RgbImage bitmap, double left, double top, double width, double height);

  // Paths: between BeginPath and EndPath drawing goes into the path instead of the picture.
  void BeginPath();
  void EndPath() { state_.recordingPath = false; }
  void CloseFigure();
  void AbortPath();
  void DrawPath(bool fill, bool stroke);

 private:
  struct State {
    MapMode mapMode = MapMode::kText;
    MetaPoint windowOrg{0, 0};
    MetaPoint windowExt{1, 1};
    MetaPoint viewportOrg{0, 0};
    MetaPoint viewportExt{1, 1};
    MetaTransform world;
    MetaPen pen;  // logical width
    MetaBrush brush;
    MetaFont font;
    Rgb textColour{0, 0, 0};
    Rgb background{255, 255, 255};
    bool opaque = true;
    bool winding = false;
    uint32_t textAlign = 0;
    bool arcClockwise = false;
    MetaPoint position{0, 0};
    bool recordingPath = false;
  };

  MetaTransform LogicalToPicture() const;
  MetaPoint Map(MetaPoint p) const { return LogicalToPicture().Apply(p); }
  double Scale() const;  // picture pixels per logical unit, on average
  std::vector<MetaPoint> MapAll(const std::vector<MetaPoint>& points) const;
  // Adds contours in logical units as one shape (or to the path being recorded).
  void AddShape(std::vector<std::vector<MetaPoint>> contours, std::vector<bool> closed, bool fill, bool stroke);
  // Adds contours already in picture pixels as one shape with the current pen and brush.
  void EmitShape(std::vector<std::vector<MetaPoint>> contours, std::vector<bool> closed, bool fill, bool stroke);
  bool CountPoints(size_t points);
  std::vector<MetaPoint> EllipsePoints(double left, double top, double right, double bottom) const;

  MetafilePicture& picture_;
  size_t maxPoints_;
  size_t points_ = 0;
  std::string error_;
  MetaTransform deviceToPicture_;
  double pixelsPerMmX_ = 96 / 25.4;
  double pixelsPerMmY_ = 96 / 25.4;
  State state_;
  std::vector<State> saved_;
  std::vector<std::optional<GdiObject>> objects_;
  // The path being recorded, in logical units.
  std::vector<std::vector<MetaPoint>> path_;
  std::vector<bool> pathClosed_;
};

}  // namespace imaging
