#!/usr/bin/env python3
"""Draws the Quorvane icon and writes the icon set.

Run by hand from the repository root when the art changes:

    python3 tools/gen_icons.py icons

and commit what it writes. The output depends on nothing but this file, so a
second run gives the same bytes (a test checks that).

The art: a rounded tile with a blue-to-violet gradient, a light ring and a
short tail through its lower right, a "Q" that also reads as a speech
bubble. It is drawn from signed distances, one sample per pixel, with the
coverage taken from the distance to the edge, so every size is drawn afresh
rather than scaled from another.

Files:
  32x32.png, 128x128.png, 128x128@2x.png (256 x 256)  square PNGs
  icon.icns   the PNGs at 16, 32, 128 and 256
  icon.ico    four 32-bit bitmaps with 1-bit masks, 16x13, 32x27, 48x40 and
              256x215: the tile keeps the 256 to 215 proportion
"""

import math
import os
import struct
import sys
import zlib

# (width, height) of the images in icon.ico, in this order.
ICO_SIZES = [(16, 13), (32, 27), (48, 40), (256, 215)]

TOP = (0x4C, 0x6E, 0xF5)     # gradient at the top of the tile
BOTTOM = (0x7B, 0x3F, 0xE4)  # and at its bottom
MARK = (0xF4, 0xF6, 0xFB)    # the ring and its tail


def _clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def _rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance to a box of half sizes hw, hh with corner radius r."""
    qx = abs(px - cx) - (hw - r)
    qy = abs(py - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def _segment(px, py, ax, ay, bx, by, r):
    """Signed distance to a capsule from (ax, ay) to (bx, by) of radius r."""
    dx, dy = bx - ax, by - ay
    t = _clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def draw(width, height):
    """RGBA bytes, rows top to bottom, straight (not premultiplied) alpha."""
    s = float(min(width, height))
    cx, cy = width / 2.0, height / 2.0
    margin = max(0.5, 0.03 * s)
    hw, hh = cx - margin, cy - margin
    corner = 0.24 * s
    ring_mid, ring_half = 0.25 * s, 0.075 * s
    d = 0.707 * ring_mid
    tail = (cx + d, cy + d, cx + 1.6 * d, cy + 1.6 * d)
    tail_r = 0.07 * s
    # Coverage ramps over one pixel; tiny images get a slightly softer edge.
    soft = 1.0 if s >= 24 else 1.2

    out = bytearray()
    for y in range(height):
        py = y + 0.5
        t = _clamp01((py - margin) / (2.0 * hh))
        base = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
        for x in range(width):
            px = x + 0.5
            tile = _clamp01(0.5 - _rounded_box(px, py, cx, cy, hw, hh, corner) / soft)
            if tile <= 0.0:
                out += b"\0\0\0\0"
                continue
            ring = abs(math.hypot(px - cx, py - cy) - ring_mid) - ring_half
            mark_d = min(ring, _segment(px, py, *tail, tail_r))
            mark = _clamp01(0.5 - mark_d / soft)
            rgb = [round(base[i] + (MARK[i] - base[i]) * mark) for i in range(3)]
            out += bytes(rgb) + bytes([round(255 * tile)])
    return bytes(out)


def png(width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def icns(pngs):
    """pngs: list of (type code, png bytes)."""
    body = b"".join(code + struct.pack(">I", 8 + len(data)) + data for code, data in pngs)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def ico_image(width, height, rgba):
    """A 40-byte header, the colour rows bottom-up as BGRA, then the 1-bit
    mask (set where the pixel is fully transparent), rows padded to 32 bits."""
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    mask = bytearray()
    mask_stride = (width + 31) // 32 * 4
    for y in reversed(range(height)):
        row = rgba[y * width * 4:(y + 1) * width * 4]
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colour) + bytes(mask)


def ico(images):
    """images: list of (width, height, bitmap bytes)."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, data in images:
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: gen_icons.py OUTPUT_FOLDER\n")
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    squares = {n: png(n, n, draw(n, n)) for n in (16, 32, 128, 256)}
    files = {
        "32x32.png": squares[32],
        "128x128.png": squares[128],
        "128x128@2x.png": squares[256],
        "icon.icns": icns([(b"icp4", squares[16]), (b"icp5", squares[32]),
                           (b"ic07", squares[128]), (b"ic08", squares[256])]),
        "icon.ico": ico([(w, h, ico_image(w, h, draw(w, h))) for w, h in ICO_SIZES]),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
