#!/usr/bin/env python3
"""The asset-table generator: its own SipHash, the displacement search for
any number of keys, the keys it derives from a folder, and its output."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import brotli  # noqa: E402
import gen_asset_table as gen  # noqa: E402


class SipHash(unittest.TestCase):
    def test_known_value_for_the_index_key(self):
        h1, h2 = gen.siphash13_128(0, 0xE207DE9EB6020399, b"/index.html")
        self.assertEqual(h1, 0x67E90F015BA0187F)
        self.assertEqual(h2 & 0xFFFFFFFF, 0xBE836062)
        self.assertEqual(gen.split_hash(0xE207DE9EB6020399, b"/index.html"), (0x67E90F01, 0x5BA0187F, 0xBE836062))


class DisplacementSearch(unittest.TestCase):
    def check(self, keys):
        hash_key, displacements, slots = gen.build_map(keys)
        self.assertEqual(sorted(slots), list(range(len(keys))))
        slot_keys = [keys[i] for i in slots]
        for k in keys:
            s = gen.lookup(hash_key, displacements, slot_keys, k)
            self.assertIsNotNone(s, k)
            self.assertEqual(slot_keys[s], k)
        return hash_key, displacements

    def test_every_key_is_found_for_any_number_of_keys(self):
        for n in list(range(1, 40)) + [100, 257, 600]:
            with self.subTest(n=n):
                self.check([f"/asset/{i}.js".encode() for i in range(n)])

    def test_one_key_gets_one_zero_pair_under_the_default_key(self):
        self.assertEqual(self.check([b"/index.html"]), (0xE207DE9EB6020399, [(0, 0)]))

    def test_no_keys_give_an_empty_map(self):
        hash_key, displacements, slots = gen.build_map([])
        self.assertEqual((displacements, slots), ([], []))
        self.assertIsNone(gen.lookup(hash_key, displacements, [], b"/index.html"))

    def test_duplicate_keys_are_refused(self):
        with self.assertRaises(ValueError):
            gen.build_map([b"/a", b"/a"])


class Output(unittest.TestCase):
    def make_dist(self, folder):
        files = {"index.html": b"<p>x</p>\n", "sub/a b.css": b"p{}\n", "x/y/z.js": b"1\n"}
        for name, data in files.items():
            path = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return files

    def test_keys_have_one_leading_slash_and_forward_slashes(self):
        with tempfile.TemporaryDirectory() as d:
            files = self.make_dist(d)
            found = gen.collect(d)
        self.assertEqual([k for k, _ in found], sorted(b"/" + n.encode() for n in files))
        self.assertEqual(dict(found)[b"/x/y/z.js"], b"1\n")

    def test_streams_use_a_22_bit_window_and_round_trip(self):
        data = "Chargement de Quorvane\u2026\n".encode() * 50
        stream = gen.compress(data)
        self.assertEqual(stream[0] & 0x0F, 0x0B)
        self.assertEqual(brotli.decompress(stream), data)

    def test_the_same_folder_gives_the_same_file(self):
        with tempfile.TemporaryDirectory() as d:
            self.make_dist(os.path.join(d, "dist"))
            outs = []
            for i in range(2):
                out = os.path.join(d, f"t{i}.hpp")
                subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_asset_table.py"),
                                os.path.join(d, "dist"), out, "--namespace", "t::n"], check=True)
                with open(out, encoding="utf-8") as f:
                    outs.append(f.read())
        self.assertEqual(outs[0], outs[1])
        self.assertIn("namespace t::n {", outs[0])
        self.assertIn("kGlobalCspHashes{}", outs[0])
        self.assertIn("kPageCspHashes{{}, {}, kAssetHashKey}", outs[0])

    def test_string_literals_hold_exactly_the_key_bytes(self):
        self.assertEqual(gen._cpp_string(b'/a"b\\c?\xc3\xa9'), '"/a\\042b\\134c\\077\\303\\251"')


if __name__ == "__main__":
    unittest.main()
