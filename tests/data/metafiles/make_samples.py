#!/usr/bin/env python3
"""Writes the metafile samples of the picture tests: one scene, 192 x 144 pixels at 96 dpi, as a
placeable WMF and as an EMF. The tests draw the same scene directly and compare.

Scene: a red rectangle (8,8)-(88,64) without outline; a blue ellipse (104,8)-(184,64) outlined in
black; a green polyline (8,96) (48,136) (88,96) 6 pixels wide; a yellow triangle (120,136)
(184,136) (152,88) outlined in black; the text "Quillery" 14 pixels high with its top-left corner
at (8,70). The EMF draws in logical units ten times smaller than pixels, makes the triangle from a
path, and adds a 2 x 2 bitmap (red, green / blue, white) stretched over (152,68)-(184,84).
"""
import struct
import sys
from pathlib import Path

RED, GREEN, BLUE, YELLOW, BLACK = (220, 30, 30), (30, 160, 60), (40, 60, 210), (240, 210, 40), (0, 0, 0)


def colorref(c):
    return bytes([c[0], c[1], c[2], 0])


def wmf_record(function, params=b""):
    if len(params) % 2:
        params += b"\0"
    return struct.pack("<IH", 3 + len(params) // 2, function) + params


def words(*values):
    return struct.pack("<%dh" % len(values), *values)


def make_wmf():
    r = []
    r.append(wmf_record(0x020B, words(0, 0)))          # SetWindowOrg y, x
    r.append(wmf_record(0x020C, words(144, 192)))      # SetWindowExt y, x
    r.append(wmf_record(0x0102, words(1)))             # SetBkMode transparent
    # Objects fill the lowest free slots: 0 null pen, 1 red brush, 2 black pen, 3 blue brush,
    # 4 green pen, 5 null brush, 6 yellow brush, 7 font.
    r.append(wmf_record(0x02FA, words(5, 0, 0) + colorref(BLACK)))
    r.append(wmf_record(0x02FC, words(0) + colorref(RED) + words(0)))
    r.append(wmf_record(0x02FA, words(0, 1, 0) + colorref(BLACK)))
    r.append(wmf_record(0x02FC, words(0) + colorref(BLUE) + words(0)))
    r.append(wmf_record(0x02FA, words(0, 6, 0) + colorref(GREEN)))
    r.append(wmf_record(0x02FC, words(1) + colorref(BLACK) + words(0)))
    r.append(wmf_record(0x02FC, words(0) + colorref(YELLOW) + words(0)))
    face = b"Arial".ljust(32, b"\0")
    r.append(wmf_record(0x02FB, words(-14, 0, 0, 0, 400) + bytes([0, 0, 0, 0, 0, 0, 0, 0]) + face))
    select = lambda i: wmf_record(0x012D, words(i))
    r += [select(0), select(1), wmf_record(0x041B, words(64, 88, 8, 8))]              # Rectangle b r t l
    r += [select(2), select(3), wmf_record(0x0418, words(64, 184, 8, 104))]           # Ellipse
    r += [select(4), select(5), wmf_record(0x0325, words(3, 8, 96, 48, 136, 88, 96))]  # Polyline
    r += [select(2), select(6), wmf_record(0x0324, words(3, 120, 136, 184, 136, 152, 88))]
    r += [select(7), wmf_record(0x0209, colorref(BLACK)), wmf_record(0x012E, words(0, 0))]
    text = b"Quillery"
    r.append(wmf_record(0x0521, words(len(text)) + text + words(70, 8)))            # TextOut y, x
    r.append(wmf_record(0x0000))
    body = b"".join(r)
    size_words = (18 + len(body)) // 2
    longest = max(struct.unpack_from("<I", rec)[0] for rec in r)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, 8, longest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 192, 144, 96, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + body


def emf_record(kind, payload=b""):
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def bounds(l, t, r, b):
    return struct.pack("<4i", l, t, r, b)


def make_emf():
    s = 10  # logical units per pixel
    recs = []
    recs.append(emf_record(17, struct.pack("<I", 8)))                  # SetMapMode anisotropic
    recs.append(emf_record(9, struct.pack("<ii", 192 * s, 144 * s)))   # SetWindowExtEx
    recs.append(emf_record(11, struct.pack("<ii", 192, 144)))          # SetViewportExtEx
    recs.append(emf_record(18, struct.pack("<I", 1)))                  # SetBkMode transparent
    pen = lambda i, style, width, c: emf_record(38, struct.pack("<IIii", i, style, width, 0) + colorref(c))
    brush = lambda i, style, c: emf_record(39, struct.pack("<II", i, style) + colorref(c) + struct.pack("<I", 0))
    select = lambda i: emf_record(37, struct.pack("<I", i))
    recs += [pen(1, 5, 0, BLACK), brush(2, 0, RED), select(1), select(2),
             emf_record(43, bounds(8 * s, 8 * s, 88 * s, 64 * s))]               # Rectangle
    recs += [pen(3, 0, 1 * s, BLACK), brush(4, 0, BLUE), select(3), select(4),
             emf_record(42, bounds(104 * s, 8 * s, 184 * s, 64 * s))]            # Ellipse
    # ExtCreatePen: a 6-pixel green pen.
    recs.append(emf_record(95, struct.pack("<IIIII", 5, 0, 0, 0, 0)
                           + struct.pack("<III", 0x00010000, 6 * s, 0) + colorref(GREEN) + struct.pack("<II", 0, 0)))
    recs += [select(5), select(0x80000005)]                                       # green pen, NULL_BRUSH
    pts = [(8, 96), (48, 136), (88, 96)]
    recs.append(emf_record(87, bounds(0, 0, 0, 0) + struct.pack("<I", 3)
                           + b"".join(struct.pack("<hh", x * s, y * s) for x, y in pts)))  # Polyline16
    recs += [brush(6, 0, YELLOW), select(3), select(6), emf_record(59)]            # BeginPath
    recs.append(emf_record(27, struct.pack("<ii", 120 * s, 136 * s)))              # MoveToEx
    recs.append(emf_record(54, struct.pack("<ii", 184 * s, 136 * s)))              # LineTo
    recs.append(emf_record(54, struct.pack("<ii", 152 * s, 88 * s)))
    recs += [emf_record(61), emf_record(60), emf_record(63, bounds(0, 0, 0, 0))]   # close, end, stroke+fill
    face = "Arial".encode("utf-16-le").ljust(64, b"\0")
    logfont = struct.pack("<iiiii8B", -14 * s, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0) + face
    recs.append(emf_record(82, struct.pack("<I", 7) + logfont))
    recs += [select(7), emf_record(24, colorref(BLACK)), emf_record(22, struct.pack("<I", 0))]
    text = "Quillery".encode("utf-16-le")
    off_string = 8 + 16 + 12 + 40
    emrtext = struct.pack("<iiIII", 8 * s, 70 * s, 8, off_string, 0) + bounds(0, 0, 0, 0) + struct.pack("<I", 0)
    recs.append(emf_record(84, bounds(0, 0, 0, 0) + struct.pack("<Iff", 1, 1.0, 1.0) + emrtext + text))
    # A 2 x 2 bitmap, bottom-up rows: blue, white / red, green.
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
    bits = bytes([BLUE[2], BLUE[1], BLUE[0], 255, 255, 255, 0, 0, RED[2], RED[1], RED[0],
                  GREEN[2], GREEN[1], GREEN[0], 0, 0])
    head = bounds(0, 0, 0, 0) + struct.pack("<iiiiii", 152 * s, 68 * s, 0, 0, 2, 2)
    offset_info = 8 + len(head) + 4 * 8
    fields = struct.pack("<IIIIIIii", offset_info, len(info), offset_info + len(info), len(bits), 0,
                         0x00CC0020, 32 * s, 16 * s)
    recs.append(emf_record(81, head + fields + info + bits))
    recs.append(emf_record(14, struct.pack("<III", 0, 16, 20)))
    body = b"".join(recs)
    header_size = 88
    total = header_size + len(body)
    header = struct.pack("<II", 1, header_size) + bounds(0, 0, 191, 143) + bounds(0, 0, 5080, 3810) + struct.pack(
        "<IIIIHHIIIiiii", 0x464D4520, 0x10000, total, len(recs) + 1, 8, 0, 0, 0, 0, 960, 480, 254, 127)
    return header + body


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    (folder / "sample.wmf").write_bytes(make_wmf())
    (folder / "sample.emf").write_bytes(make_emf())


if __name__ == "__main__":
    main()
