#!/usr/bin/env python3
"""Checks the resources of the built quorvane.exe as Windows would read them:
the icon group and its images, the version block and the manifest, all in
language 1033.

    check_resources.py WRESTOOL EXE
"""

import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

WRESTOOL, EXE = sys.argv[1:3]


def listing():
    out = subprocess.run([WRESTOOL, "-l", EXE], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"--type=(\d+) --name=(\d+) --language=(\d+) .*size=(\d+)\]", line)
        if not m:
            raise AssertionError("unexpected resource line: " + line)
        found.append(tuple(int(v) for v in m.groups()))
    return found


def raw(kind, name):
    return subprocess.run([WRESTOOL, "-x", "--raw", f"--type={kind}", f"--name={name}", EXE],
                          check=True, capture_output=True).stdout


def version_nodes(data, at=0):
    """One node of a version block: (key, value bytes, type, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_at:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[pos:pos + value_bytes]
    pos = (pos + value_bytes + 3) & ~3
    children = []
    while pos < end:
        child = version_nodes(data, pos)
        children.append(child[:4])
        pos = (child[4] + 3) & ~3
    return key, value, kind, children, end


class Resources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.resources = listing()

    def test_everything_is_in_language_1033(self):
        self.assertTrue(self.resources)
        for kind, name, language, _ in self.resources:
            self.assertEqual(language, 1033, f"type {kind} name {name}")

    def test_one_icon_group_32512_with_four_images(self):
        groups = [r for r in self.resources if r[0] == 14]
        self.assertEqual([g[1] for g in groups], [32512])
        data = raw(14, 32512)
        self.assertEqual(struct.unpack_from("<HHH", data, 0), (0, 1, 4))
        expected = [(16, 13, 924, 1), (32, 27, 3604, 2), (48, 40, 8040, 3), (0, 215, 227080, 4)]
        icons = {name: size for kind, name, _, size in self.resources if kind == 3}
        for i, (w, h, size, ident) in enumerate(expected):
            bw, bh, colours, _, planes, bits, length, name = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
            self.assertEqual((bw, bh, colours, planes, bits, length, name), (w, h, 0, 1, 32, size, ident))
            self.assertEqual(icons.get(ident), size)
            header = struct.unpack_from("<IiiHHI", raw(3, ident), 0)
            self.assertEqual(header, (40, w or 256, 2 * h, 1, 32, 0))
        self.assertEqual(sorted(icons), [1, 2, 3, 4])

    def test_version_block(self):
        key, fixed, _, children, _ = version_nodes(raw(16, 1))
        self.assertEqual(key, "VS_VERSION_INFO")
        (signature, _, file_ms, file_ls, product_ms, product_ls, flags_mask, flags, os_, file_type, subtype,
         date_ms, date_ls) = struct.unpack("<13I", fixed)
        self.assertEqual(signature, 0xFEEF04BD)
        self.assertEqual((file_ms, file_ls, product_ms, product_ls), (0x10000, 0, 0x10000, 0))
        self.assertEqual((flags_mask, flags, os_, file_type, subtype), (0x3F, 0, 0x40004, 1, 0))
        self.assertEqual((date_ms, date_ls), (0, 0))

        blocks = {c[0]: c for c in children}
        self.assertEqual(sorted(blocks), ["StringFileInfo", "VarFileInfo"])
        tables = blocks["StringFileInfo"][3]
        self.assertEqual([t[0] for t in tables], ["000004b0"])
        strings = [(k, v.decode("utf-16-le").rstrip("\0")) for k, v, _, _ in tables[0][3]]
        self.assertEqual(strings, [
            ("CompanyName", "quorvane"),
            ("FileDescription", "Quorvane"),
            ("FileVersion", "1.0.0"),
            ("ProductName", "Quorvane"),
            ("ProductVersion", "1.0.0"),
        ])
        translation = blocks["VarFileInfo"][3]
        self.assertEqual([(t[0], t[1]) for t in translation], [("Translation", struct.pack("<HH", 0, 0x04B0))])

    def test_manifest_asks_only_for_common_controls_6(self):
        self.assertIn((24, 1), [(r[0], r[1]) for r in self.resources])
        manifest = raw(24, 1)
        self.assertEqual(len(manifest), 334)
        self.assertEqual([r[3] for r in self.resources if r[:2] == (24, 1)], [334])
        root = ET.fromstring(manifest)
        ns = "{urn:schemas-microsoft-com:asm.v1}"
        self.assertEqual(root.tag, ns + "assembly")
        self.assertEqual([c.tag for c in root], [ns + "dependency"])
        identities = root.findall(f"{ns}dependency/{ns}dependentAssembly/{ns}assemblyIdentity")
        self.assertEqual(len(identities), 1)
        self.assertEqual(identities[0].attrib, {
            "type": "win32",
            "name": "Microsoft.Windows.Common-Controls",
            "version": "6.0.0.0",
            "processorArchitecture": "*",
            "publicKeyToken": "6595b64144ccf1df",
            "language": "*",
        })
        self.assertEqual(len(list(root.iter())), 4)  # assembly, dependency, dependentAssembly, identity

    def test_nothing_else(self):
        self.assertEqual(sorted({r[0] for r in self.resources}), [3, 14, 16, 24])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"])
