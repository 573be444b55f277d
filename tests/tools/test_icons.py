#!/usr/bin/env python3
"""The committed icon set is what tools/gen_icons.py draws, and its files
have the layout Windows and the bundle expect."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ICONS = os.path.join(ROOT, "icons")
NAMES = ["32x32.png", "128x128.png", "128x128@2x.png", "icon.icns", "icon.ico"]


def read(name, folder=ICONS):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    length, kind = struct.unpack_from(">I4s", data, 8)
    assert kind == b"IHDR" and length == 13
    width, height, depth, colour = struct.unpack_from(">IIBB", data, 16)
    return width, height, depth, colour


class IconSet(unittest.TestCase):
    def test_regenerating_gives_the_committed_bytes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_icons.py"), out], check=True)
            self.assertEqual(sorted(os.listdir(out)), sorted(NAMES))
            for name in NAMES:
                self.assertEqual(read(name, out), read(name), name)

    def test_pngs_are_square_rgba_at_their_sizes(self):
        for name, size in [("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256)]:
            self.assertEqual(png_size(read(name)), (size, size, 8, 6), name)

    def test_icns_holds_pngs_at_four_sizes(self):
        data = read("icon.icns")
        self.assertEqual(data[:4], b"icns")
        self.assertEqual(struct.unpack_from(">I", data, 4)[0], len(data))
        at, found = 8, {}
        while at < len(data):
            kind, length = struct.unpack_from(">4sI", data, at)
            found[kind] = png_size(data[at + 8:at + length])[:2]
            at += length
        self.assertEqual(at, len(data))
        self.assertEqual(found, {b"icp4": (16, 16), b"icp5": (32, 32), b"ic07": (128, 128), b"ic08": (256, 256)})

    def test_ico_holds_four_32_bit_bitmaps_with_masks(self):
        data = read("icon.ico")
        self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, 4))
        expected = [(16, 13, 924), (32, 27, 3604), (48, 40, 8040), (256, 215, 227080)]
        end = 6 + 16 * 4
        for i, (w, h, size) in enumerate(expected):
            bw, bh, colours, reserved, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            self.assertEqual((bw, bh), (w % 256, h), f"entry {i}: 256 is written as 0")
            self.assertEqual((colours, reserved, planes, bits, length), (0, 0, 1, 32, size), f"entry {i}")
            self.assertEqual(offset, end, f"entry {i} follows the one before")
            header = struct.unpack_from("<IiiHHI", data, offset)
            self.assertEqual(header, (40, w, 2 * h, 1, 32, 0), f"entry {i}: uncompressed, doubled height")
            mask_stride = (w + 31) // 32 * 4
            self.assertEqual(size, 40 + w * h * 4 + mask_stride * h, f"entry {i}")
            end = offset + length
        self.assertEqual(end, len(data))


if __name__ == "__main__":
    unittest.main()
