// Plays an enhanced metafile (".EMF"). Its header gives the picture's frame in hundredths of a
// millimetre and the reference device the records' device units belong to; records are 32-bit
// aligned and carry their type and size first.
#include <cmath>

#include "imaging/MetafileRecords.h"

namespace imaging {

namespace {

constexpr double kScreenDpi = 96;
constexpr double kHundredthsMmPerInch = 2540;
// The smallest header accepted; the last field PlayEmf reads, at offset 84, ends exactly here.
constexpr uint64_t kHeaderSize = 88;

// Record type numbers as they stand in the file. kHeader and kEof are dealt with in PlayEmf; the
// others have a case in EmfPlayer::Play.
enum : uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kScaleWindowExtEx = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kSetArcDirection = 57,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kAbortPath = 68,
  kBitBlt = 76,
  kStretchBlt = 77,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
};

// Raster operations that need no source bitmap; Blit looks at them only when the record carries
// none.
constexpr uint32_t kRopPatCopy = 0x00F00021, kRopBlackness = 0x00000042, kRopWhiteness = 0x00FF0062;

// Translates one record at a time into calls on the MetafileDevice. It keeps nothing between
// records itself, so pens, positions and transforms carried over live in the device. Device and
// limits are held by reference and must outlive the player.
class EmfPlayer {
 public:
  EmfPlayer(MetafileDevice& device, const DecodeLimits& limits) : device_(device), limits_(limits) {}

  // Offsets count from the start of the record, whose type and size fill the first 8 bytes, so a
  // record's own fields begin at 8. Returns false when the reader went bad, that is, when a field
  // or array did not fit the record.
  bool Play(uint32_t type, RecordReader& r);

 private:
  std::vector<MetaPoint> Points(RecordReader& r, uint64_t offset, uint32_t count, bool small);
  void Poly(uint32_t type, RecordReader& r, bool small);
  void PolyPoly(uint32_t type, RecordReader& r, bool small);
  void Text(RecordReader& r, bool wide);
  void Blit(uint32_t type, RecordReader& r);
  // Reads six consecutive 32-bit floats, 24 bytes. From offset 8 they end at 32, where
  // kModifyWorldTransform keeps its mode.
  MetaTransform Transform(RecordReader& r, uint64_t offset) {
    return {r.F32(offset),      r.F32(offset + 4),  r.F32(offset + 8),
            r.F32(offset + 12), r.F32(offset + 16), r.F32(offset + 20)};
  }

  MetafileDevice& device_;
  const DecodeLimits& limits_;
};

// Reads count points as x, y pairs of 16-bit (small) or 32-bit numbers. When they do not fit the
// record the result is empty and the reader is bad, so callers must ask Bad() to tell this from a
// count of zero.
std::vector<MetaPoint> EmfPlayer::Points(RecordReader& r, uint64_t offset, uint32_t count, bool small) {
  const uint64_t size = small ? 4 : 8;
  std::vector<MetaPoint> points;
  // Comes before reserve, so a false count cannot ask for more memory than the record's size
  // justifies. The 64-bit product matters: 0x20000000 points of 8 bytes would wrap to 0 in 32
  // bits.
  if (!r.Need(offset, uint64_t{count} * size)) return points;
  points.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = offset + i * size;
    points.push_back(small ? MetaPoint{double(r.S16(at)), double(r.S16(at + 2))}
                           : MetaPoint{double(r.S32(at)), double(r.S32(at + 4))});
  }
  return points;
}

// The single-figure records share one layout: the count at 24 and the points from 28. The bounds
// before the count are not used.
void EmfPlayer::Poly(uint32_t type, RecordReader& r, bool small) {
  const std::vector<MetaPoint> points = Points(r, 28, r.U32(24), small);
  if (r.Bad()) return;
  switch (type) {
    case kPolygon:
    case kPolygon16:
      device_.Polygon(points);
      break;
    case kPolyline:
    case kPolyline16:
      device_.Polyline(points);
      break;
    case kPolylineTo:
    case kPolylineTo16:
      // The "To" forms pass true, because they continue from the current position instead of
      // starting at their first point.
      device_.Polyline(points, true);
      break;
    case kPolyBezier:
    case kPolyBezier16:
      device_.Bezier(points, false);
      break;
    case kPolyBezierTo:
    case kPolyBezierTo16:
      device_.Bezier(points, true);
      break;
    default:
      break;
  }
}

// The record holds the number of figures at 24, the total of points at 28, one count per figure
// from 32, then all points together. With two figures of 3 and 4 small points, the counts are at
// 32 and 36, the points start at 40 and the second figure at 40 + 3 * 4 = 52.
void EmfPlayer::PolyPoly(uint32_t type, RecordReader& r, bool small) {
  const uint32_t polygons = r.U32(24);
  const uint32_t total = r.U32(28);
  if (!r.Need(32, uint64_t{polygons} * 4)) return;
  uint64_t offset = 32 + uint64_t{polygons} * 4;
  // 64 bits wide, so that a sum of large counts cannot wrap and slip under total.
  uint64_t used = 0;
  std::vector<std::vector<MetaPoint>> all;
  for (uint32_t i = 0; i < polygons && !r.Bad(); ++i) {
    const uint32_t count = r.U32(32 + uint64_t{i} * 4);
    used += count;
    // Asking for a byte just past the end is bound to fail; that marks the reader bad, and Play
    // then returns false. Figures that use fewer points than total are accepted.
    if (used > total) return (void)r.Need(r.Size(), 1);  // counts that disagree: refuse the record
    all.push_back(Points(r, offset, count, small));
    offset += uint64_t{count} * (small ? 4 : 8);
  }
  if (r.Bad()) return;
  if (type == kPolyPolygon || type == kPolyPolygon16)
    device_.PolyPolygon(all);
  else
    device_.PolyPolyline(all);
}

// The text position is at 36, the character count at 44 and the offset of the characters, from the
// record's start, at 48. Wide text takes two bytes per character, so a count of 5 reads 10 bytes.
// The record's own character spacing is not read.
void EmfPlayer::Text(RecordReader& r, bool wide) {
  const MetaPoint at{double(r.S32(36)), double(r.S32(40))};
  const uint32_t count = r.U32(44);
  const uint32_t offset = r.U32(48);
  const ByteView chars = r.Bytes(offset, uint64_t{count} * (wide ? 2 : 1));
  if (r.Bad()) return;
  device_.Text(at, wide ? Utf16ToUtf8(chars, false) : AnsiText(chars), true);
}

// Draws a bitmap or a plain block. kStretchDiBits has a layout of its own, with the source
// rectangle before the target size; kBitBlt and kStretchBlt share the other one. Both branches
// fill the same variables, so the code after them is common.
void EmfPlayer::Blit(uint32_t type, RecordReader& r) {
  const bool stretchDib = type == kStretchDiBits;
  const double x = r.S32(24), y = r.S32(28);
  double width = 0, height = 0;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  uint32_t rop = 0, offInfo = 0, infoSize = 0, offBits = 0, bitsSize = 0;
  if (stretchDib) {
    srcX = r.S32(32), srcY = r.S32(36), srcW = r.S32(40), srcH = r.S32(44);
    offInfo = r.U32(48), infoSize = r.U32(52), offBits = r.U32(56), bitsSize = r.U32(60);
    rop = r.U32(68);
    width = r.S32(72), height = r.S32(76);
  } else {
    width = r.S32(32), height = r.S32(36);
    rop = r.U32(40);
    srcX = r.S32(44), srcY = r.S32(48);
    offInfo = r.U32(84), infoSize = r.U32(88), offBits = r.U32(92), bitsSize = r.U32(96);
    // kBitBlt does not scale and has no source size: its fixed part ends at byte 100. Reading
    // there regardless would turn a record without a bitmap bad.
    srcW = type == kStretchBlt ? r.S32(100) : static_cast<int>(width);
    srcH = type == kStretchBlt ? r.S32(104) : static_cast<int>(height);
  }
  if (r.Bad()) return;
  // Any other raster operation without a bitmap draws nothing.
  if (infoSize == 0) {
    // No bitmap: a block painted with the brush, black or white.
    if (rop == kRopPatCopy) device_.FillRect(x, y, x + width, y + height, std::nullopt);
    if (rop == kRopBlackness) device_.FillRect(x, y, x + width, y + height, Rgb{0, 0, 0});
    if (rop == kRopWhiteness) device_.FillRect(x, y, x + width, y + height, Rgb{255, 255, 255});
    return;
  }
  const ByteView info = r.Bytes(offInfo, infoSize);
  const ByteView bits = r.Bytes(offBits, bitsSize);
  if (r.Bad()) return;
  RgbImage bitmap;
  // A bitmap that cannot be decoded is left out and the record still counts as played, so the rest
  // of the picture is drawn.
  if (DecodeRecordBitmap(info, bits, srcX, srcY, srcW, srcH, bitmap, limits_))
    device_.Bitmap(std::move(bitmap), x, y, width, height);
}

bool EmfPlayer::Play(uint32_t type, RecordReader& r) {
  // Filled by the create cases below, which store it in the device under the index at offset 8.
  // Select and delete records name it by that index later.
  GdiObject object;
  switch (type) {
    case kSetWindowExtEx:
      device_.SetWindowExt(r.S32(8), r.S32(12));
      break;
    case kSetWindowOrgEx:
      device_.SetWindowOrg(r.S32(8), r.S32(12));
      break;
    case kSetViewportExtEx:
      device_.SetViewportExt(r.S32(8), r.S32(12));
      break;
    case kSetViewportOrgEx:
      device_.SetViewportOrg(r.S32(8), r.S32(12));
      break;
    case kScaleWindowExtEx:
      device_.ScaleWindowExt(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
      break;
    case kSetMapMode:
      device_.SetMapMode(static_cast<int>(r.U32(8)));
      break;
    case kSetBkMode:
      device_.SetBackgroundMode(static_cast<int>(r.U32(8)));
      break;
    case kSetPolyFillMode:
      device_.SetPolyFillMode(static_cast<int>(r.U32(8)));
      break;
    case kSetTextAlign:
      device_.SetTextAlign(r.U32(8));
      break;
    case kSetTextColor:
      device_.SetTextColour(r.Colour(8));
      break;
    case kSetBkColor:
      device_.SetBackgroundColour(r.Colour(8));
      break;
    case kSetArcDirection:
      // GDI numbers the arc directions 1 for counterclockwise and 2 for clockwise.
      device_.SetArcClockwise(r.U32(8) == 2);
      break;
    case kMoveToEx:
      device_.MoveTo({double(r.S32(8)), double(r.S32(12))});
      break;
    case kLineTo:
      device_.LineTo({double(r.S32(8)), double(r.S32(12))});
      break;
    case kSaveDc:
      device_.Save();
      break;
    case kRestoreDc:
      // Signed, because GDI counts negative values back from the latest save: -1 is the most
      // recent one.
      device_.Restore(r.S32(8));
      break;
    case kSetWorldTransform:
      device_.SetWorldTransform(Transform(r, 8));
      break;
    case kModifyWorldTransform:
      device_.ModifyWorldTransform(Transform(r, 8), static_cast<int>(r.U32(32)));
      break;
    case kSelectObject:
      device_.SelectObject(r.U32(8));
      break;
    case kDeleteObject:
      device_.DeleteObject(r.U32(8));
      break;
    case kCreatePen:
      object.kind = GdiObject::Kind::kPen;
      // The low four bits are the line style, and 5 is GDI's null pen, which draws no line. The
      // width is the x of a point at 16; its y at 20 is skipped.
      object.pen = {(r.U32(12) & 0xF) != 5, r.Colour(24), double(std::abs(r.S32(16)))};
      device_.CreateObject(r.U32(8), object);
      break;
    case kExtCreatePen:
      object.kind = GdiObject::Kind::kPen;
      // The mask also strips the pen type and the cap and join flags from the style. A null brush
      // (style 1) makes the pen invisible just as line style 5 does.
      object.pen = {(r.U32(28) & 0xF) != 5 && r.U32(36) != 1, r.Colour(40), double(r.U32(32) & 0x7FFFFFFF)};
      device_.CreateObject(r.U32(8), object);
      break;
    case kCreateBrushIndirect:
      object.kind = GdiObject::Kind::kBrush;
      // Style 1 is the hollow brush, which fills nothing. A hatched brush is passed on as its
      // plain colour.
      object.brush = {r.U32(12) != 1, r.Colour(16)};
      device_.CreateObject(r.U32(8), object);
      break;
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      object.kind = GdiObject::Kind::kBrush;
      // The pattern itself is not read; mid-grey takes its place.
      object.brush = {true, {128, 128, 128}};
      device_.CreateObject(r.U32(8), object);
      break;
    case kCreatePalette:
      // The palette's colours are not read, but its index is still given an object, as later
      // records may select or delete it.
      device_.CreateObject(r.U32(8), object);
      break;
    case kExtCreateFontIndirectW:
      object.kind = GdiObject::Kind::kFont;
      // The font description starts at 12, after the object index. Its angle is in tenths of a
      // degree, so 900 becomes 90.0, and the face name at 40 is 32 UTF-16 units, 64 bytes.
      object.font.pixelHeight = r.S32(12);
      object.font.angle = r.S32(20) / 10.0;
      object.font.weight = r.S32(28);
      object.font.italic = r.U8(32) != 0;
      object.font.underline = r.U8(33) != 0;
      object.font.strikeOut = r.U8(34) != 0;
      object.font.face = Utf16ToUtf8(r.Bytes(40, 64), true);
      device_.CreateObject(r.U32(8), object);
      break;
    case kRectangle:
      device_.Rectangle(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
      break;
    case kEllipse:
      device_.Ellipse(r.S32(8), r.S32(12), r.S32(16), r.S32(20));
      break;
    case kRoundRect:
      device_.RoundRect(r.S32(8), r.S32(12), r.S32(16), r.S32(20), r.S32(24), r.S32(28));
      break;
    case kArc:
    case kChord:
    case kPie: {
      const auto kind = type == kArc   ? MetafileDevice::ArcKind::kArc
                        : type == kPie ? MetafileDevice::ArcKind::kPie
                                       : MetafileDevice::ArcKind::kChord;
      // The bounding box comes first, then the two points that set where the arc starts and ends.
      device_.Arc(kind, r.S32(8), r.S32(12), r.S32(16), r.S32(20), {double(r.S32(24)), double(r.S32(28))},
                  {double(r.S32(32)), double(r.S32(36))});
      break;
    }
    case kPolygon:
    case kPolyline:
    case kPolylineTo:
    case kPolyBezier:
    case kPolyBezierTo:
      Poly(type, r, false);
      break;
    case kPolygon16:
    case kPolyline16:
    case kPolylineTo16:
    case kPolyBezier16:
    case kPolyBezierTo16:
      Poly(type, r, true);
      break;
    case kPolyPolygon:
    case kPolyPolyline:
      PolyPoly(type, r, false);
      break;
    case kPolyPolygon16:
    case kPolyPolyline16:
      PolyPoly(type, r, true);
      break;
    case kBeginPath:
      device_.BeginPath();
      break;
    case kEndPath:
      device_.EndPath();
      break;
    case kCloseFigure:
      device_.CloseFigure();
      break;
    case kAbortPath:
      device_.AbortPath();
      break;
    case kFillPath:
      // The flags are fill, then stroke, as the three path cases show.
      device_.DrawPath(true, false);
      break;
    case kStrokePath:
      device_.DrawPath(false, true);
      break;
    case kStrokeAndFillPath:
      device_.DrawPath(true, true);
      break;
    case kExtTextOutA:
      Text(r, false);
      break;
    case kExtTextOutW:
      Text(r, true);
      break;
    case kBitBlt:
    case kStretchBlt:
    case kStretchDiBits:
      Blit(type, r);
      break;
    default:
      break;  // not drawn: clipping, palettes, comments, raster settings
  }
  return !r.Bad();
}

}  // namespace

// Reads the header, works out which part of the device the picture shows, lets FitMetafileSize
// settle the pixel size, and then plays the records that follow the header. On failure error holds
// the reason.
bool PlayEmf(ByteView file, MetafilePicture& picture, std::string& error, const DecodeLimits& limits) {
  RecordReader header(file);
  const uint32_t headerSize = header.U32(4);
  const int32_t bl = header.S32(8), bt = header.S32(12), br = header.S32(16), bb = header.S32(20);
  const int32_t fl = header.S32(24), ft = header.S32(28), fr = header.S32(32), fb = header.S32(36);
  const int32_t deviceX = header.S32(72), deviceY = header.S32(76), mmX = header.S32(80), mmY = header.S32(84);
  // The header's own size is checked too, because playing begins at that offset and records are
  // 4-byte aligned.
  if (header.Bad() || headerSize < kHeaderSize || headerSize % 4 != 0 || !file.Has(0, headerSize)) {
    error = "the metafile header is cut short";
    return false;
  }
  // Device units of the reference device per hundredth of a millimetre, when the header says.
  const bool reference = deviceX > 0 && deviceY > 0 && mmX > 0 && mmY > 0;
  // A device of 1920 pixels across 508 mm gives 1920 / 50800 = 0.0378 units per hundredth of a
  // millimetre, the same as the 96 dpi fallback.
  const double unitsX = reference ? double(deviceX) / (mmX * 100.0) : kScreenDpi / kHundredthsMmPerInch;
  const double unitsY = reference ? double(deviceY) / (mmY * 100.0) : kScreenDpi / kHundredthsMmPerInch;
  // The frame, else the bounds, is the part of the device the picture shows.
  double left = fl * unitsX, top = ft * unitsY;
  // Converting to double before subtracting avoids integer overflow with extreme frame values.
  double width = (double(fr) - fl) * unitsX, height = (double(fb) - ft) * unitsY;
  // The size in pixels depends on the frame alone, not on the reference device: 5080 hundredths of
  // a millimetre at 96 dpi are 192 pixels.
  double pixelWidth = (double(fr) - fl) * kScreenDpi / kHundredthsMmPerInch;
  double pixelHeight = (double(fb) - ft) * kScreenDpi / kHundredthsMmPerInch;
  if (!(width > 0 && height > 0)) {
    // The bounds are inclusive, hence the + 1: from 0 to 99 is 100 units, taken as 100 pixels.
    left = bl, top = bt, width = double(br) - bl + 1, height = double(bb) - bt + 1;
    pixelWidth = width, pixelHeight = height;
  }
  if (!FitMetafileSize(pixelWidth, pixelHeight, limits, picture, error)) return false;
  // Must follow FitMetafileSize, since the scale uses the size it put into picture.
  const double sx = picture.width / width, sy = picture.height / height;

  MetafileDevice device(picture, kMaxMetafilePoints);
  // Moves the shown part to the origin and scales it. With left 100, width 200 and a picture 400
  // wide, sx is 2, so x = 100 lands on 0 and x = 300 on 400.
  device.SetDeviceToPicture({sx, 0, 0, sy, -left * sx, -top * sy});
  device.SetDevicePixelsPerMillimetre(unitsX * 100, unitsY * 100);
  EmfPlayer player(device, limits);
  // Fetches the record at a given offset. A file that stops before another type and size ends the
  // picture normally, while a size that cannot be right is reported as broken.
  auto read = [&file](uint64_t at, RecordSpan& span) {
    uint32_t type = 0, size = 0;
    if (!file.U32(at, type) || !file.U32(at + 4, size)) return NextRecord::kEnd;  // no EOF record
    span = {type, size, {}};
    // A size below 8 would not even cover the type and size fields, and 0 would never lead on to a
    // next record. The check precedes the one for kEof, so a damaged end record counts as broken.
    if (size < 8 || size % 4 != 0 || !file.Has(at, size)) return NextRecord::kBroken;
    if (type == kEof) return NextRecord::kEnd;
    span.body = ByteView(file.Data() + at, size);  // offsets count from the record's start
    return NextRecord::kRecord;
  };
  return PlayRecords(headerSize, device, error, read, [&player](uint32_t type, RecordReader& record) {
    // A header record met among the others is accepted without drawing, since its contents were
    // already used above.
    return type == kHeader || player.Play(type, record);
  });
}

}  // namespace imaging
