// Plays a Windows metafile (".WMF"), with or without the placeable header that gives its frame
// and units per inch. Parameters of a record are 16-bit words, mostly in reverse order.
#include <cmath>
#include <cstdlib>

#include "imaging/MetafileRecords.h"

namespace imaging {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableSize = 22;
constexpr double kScreenDpi = 96;
constexpr double kTwipsPerInch = 1440;

// Record function numbers, compared as whole 16-bit values. The end record is dealt with by the
// code that walks the file; numbers not listed here end in Play's default branch.
enum : uint32_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kOffsetWindowOrg = 0x020F,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

constexpr uint32_t kRopPatCopy = 0x00F00021, kRopBlackness = 0x00000042, kRopWhiteness = 0x00FF0062;

// The colour a block fill of raster operation rop paints: the brush's, black or white.
bool FillOfRop(uint32_t rop, std::optional<Rgb>& colour) {
  // An empty colour means the current brush, while a false result means the fill is not drawn, so
  // callers must test the result before they look at the colour.
  if (rop == kRopPatCopy)
    colour.reset();
  else if (rop == kRopBlackness)
    colour = Rgb{0, 0, 0};
  else if (rop == kRopWhiteness)
    colour = Rgb{255, 255, 255};
  else
    return false;
  return true;
}

// Turns records into calls on the device. It keeps no drawing state itself: window, colours,
// objects and current position go to the device, so records must be played in file order. Device
// and limits are held by reference and must outlive the player.
class WmfPlayer {
 public:
  WmfPlayer(MetafileDevice& device, const DecodeLimits& limits) : device_(device), limits_(limits) {}

  // Plays one record's parameters; false when they were cut short.
  bool Play(uint32_t function, RecordReader& p);

 private:
  MetaPoint Point(RecordReader& p, uint64_t offset) { return {double(p.S16(offset)), double(p.S16(offset + 2))}; }
  std::vector<MetaPoint> Points(RecordReader& p, uint64_t offset, uint32_t count);
  void Text(RecordReader& p, uint64_t offset, uint32_t count, MetaPoint at);
  void Bitmap(RecordReader& p, uint64_t dibOffset, int srcX, int srcY, int srcW, int srcH, int x, int y, int w, int h);

  MetafileDevice& device_;
  const DecodeLimits& limits_;
};

// Reads count points of four bytes, x before y, unlike the reversed order of plain parameters. The
// whole run is checked before memory is reserved, so a count larger than the record can hold gives
// an empty list.
std::vector<MetaPoint> WmfPlayer::Points(RecordReader& p, uint64_t offset, uint32_t count) {
  std::vector<MetaPoint> points;
  if (!p.Need(offset, uint64_t{count} * 4)) return points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i)
    points.push_back({double(p.S16(offset + 4 * i)), double(p.S16(offset + 4 * i + 2))});
  return points;
}

// The caller reads the position from the same record before this body runs, so the one Bad test
// covers both position and text, and a record cut short draws no text.
void WmfPlayer::Text(RecordReader& p, uint64_t offset, uint32_t count, MetaPoint at) {
  const ByteView bytes = p.Bytes(offset, count);
  if (!p.Bad()) device_.Text(at, AnsiText(bytes), true);
}

void WmfPlayer::Bitmap(RecordReader& p, uint64_t dibOffset, int srcX, int srcY, int srcW, int srcH, int x, int y, int w,
                       int h) {
  RgbImage bitmap;
  // A bitmap that cannot be decoded is left out; the failure is not reported from here, so the
  // rest of the picture can still be drawn.
  if (DecodeRecordBitmap(p.From(dibOffset), {}, srcX, srcY, srcW, srcH, bitmap, limits_))
    device_.Bitmap(std::move(bitmap), x, y, w, h);
}

// Offsets count bytes from the start of the parameters, after the record's size and function. The
// cases mostly read without checking, and the reader remembers a read past the end until the
// return statement asks for it.
bool WmfPlayer::Play(uint32_t function, RecordReader& p) {
  GdiObject object;
  switch (function) {
    case kSetWindowOrg:
      // The parameters are stored last one first, so x is at 2 and y at 0; the same reversal
      // explains the falling offsets in the cases below.
      device_.SetWindowOrg(p.S16(2), p.S16(0));
      break;
    case kSetWindowExt:
      device_.SetWindowExt(p.S16(2), p.S16(0));
      break;
    case kOffsetWindowOrg:
      device_.OffsetWindowOrg(p.S16(2), p.S16(0));
      break;
    case kScaleWindowExt:
      // In order: x multiplier, x divisor, y multiplier, y divisor.
      device_.ScaleWindowExt(p.S16(6), p.S16(4), p.S16(2), p.S16(0));
      break;
    case kSetBkColor:
      device_.SetBackgroundColour(p.Colour(0));
      break;
    case kSetTextColor:
      device_.SetTextColour(p.Colour(0));
      break;
    case kSetBkMode:
      device_.SetBackgroundMode(p.U16(0));
      break;
    case kSetPolyFillMode:
      device_.SetPolyFillMode(p.U16(0));
      break;
    case kSetTextAlign:
      device_.SetTextAlign(p.U16(0));
      break;
    case kSaveDc:
      device_.Save();
      break;
    case kRestoreDc:
      device_.Restore(p.S16(0));
      break;
    case kSelectObject:
      device_.SelectObject(p.U16(0));
      break;
    case kDeleteObject:
      device_.DeleteObject(p.U16(0));
      break;
    case kCreatePenIndirect:
      object.kind = GdiObject::Kind::kPen;
      // The low four bits of the style hold the line kind, and 5 is the null pen, which draws no
      // outline. The width is the x half of a point at 2, hence the colour at 6.
      object.pen = {(p.U16(0) & 0xF) != 5, p.Colour(6), double(std::abs(p.S16(2)))};
      // Later records name an object by its slot number, so a create record has to take a slot
      // even when its object is drawn in a simplified way.
      device_.CreateInFreeSlot(object);
      break;
    case kCreateBrushIndirect:
      object.kind = GdiObject::Kind::kBrush;
      // Style 1 is the null brush: shapes painted with it stay unfilled.
      object.brush = {p.U16(0) != 1, p.Colour(2)};
      device_.CreateInFreeSlot(object);
      break;
    case kDibCreatePatternBrush:
    case kCreatePatternBrush:
      // A pattern is drawn as its middle grey: the picture keeps the shape's presence.
      object.kind = GdiObject::Kind::kBrush;
      object.brush = {true, {128, 128, 128}};
      device_.CreateInFreeSlot(object);
      break;
    case kCreatePalette:
    case kCreateRegion:
      // Palettes and regions are not drawn, but the blank object holds their slot. Without it the
      // objects created afterwards would move down and be selected by the wrong number.
      device_.CreateInFreeSlot(object);
      break;
    case kCreateFontIndirect: {
      object.kind = GdiObject::Kind::kFont;
      object.font.pixelHeight = p.S16(0);
      // The angle is stored in tenths of a degree: 900 becomes 90.0.
      object.font.angle = p.S16(4) / 10.0;
      object.font.weight = p.S16(8);
      object.font.italic = p.U8(10) != 0;
      object.font.underline = p.U8(11) != 0;
      object.font.strikeOut = p.U8(12) != 0;
      const ByteView face = p.From(18);
      // The face name ends at a zero byte, after 32 bytes or with the record, whichever comes
      // first, so it needs no terminator.
      size_t length = 0;
      while (length < face.Size() && length < 32 && face.Data()[length] != 0) ++length;
      object.font.face = AnsiText(ByteView(face.Data(), length));
      device_.CreateInFreeSlot(object);
      break;
    }
    case kMoveTo:
      device_.MoveTo({double(p.S16(2)), double(p.S16(0))});
      break;
    case kLineTo:
      device_.LineTo({double(p.S16(2)), double(p.S16(0))});
      break;
    case kRectangle:
      // Left, top, right, bottom once the reversal is undone.
      device_.Rectangle(p.S16(6), p.S16(4), p.S16(2), p.S16(0));
      break;
    case kEllipse:
      device_.Ellipse(p.S16(6), p.S16(4), p.S16(2), p.S16(0));
      break;
    case kRoundRect:
      // The bounding box comes first, then the width and height of the corner ellipse.
      device_.RoundRect(p.S16(10), p.S16(8), p.S16(6), p.S16(4), p.S16(2), p.S16(0));
      break;
    case kArc:
    case kPie:
    case kChord: {
      const auto kind = function == kArc   ? MetafileDevice::ArcKind::kArc
                        : function == kPie ? MetafileDevice::ArcKind::kPie
                                           : MetafileDevice::ArcKind::kChord;
      // The box of the full ellipse is followed by the points that set where the arc starts and
      // where it ends.
      device_.Arc(kind, p.S16(14), p.S16(12), p.S16(10), p.S16(8), {double(p.S16(6)), double(p.S16(4))},
                  {double(p.S16(2)), double(p.S16(0))});
      break;
    }
    case kPolygon:
    case kPolyline: {
      std::vector<MetaPoint> points = Points(p, 2, p.U16(0));
      if (function == kPolygon)
        device_.Polygon(points);
      else
        device_.Polyline(points);
      break;
    }
    case kPolyPolygon: {
      const uint32_t polygons = p.U16(0);
      // All the point counts stand before the first point. Two polygons put the points at 2 + 2 *
      // 2 = 6; if the first has 3 points, the second begins at 6 + 12 = 18.
      uint64_t offset = 2 + uint64_t{polygons} * 2;
      std::vector<std::vector<MetaPoint>> all;
      // Stopping at the first bad read keeps a large polygon count from running on through a short
      // record.
      for (uint32_t i = 0; i < polygons && !p.Bad(); ++i) {
        const uint32_t count = p.U16(2 + 2 * i);
        all.push_back(Points(p, offset, count));
        offset += uint64_t{count} * 4;
      }
      if (!p.Bad()) device_.PolyPolygon(all);
      break;
    }
    case kTextOut: {
      const uint32_t count = p.U16(0);
      // The text is padded to a whole word, and the position follows it. Five characters take six
      // bytes, so end is 8, with y at 8 and x at 10.
      const uint64_t end = 2 + (count + 1) / 2 * 2;
      Text(p, 2, count, {double(p.S16(end + 2)), double(p.S16(end))});
      break;
    }
    case kExtTextOut: {
      const uint32_t count = p.U16(4);
      const uint32_t options = p.U16(6);
      // Bit 2 asks for an opaque rectangle and bit 4 for clipping; either puts four words, 8
      // bytes, between the options and the text.
      const uint64_t text = (options & 0x6) ? 16 : 8;  // a clipping or opaque rectangle comes first
      Text(p, text, count, {double(p.S16(2)), double(p.S16(0))});
      break;
    }
    case kPatBlt: {
      std::optional<Rgb> colour;
      if (FillOfRop(p.U32(0), colour)) {
        const double x = p.S16(10), y = p.S16(8);
        // The record holds a width and height, while FillRect takes two corners, so the size is
        // added to the origin.
        device_.FillRect(x, y, x + p.S16(6), y + p.S16(4), colour);
      }
      break;
    }
    case kStretchDib:
      // The source rectangle is passed first and the target rectangle after it, both as x, y,
      // width, height; the bitmap starts behind the 22 parameter bytes.
      Bitmap(p, 22, p.S16(12), p.S16(10), p.S16(8), p.S16(6), p.S16(20), p.S16(18), p.S16(16), p.S16(14));
      break;
    case kDibStretchBlt:
      // With 20 bytes or fewer there is no bitmap behind the parameters; such a record is passed
      // over and does not count as cut short.
      if (p.Size() > 20)
        Bitmap(p, 20, p.S16(10), p.S16(8), p.S16(6), p.S16(4), p.S16(18), p.S16(16), p.S16(14), p.S16(12));
      break;
    case kDibBitBlt:
      if (p.Size() > 16)
        Bitmap(p, 16, p.S16(6), p.S16(4), p.S16(10), p.S16(8), p.S16(14), p.S16(12), p.S16(10), p.S16(8));
      break;
    default:
      break;  // not drawn: clipping, palettes, escapes, raster settings
  }
  return !p.Bad();
}

// Width and height keep their sign, since a negative extent turns an axis over; callers take the
// absolute value when they need a size.
struct WmfFrame {
  bool placeable = false;
  double left = 0, top = 0, width = 0, height = 0, unitsPerInch = kTwipsPerInch;
};

// The window a file without the placeable header sets first, as its frame.
bool FindWindow(ByteView file, uint64_t offset, WmfFrame& frame) {
  bool haveExt = false;
  for (size_t records = 0; records < kMaxMetafileRecords; ++records) {
    uint32_t words = 0, function = 0;
    // The size includes the record's own three-word header. Anything smaller is refused, as a size
    // of 0 would leave offset where it is.
    if (!file.U32(offset, words) || !file.U16(offset + 4, function) || words < 3 || function == kEof) break;
    int32_t a = 0, b = 0;
    uint32_t raw = 0;
    // The first parameter is y and the second x, so a goes to top and height and b to left and
    // width. A word beyond the end of the file counts as 0.
    if (file.U16(offset + 6, raw)) a = static_cast<int16_t>(raw);
    if (file.U16(offset + 8, raw)) b = static_cast<int16_t>(raw);
    if (function == kSetWindowOrg) frame.left = b, frame.top = a;
    // Later extents are passed over: the first one sets the frame, and a drawing may change its
    // window again on the way.
    if (function == kSetWindowExt && !haveExt) {
      frame.width = b, frame.height = a;
      haveExt = true;
    }
    // Sizes are in 16-bit words: 5 words move on by 10 bytes. The sum is 64-bit, so a huge size
    // runs past the file and ends the walk at the next read.
    offset += uint64_t{words} * 2;
  }
  return haveExt;
}

}  // namespace

// Finds the frame first, from the placeable header or else from the records themselves, because
// the picture needs its size before anything is drawn. A plain file is therefore walked twice:
// once by FindWindow and once to play it.
bool PlayWmf(ByteView file, MetafilePicture& picture, std::string& error, const DecodeLimits& limits) {
  WmfFrame frame;
  uint64_t offset = 0;
  uint32_t key = 0;
  if (file.U32(0, key) && key == kPlaceableKey) {
    uint32_t l = 0, t = 0, r = 0, b = 0, inch = 0;
    if (!file.U16(6, l) || !file.U16(8, t) || !file.U16(10, r) || !file.U16(12, b) || !file.U16(14, inch)) {
      error = "the metafile header is cut short";
      return false;
    }
    // The differences are taken as signed numbers, so a frame from -100 to 500 is 600 wide. Zero
    // units per inch falls back to 1440, which also keeps the later division from dividing by
    // zero.
    frame = {true,
             double(int16_t(l)),
             double(int16_t(t)),
             double(int16_t(r) - int16_t(l)),
             double(int16_t(b) - int16_t(t)),
             inch > 0 ? double(inch) : kTwipsPerInch};
    offset = kPlaceableSize;
  }
  uint32_t type = 0, headerWords = 0, objects = 0;
  // Type 1 is a metafile kept in memory and 2 one kept on disk. The header must be 9 words long,
  // which is what makes the fixed step of 18 bytes below right.
  if (!file.U16(offset, type) || !file.U16(offset + 2, headerWords) || !file.U16(offset + 10, objects) ||
      (type != 1 && type != 2) || headerWords != 9) {
    error = "not a Windows metafile";
    return false;
  }
  offset += 18;
  if (!frame.placeable && !FindWindow(file, offset, frame)) {
    error = "the metafile has no size";
    return false;
  }
  // A placeable file's frame is in its own units per inch; a plain one's window is taken as pixels.
  const double toPixels = frame.placeable ? kScreenDpi / frame.unitsPerInch : 1.0;
  // At 1440 units per inch a frame 2880 wide becomes 2880 * 96 / 1440 = 192 pixels.
  if (!FitMetafileSize(std::abs(frame.width) * toPixels, std::abs(frame.height) * toPixels, limits, picture, error))
    return false;

  MetafileDevice device(picture, kMaxMetafilePoints);
  device.ReserveObjects(objects);
  // This mode scales the two axes independently, so the frame can be stretched to the picture's
  // exact width and height. The records may replace the window set here as they play.
  device.SetMapMode(static_cast<int>(MapMode::kAnisotropic));
  device.SetWindowOrg(frame.left, frame.top);
  device.SetWindowExt(frame.width, frame.height);
  // The window fills the picture; a window whose extent is negative turns its axis over.
  device.SetViewportExt(picture.width, picture.height);
  WmfPlayer player(device, limits);
  auto read = [&file](uint64_t at, RecordSpan& span) {
    uint32_t words = 0, function = 0;
    if (!file.U32(at, words) || !file.U16(at + 4, function)) return NextRecord::kEnd;  // no EOF record
    span = {function, uint64_t{words} * 2, {}};
    // The length is tested before the function, so body below has at least the 6 header bytes to
    // take off and stays inside the file.
    if (words < 3 || !file.Has(at, span.length)) return NextRecord::kBroken;
    if (function == kEof) return NextRecord::kEnd;
    span.body = ByteView(file.Data() + at + 6, span.length - 6);  // the parameters
    return NextRecord::kRecord;
  };
  // PlayRecords fetches records through read, starting behind the header, and passes them to the
  // player. Both lambdas hold references to locals of this call.
  return PlayRecords(offset, device, error, read, [&player](uint32_t function, RecordReader& parameters) {
    return player.Play(function, parameters);
  });
}

}  // namespace imaging
