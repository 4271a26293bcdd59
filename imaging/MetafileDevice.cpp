/*
 * Turns drawing calls in logical units into shapes in picture pixels, using the device state in
 * force at the time of each call. Outlines go from the drawing method through AddShape, which
 * charges the point budget, maps the points and either stores them in the path being recorded or
 * hands them to EmitShape. Text and bitmaps do their own charging and mapping and append directly
 * to the picture. Exceeding a bound records an error through Fail and drops that operation, but
 * later calls still run, so the player has to check Ok().
 */
#include "imaging/MetafileDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imaging {

namespace {

// One full turn in steps of 5 degrees. It should stay divisible by four, since RoundRect gives
// each corner a quarter of it (18 steps).
constexpr int kEllipseSegments = 72;
constexpr int kBezierSegments = 16;
constexpr size_t kMaxObjects = 65535;
constexpr uint32_t kTextAlignUpdateCp = 1;
// A mask of two bits. Centre sets both of them and so contains the bit for right; the masked value
// must be compared whole, because testing bit 2 alone would take centred text for right-aligned.
// The vertical mask works the same way with baseline (24) and bottom (8).
constexpr uint32_t kTextAlignHorizontal = 6;
constexpr uint32_t kTextAlignRight = 2;
constexpr uint32_t kTextAlignCentre = 6;
constexpr uint32_t kTextAlignVertical = 24;
constexpr uint32_t kTextAlignBottom = 8;
constexpr uint32_t kTextAlignBaseline = 24;

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// The qualified name is needed: inside the class a plain Finite would find this member, which
// takes no argument, and hide the helper.
bool MetaTransform::Finite() const {
  return imaging::Finite(m11) && imaging::Finite(m12) && imaging::Finite(m21) && imaging::Finite(m22) &&
         imaging::Finite(dx) && imaging::Finite(dy);
}

MetaTransform Multiply(const MetaTransform& a, const MetaTransform& b) {
  // Apply a, then b.
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,      a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22, a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

// The picture is held by reference and has to outlive the device.
MetafileDevice::MetafileDevice(MetafilePicture& picture, size_t maxPoints) : picture_(picture), maxPoints_(maxPoints) {}

void MetafileDevice::SetMapMode(int mode) {
  if (mode >= 1 && mode <= 8) state_.mapMode = static_cast<MapMode>(mode);
}

// A zero extent is ignored and the former one kept, because LogicalToPicture divides by the window
// extent.
void MetafileDevice::SetWindowExt(double cx, double cy) {
  if (cx != 0 && cy != 0) state_.windowExt = {cx, cy};
}

void MetafileDevice::SetViewportExt(double cx, double cy) {
  if (cx != 0 && cy != 0) state_.viewportExt = {cx, cy};
}

void MetafileDevice::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
  if (xDenom == 0 || yDenom == 0 || xNum == 0 || yNum == 0) return;
  state_.windowExt = {state_.windowExt.x * xNum / xDenom, state_.windowExt.y * yNum / yDenom};
}

void MetafileDevice::SetWorldTransform(const MetaTransform& transform) {
  if (transform.Finite()) state_.world = transform;
}

// Mode 1 resets to the identity, 2 applies the new transform before the current one, 3 applies it
// after, and 4 replaces the current one. Another mode, or a result that is not finite, leaves the
// world transform as it was.
void MetafileDevice::ModifyWorldTransform(const MetaTransform& transform, int mode) {
  MetaTransform result = state_.world;
  switch (mode) {
    case 1:
      result = {};
      break;
    case 2:
      result = Multiply(transform, state_.world);
      break;
    case 3:
      result = Multiply(state_.world, transform);
      break;
    case 4:
      result = transform;
      break;
    default:
      return;
  }
  if (result.Finite()) state_.world = result;
}

// Rebuilt from the state at each call, so a change of mapping affects the next point mapped and
// nothing already drawn. The fixed modes give pixels per logical unit from the device resolution:
// at 96 pixels per inch kLoEnglish yields 0.96 and kTwips 96 / 1440, about 0.067. Their y scale is
// negative because logical y grows upwards there and picture y downwards.
MetaTransform MetafileDevice::LogicalToPicture() const {
  const State& s = state_;
  double sx = 1, sy = 1;
  switch (s.mapMode) {
    case MapMode::kText:
      break;
    case MapMode::kLoMetric:
      sx = pixelsPerMmX_ / 10, sy = -pixelsPerMmY_ / 10;
      break;
    case MapMode::kHiMetric:
      sx = pixelsPerMmX_ / 100, sy = -pixelsPerMmY_ / 100;
      break;
    case MapMode::kLoEnglish:
      sx = pixelsPerMmX_ * 0.254, sy = -pixelsPerMmY_ * 0.254;
      break;
    case MapMode::kHiEnglish:
      sx = pixelsPerMmX_ * 0.0254, sy = -pixelsPerMmY_ * 0.0254;
      break;
    case MapMode::kTwips:
      sx = pixelsPerMmX_ * 25.4 / 1440, sy = -pixelsPerMmY_ * 25.4 / 1440;
      break;
    case MapMode::kIsotropic:
    case MapMode::kAnisotropic:
      sx = s.viewportExt.x / s.windowExt.x;
      sy = s.viewportExt.y / s.windowExt.y;
      // Both axes take the smaller magnitude but keep their own direction: scales of 2 and -3
      // become 2 and -2.
      if (s.mapMode == MapMode::kIsotropic) {
        const double least = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(least, sx);
        sy = std::copysign(least, sy);
      }
      break;
  }
  // page -> device: (p - windowOrg) * scale + viewportOrg
  const MetaTransform page{sx, 0, 0, sy, s.viewportOrg.x - s.windowOrg.x * sx, s.viewportOrg.y - s.windowOrg.y * sy};
  // The order matters: world transform first, then window to viewport, then device to picture.
  return Multiply(Multiply(s.world, page), deviceToPicture_);
}

// The square root of the area factor, so rotation does not change it: scales of 2 and 8 give 4. An
// overflowed mapping gives 0, which makes pens one pixel wide and leaves text out.
double MetafileDevice::Scale() const {
  const MetaTransform t = LogicalToPicture();
  const double scale = std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
  return std::isfinite(scale) ? scale : 0;
}

std::vector<MetaPoint> MetafileDevice::MapAll(const std::vector<MetaPoint>& points) const {
  const MetaTransform t = LogicalToPicture();
  std::vector<MetaPoint> mapped;
  mapped.reserve(points.size());
  for (const MetaPoint& p : points) mapped.push_back(t.Apply(p));
  return mapped;
}

// Compares with what is left of the budget instead of adding first, so a huge count cannot wrap
// round and pass. Nothing is charged on refusal.
bool MetafileDevice::CountPoints(size_t points) {
  if (points > maxPoints_ - std::min(points_, maxPoints_)) {
    Fail("the metafile has too many points");
    return false;
  }
  points_ += points;
  return true;
}

void MetafileDevice::Save() {
  if (static_cast<int>(saved_.size()) >= kMaxSavedStates) {
    Fail("the metafile saves its state too deep");
    return;
  }
  saved_.push_back(state_);
}

// With three states saved, -1 restores the third and leaves two on the stack, while 1 restores the
// first and leaves none. Zero or a level that does not exist is ignored. The object table and the
// recorded contours lie outside State and are not rolled back, though the recording flag is.
void MetafileDevice::Restore(int which) {
  const int depth = static_cast<int>(saved_.size());
  const int level = which < 0 ? depth + which : which - 1;
  if (level < 0 || level >= depth) return;
  state_ = saved_[static_cast<size_t>(level)];
  saved_.resize(static_cast<size_t>(level));
}

void MetafileDevice::CreateObject(uint32_t index, const GdiObject& object) {
  if (index >= kMaxObjects) {
    Fail("a metafile object index is out of range");
    return;
  }
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = object;
}

// If slots 0 to 2 exist and 1 was deleted, the object goes into 1. With no gap, find_if returns
// the end, whose distance is the table size, so the table grows by one.
void MetafileDevice::CreateInFreeSlot(const GdiObject& object) {
  auto free = std::find_if(objects_.begin(), objects_.end(), [](const auto& slot) { return !slot; });
  CreateObject(static_cast<uint32_t>(free - objects_.begin()), object);
}

// The top bit marks a stock object: 0x80000005 selects stock object 5, which hides the brush.
// Table objects are copied into the state, so deleting or replacing one later does not alter what
// is selected. An empty slot is ignored.
void MetafileDevice::SelectObject(uint32_t index) {
  if (index & 0x80000000u) return SelectStockObject(index & 0x7FFFFFFFu);
  if (index >= objects_.size() || !objects_[index]) return;
  const GdiObject& object = *objects_[index];
  switch (object.kind) {
    case GdiObject::Kind::kPen:
      state_.pen = object.pen;
      break;
    case GdiObject::Kind::kBrush:
      state_.brush = object.brush;
      break;
    case GdiObject::Kind::kFont:
      state_.font = object.font;
      break;
    case GdiObject::Kind::kOther:
      break;
  }
}

// Pens of width 0 come out one pixel wide in EmitShape. The hidden brush and pen change just the
// visible flag, and the default font's height of 12 is read by Text as a logical height.
void MetafileDevice::SelectStockObject(uint32_t stock) {
  static constexpr uint8_t kBrushGrey[] = {255, 192, 128, 64, 0};
  if (stock <= 4)
    state_.brush = {true, {kBrushGrey[stock], kBrushGrey[stock], kBrushGrey[stock]}};
  else if (stock == 5)
    state_.brush.visible = false;
  else if (stock == 6)
    state_.pen = {true, {255, 255, 255}, 0};
  else if (stock == 7)
    state_.pen = {true, {0, 0, 0}, 0};
  else if (stock == 8)
    state_.pen.visible = false;
  else if (stock >= 10 && stock <= 17)
    state_.font = MetaFont{};
}

void MetafileDevice::DeleteObject(uint32_t index) {
  if (index < objects_.size()) objects_[index].reset();
}

// Takes contours in logical units, with one closed flag for each. The charge comes before mapping,
// and one point that is not finite drops the whole shape.
void MetafileDevice::AddShape(std::vector<std::vector<MetaPoint>> contours, std::vector<bool> closed, bool fill,
                              bool stroke) {
  size_t count = 0;
  for (const auto& contour : contours) count += contour.size();
  if (!CountPoints(count)) return;
  for (auto& contour : contours) {
    contour = MapAll(contour);
    // A transform that overflowed leaves the shape out (invariant 4).
    for (const MetaPoint& p : contour)
      if (!Finite(p.x) || !Finite(p.y)) return;
  }
  // Path points are stored already mapped, so a later change of mapping does not move them. The
  // fill and stroke arguments are ignored here, as DrawPath decides both.
  if (state_.recordingPath) {
    for (size_t i = 0; i < contours.size(); ++i) {
      path_.push_back(std::move(contours[i]));
      pathClosed_.push_back(closed[i]);
    }
    return;
  }
  EmitShape(std::move(contours), std::move(closed), fill, stroke);
}

// Expects picture pixels and does not map again. Hidden pens and brushes cancel their part, and a
// shape left with neither is not added.
void MetafileDevice::EmitShape(std::vector<std::vector<MetaPoint>> contours, std::vector<bool> closed, bool fill,
                               bool stroke) {
  fill = fill && state_.brush.visible;
  stroke = stroke && state_.pen.visible;
  if (contours.empty() || (!fill && !stroke)) return;
  MetaShape shape;
  shape.contours = std::move(contours);
  shape.closed = std::move(closed);
  shape.winding = state_.winding;
  shape.fill = fill;
  shape.stroke = stroke;
  shape.brush = state_.brush;
  shape.pen = state_.pen;
  // The logical width is scaled by the mapping in force now: width 3 at scale 2 gives 6 pixels,
  // width 0 gives 1.
  shape.pen.width = std::max(1.0, state_.pen.width * Scale());
  picture_.shapes.push_back(std::move(shape));
}

// The position stays in logical units and is mapped when used. While recording, a move opens an
// empty contour that gets its first point from the next LineTo; a contour left empty is skipped by
// DrawPath.
void MetafileDevice::MoveTo(MetaPoint p) {
  state_.position = p;
  if (state_.recordingPath) {
    path_.push_back({});
    pathClosed_.push_back(false);
  }
}

// Extends the open contour of the path if there is one. Otherwise AddShape gets a two-point
// contour, which outside a path is a shape of its own and inside one becomes the contour that
// following lines extend.
void MetafileDevice::LineTo(MetaPoint p) {
  if (state_.recordingPath && !path_.empty() && !pathClosed_.back()) {
    if (!CountPoints(1)) return;
    if (path_.back().empty()) path_.back().push_back(Map(state_.position));
    path_.back().push_back(Map(p));
  } else {
    AddShape({{state_.position, p}}, {false}, false, true);
  }
  state_.position = p;
}

void MetafileDevice::Polyline(const std::vector<MetaPoint>& points, bool fromCurrent) {
  if (points.empty()) return;
  // Going through LineTo moves the current position to the last point; the other branch leaves it
  // alone.
  if (fromCurrent) {
    for (const MetaPoint& p : points) LineTo(p);
    return;
  }
  AddShape({points}, {false}, false, true);
}

void MetafileDevice::Polygon(const std::vector<MetaPoint>& points) {
  if (points.size() >= 2) AddShape({points}, {true}, true, true);
}

// All polygons go into one shape so that the fill rule works across them, letting an inner polygon
// cut a hole in an outer one.
void MetafileDevice::PolyPolygon(const std::vector<std::vector<MetaPoint>>& polygons) {
  AddShape(polygons, std::vector<bool>(polygons.size(), true), true, true);
}

void MetafileDevice::PolyPolyline(const std::vector<std::vector<MetaPoint>>& polylines) {
  AddShape(polylines, std::vector<bool>(polylines.size(), false), false, true);
}

// Needs a start point plus three points per curve; with fromCurrent the position is the start.
// Seven control points make two curves, 2 * 16 points plus the start. Leftover points that do not
// complete a curve are ignored. Flattening in logical units is sound because an affine mapping
// carries curve points to the points of the mapped curve.
void MetafileDevice::Bezier(const std::vector<MetaPoint>& points, bool fromCurrent) {
  std::vector<MetaPoint> controls;
  if (fromCurrent) controls.push_back(state_.position);
  controls.insert(controls.end(), points.begin(), points.end());
  if (controls.size() < 4) return;
  if (!CountPoints(controls.size() / 3 * kBezierSegments)) return;
  std::vector<MetaPoint> flat{controls[0]};
  for (size_t i = 0; i + 3 < controls.size(); i += 3) {
    const MetaPoint p0 = controls[i], p1 = controls[i + 1], p2 = controls[i + 2], p3 = controls[i + 3];
    // Starts at 1 because t = 0 is the end of the previous curve, already in the list.
    for (int s = 1; s <= kBezierSegments; ++s) {
      const double t = static_cast<double>(s) / kBezierSegments, u = 1 - t;
      flat.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                      u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
  }
  if (fromCurrent) {
    // LineTo begins at the current position itself, so the start point must not be passed again.
    flat.erase(flat.begin());
    Polyline(flat, true);
  } else {
    Polyline(flat);
  }
}

void MetafileDevice::Rectangle(double left, double top, double right, double bottom) {
  AddShape({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, {true}, true, true);
}

// The first point is not repeated at the end; the closed flag joins the last one, at 355 degrees,
// back to it.
std::vector<MetaPoint> MetafileDevice::EllipsePoints(double left, double top, double right, double bottom) const {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  std::vector<MetaPoint> points;
  for (int i = 0; i < kEllipseSegments; ++i) {
    const double a = 2 * std::numbers::pi * i / kEllipseSegments;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

void MetafileDevice::Ellipse(double left, double top, double right, double bottom) {
  AddShape({EllipsePoints(left, top, right, bottom)}, {true}, true, true);
}

void MetafileDevice::RoundRect(double left, double top, double right, double bottom, double cornerWidth,
                               double cornerHeight) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Limits the radii to half the sides so corners cannot overlap: on a width of 100, a corner
  // width of 160 gives 50, not 80.
  const double rx = std::min(std::abs(cornerWidth) / 2, (right - left) / 2);
  const double ry = std::min(std::abs(cornerHeight) / 2, (bottom - top) / 2);
  const int quarter = kEllipseSegments / 4;
  const MetaPoint centres[4] = {
      {right - rx, top + ry}, {left + rx, top + ry}, {left + rx, bottom - ry}, {right - rx, bottom - ry}};
  std::vector<MetaPoint> points;
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= quarter; ++i) {
      // Corners run anticlockwise on the screen: top right, top left, bottom left, bottom right.
      const double a = std::numbers::pi / 2 * (corner + static_cast<double>(i) / quarter);
      points.push_back({centres[corner].x + rx * std::cos(a), centres[corner].y - ry * std::sin(a)});
    }
  }
  AddShape({points}, {true}, true, true);
}

// The start and end points give directions from the centre and need not lie on the ellipse.
void MetafileDevice::Arc(ArcKind kind, double left, double top, double right, double bottom, MetaPoint start,
                         MetaPoint end) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  // Angles as seen on the page (y down), so "anticlockwise" is the way a person sees it.
  const double from = std::atan2(-(start.y - cy), start.x - cx);
  double to = std::atan2(-(end.y - cy), end.x - cx);
  const bool clockwise = state_.arcClockwise;
  // Brought into the range above zero up to a full turn, so equal directions draw the whole
  // ellipse. From the right (0) to the top (90 degrees) is 90 anticlockwise but 270 clockwise.
  double sweep = clockwise ? from - to : to - from;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;
  std::vector<MetaPoint> points;
  const int steps = std::max(2, static_cast<int>(kEllipseSegments * sweep / (2 * std::numbers::pi)));
  for (int i = 0; i <= steps; ++i) {
    const double a = from + (clockwise ? -sweep : sweep) * i / steps;
    points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  if (kind == ArcKind::kArc) return AddShape({points}, {false}, false, true);
  // With the centre added, closing the contour draws both radii; a chord closes straight from end
  // to start.
  if (kind == ArcKind::kPie) points.push_back({cx, cy});
  AddShape({points}, {true}, true, true);
}

// Each byte of text is charged as a point, so long strings use up the same budget. Text is not
// added to a path being recorded.
void MetafileDevice::Text(MetaPoint at, const std::string& utf8, bool useCurrentPosition) {
  if (utf8.empty() || state_.recordingPath) return;
  if (!CountPoints(utf8.size())) return;
  const bool updateCp = (state_.textAlign & kTextAlignUpdateCp) != 0;
  MetaShape shape;
  shape.kind = MetaShape::Kind::kText;
  shape.origin = Map(updateCp && useCurrentPosition ? state_.position : at);
  if (!Finite(shape.origin.x) || !Finite(shape.origin.y)) return;
  shape.text = utf8;
  shape.font = state_.font;
  // A positive height is the character cell; the em is about nine tenths of it.
  const double logical = state_.font.pixelHeight;
  // At scale 1.5 a logical height of 20 gives 27 pixels and -20 gives 30.
  const double height = std::abs(logical) * (logical > 0 ? 0.9 : 1.0) * Scale();
  if (!std::isfinite(height) || height < 0.5) return;
  shape.font.pixelHeight = std::min(height, 4.0 * kMaxMetafileSide);
  shape.textColour = state_.textColour;
  const uint32_t horizontal = state_.textAlign & kTextAlignHorizontal;
  shape.align = horizontal == kTextAlignCentre  ? MetaTextAlign::kCentre
                : horizontal == kTextAlignRight ? MetaTextAlign::kRight
                                                : MetaTextAlign::kLeft;
  const uint32_t vertical = state_.textAlign & kTextAlignVertical;
  shape.base = vertical == kTextAlignBaseline ? MetaTextBase::kBaseline
               : vertical == kTextAlignBottom ? MetaTextBase::kBottom
                                              : MetaTextBase::kTop;
  shape.opaque = state_.opaque;
  shape.background = state_.background;
  picture_.shapes.push_back(std::move(shape));
}

// Borrows the state for one Rectangle call, since EmitShape reads pen and brush from there, then
// puts both back. A given colour fills even when the current brush is hidden.
void MetafileDevice::FillRect(double left, double top, double right, double bottom, std::optional<Rgb> colour) {
  const MetaPen pen = state_.pen;
  const MetaBrush brush = state_.brush;
  state_.pen.visible = false;
  if (colour) state_.brush = {true, *colour};
  Rectangle(left, top, right, bottom);
  state_.pen = pen;
  state_.brush = brush;
}

// A negative width or height puts bottomRight to the left of or above topLeft; the corners are not
// reordered, hence the absolute values in the area test.
void MetafileDevice::Bitmap(RgbImage bitmap, double left, double top, double width, double height) {
  if (bitmap.Empty() || state_.recordingPath) return;
  if (!CountPoints(4)) return;
  MetaShape shape;
  shape.kind = MetaShape::Kind::kBitmap;
  shape.topLeft = Map({left, top});
  shape.bottomRight = Map({left + width, top + height});
  if (!Finite(shape.topLeft.x) || !Finite(shape.topLeft.y) || !Finite(shape.bottomRight.x) ||
      !Finite(shape.bottomRight.y))
    return;
  // A bitmap is drawn no larger than the picture allows, however far its corners lie.
  const double area = std::abs(shape.bottomRight.x - shape.topLeft.x) * std::abs(shape.bottomRight.y - shape.topLeft.y);
  if (area > 4.0 * kMaxMetafileSide * kMaxMetafileSide) return;
  shape.bitmap = std::move(bitmap);
  picture_.shapes.push_back(std::move(shape));
}

void MetafileDevice::BeginPath() {
  path_.clear();
  pathClosed_.clear();
  state_.recordingPath = true;
}

// Drawing a further line starts a new contour from the current position, since LineTo does not
// extend a closed one.
void MetafileDevice::CloseFigure() {
  if (!pathClosed_.empty()) pathClosed_.back() = true;
}

void MetafileDevice::AbortPath() {
  path_.clear();
  pathClosed_.clear();
  state_.recordingPath = false;
}

// Uses the pen and brush selected now, not those at recording time. The points were charged and
// mapped when recorded, so they go to EmitShape; AddShape would map them twice. The path is used
// up, and a second call draws nothing.
void MetafileDevice::DrawPath(bool fill, bool stroke) {
  state_.recordingPath = false;
  std::vector<std::vector<MetaPoint>> contours;
  std::vector<bool> closed;
  for (size_t i = 0; i < path_.size(); ++i) {
    if (path_[i].size() < 2) continue;
    contours.push_back(std::move(path_[i]));
    // A filled figure is closed whether or not the file said so.
    closed.push_back(pathClosed_[i] || fill);
  }
  path_.clear();
  pathClosed_.clear();
  EmitShape(std::move(contours), std::move(closed), fill, stroke);
}

}  // namespace imaging
