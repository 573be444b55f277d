#!/usr/bin/env python3
"""Writes a folder of test assets for the asset-table tests:

    make_asset_fixture.py OUTPUT_FOLDER

Several files in nested folders, one with a non-ASCII name, one empty, one
that compresses to more than one 4,096-byte input buffer and one that decodes
to many output buffers.
"""

import os
import sys


def main(argv):
    out = argv[1]
    files = {
        "index.html": b"<!DOCTYPE html>\n<p>fixture</p>\n",
        "app.js": b"console.log('fixture');\n",
        "css/site.css": b"body{margin:0}\n",
        "deep/er/still/page.html": b"<p>deep</p>\n",
        "caf\u00e9.txt": "d\u00e9j\u00e0 vu\n".encode("utf-8"),
        "empty.txt": b"",
        "Index.html": b"capital\n",
    }
    # Incompressible: its stream spans several input buffers.
    state, noise = 0x2545F491, bytearray()
    for _ in range(20000):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        noise.append(state >> 16 & 0xFF)
    files["noise.bin"] = bytes(noise)
    # Very compressible: a short stream that decodes to many output buffers.
    files["big/repeat.txt"] = b"Chargement de Quorvane\n" * 4000
    for name, data in files.items():
        path = os.path.join(out, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
