#!/usr/bin/env python3
"""Writes the default window icon as C++ from the first image of icon.ico.

    gen_window_icon.py ICON_ICO OUTPUT_HPP

The build runs it, so the window icon always equals the executable's first
icon image: that image stores its rows bottom-up as blue, green, red, alpha;
the window icon wants them top-down as red, green, blue, alpha.
"""

import struct
import sys

WIDTH, HEIGHT = 16, 13


def first_image_rgba(ico):
    reserved, kind, count = struct.unpack_from("<HHH", ico, 0)
    if reserved != 0 or kind != 1 or count < 1:
        raise ValueError("not an icon file")
    width, height, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6)
    if (width, height, bits) != (WIDTH, HEIGHT, 32):
        raise ValueError(f"first image is {width}x{height} at {bits} bits, want {WIDTH}x{HEIGHT} at 32")
    header = struct.unpack_from("<IiiHHI", ico, offset)
    if header != (40, WIDTH, 2 * HEIGHT, 1, 32, 0):
        raise ValueError(f"unexpected bitmap header {header}")
    stride = WIDTH * 4
    pixels = ico[offset + 40:offset + 40 + stride * HEIGHT]
    if len(pixels) != stride * HEIGHT or size < 40 + len(pixels):
        raise ValueError("first image is cut short")
    out = bytearray()
    for y in reversed(range(HEIGHT)):
        row = pixels[y * stride:(y + 1) * stride]
        for x in range(WIDTH):
            b, g, r, a = row[x * 4:x * 4 + 4]
            out += bytes((r, g, b, a))
    return bytes(out)


def cpp(rgba):
    rows = []
    for y in range(HEIGHT):
        row = rgba[y * WIDTH * 4:(y + 1) * WIDTH * 4]
        rows.append("    " + ", ".join(f"0x{b:02x}" for b in row) + ",")
    return ("// Generated from icons/icon.ico by tools/gen_window_icon.py. Do not edit.\n"
            "#pragma once\n"
            "#include <array>\n"
            "#include <cstdint>\n\n"
            "namespace quorvane::generated {\n\n"
            f"inline constexpr std::uint32_t kWindowIconWidth = {WIDTH};\n"
            f"inline constexpr std::uint32_t kWindowIconHeight = {HEIGHT};\n"
            f"// RGBA, rows top to bottom, straight alpha.\n"
            f"inline constexpr std::array<std::uint8_t, {len(rgba)}> kWindowIconPixels{{\n"
            + "\n".join(rows) + "\n};\n\n"
            "}  // namespace quorvane::generated\n")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_window_icon.py ICON_ICO OUTPUT_HPP\n")
        return 2
    with open(argv[1], "rb") as f:
        ico = f.read()
    try:
        text = cpp(first_image_rgba(ico))
    except (ValueError, struct.error) as e:
        sys.stderr.write(f"gen_window_icon.py: {argv[1]}: {e}\n")
        return 1
    with open(argv[2], "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
