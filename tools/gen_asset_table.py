#!/usr/bin/env python3
"""Writes the embedded asset table as C++ from a folder of web assets.

    gen_asset_table.py DIST_FOLDER OUTPUT_HPP [--namespace NS] [--hash-key KEY]

Every file below DIST_FOLDER becomes one entry, keyed by its path with one
leading "/" and "/" between its parts, and stored as one Brotli stream
(quality 11, 22-bit window). The entries go into a perfect-hash map that the
shell looks up with one keyed hash, one displacement pair and one key
comparison:

    h1, h2 = SipHash-1-3-128(k0 = 0, k1 = hash_key, key)
    g, f1, f2 = h1 >> 32, h1 & 0xFFFFFFFF, h2 & 0xFFFFFFFF
    d1, d2 = displacements[g % len(displacements)]
    slot = ((d2 + f1 * d1 + f2) mod 2^32) % len(entries)

The displacement pairs are found here, bucket by bucket, largest buckets
first; when some bucket fits nowhere the search starts over with the next
hash key of a fixed sequence, so the output depends only on the input.

The hash is implemented here on its own, apart from the C++ lookup, so a
test that finds every generated key through the C++ side checks both.

The content-security hash collections are written empty: the shell adds no
hashes for these pages.
"""

import argparse
import os
import sys

import brotli

from depfile import write_depfile

MASK64 = (1 << 64) - 1
MASK32 = (1 << 32) - 1
DEFAULT_HASH_KEY = 0xE207DE9EB6020399
BUCKET_SIZE = 5        # average keys per displacement bucket
KEY_ATTEMPTS = 1000    # hash keys tried before giving up
WINDOW_BITS = 22


def _rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK64


def _sipround(v):
    v0, v1, v2, v3 = v
    v0 = (v0 + v1) & MASK64
    v1 = _rotl(v1, 13) ^ v0
    v0 = _rotl(v0, 32)
    v2 = (v2 + v3) & MASK64
    v3 = _rotl(v3, 16) ^ v2
    v0 = (v0 + v3) & MASK64
    v3 = _rotl(v3, 21) ^ v0
    v2 = (v2 + v1) & MASK64
    v1 = _rotl(v1, 17) ^ v2
    v2 = _rotl(v2, 32)
    return [v0, v1, v2, v3]


def siphash13_128(k0, k1, data):
    """SipHash with 1 compression and 3 finalization rounds, 128-bit output,
    returned as its two 64-bit halves (h1, h2)."""
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D, k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    v[1] ^= 0xEE
    tail_len = len(data) % 8
    words = [int.from_bytes(data[i:i + 8], "little") for i in range(0, len(data) - tail_len, 8)]
    words.append(int.from_bytes(data[len(data) - tail_len:], "little") | ((len(data) & 0xFF) << 56))
    for m in words:
        v[3] ^= m
        v = _sipround(v)
        v[0] ^= m
    v[2] ^= 0xEE
    for _ in range(3):
        v = _sipround(v)
    h1 = v[0] ^ v[1] ^ v[2] ^ v[3]
    v[1] ^= 0xDD
    for _ in range(3):
        v = _sipround(v)
    h2 = v[0] ^ v[1] ^ v[2] ^ v[3]
    return h1, h2


def split_hash(hash_key, key):
    h1, h2 = siphash13_128(0, hash_key, key)
    return h1 >> 32, h1 & MASK32, h2 & MASK32


def slot_of(f1, f2, d1, d2, n):
    return ((d2 + f1 * d1 + f2) & MASK32) % n


def _next_key(key):
    """splitmix64: the fixed sequence of hash keys to try."""
    key = (key + 0x9E3779B97F4A7C15) & MASK64
    z = key
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
    return z ^ (z >> 31)


def _try_key(keys, hash_key):
    n = len(keys)
    bucket_count = (n + BUCKET_SIZE - 1) // BUCKET_SIZE
    hashes = [split_hash(hash_key, k) for k in keys]
    buckets = [[] for _ in range(bucket_count)]
    for i, (g, _, _) in enumerate(hashes):
        buckets[g % bucket_count].append(i)
    displacements = [(0, 0)] * bucket_count
    slots = [None] * n
    for b in sorted(range(bucket_count), key=lambda b: (-len(buckets[b]), b)):
        members = buckets[b]
        if not members:
            continue
        placed = None
        for d1 in range(n):
            for d2 in range(n):
                chosen = [slot_of(hashes[i][1], hashes[i][2], d1, d2, n) for i in members]
                if len(set(chosen)) == len(chosen) and all(slots[s] is None for s in chosen):
                    placed = (d1, d2, chosen)
                    break
            if placed:
                break
        if placed is None:
            return None
        d1, d2, chosen = placed
        displacements[b] = (d1, d2)
        for i, s in zip(members, chosen):
            slots[s] = i
    return displacements, slots


def build_map(keys, hash_key=DEFAULT_HASH_KEY):
    """(hash_key, displacement pairs, key index per slot) for distinct keys.
    An empty key list gives an empty map: no pairs, no slots."""
    if not keys:
        return hash_key, [], []
    if len(set(keys)) != len(keys):
        raise ValueError("duplicate keys")
    for _ in range(KEY_ATTEMPTS):
        found = _try_key(keys, hash_key)
        if found:
            return (hash_key,) + found
        hash_key = _next_key(hash_key)
    raise RuntimeError(f"no perfect hash found after {KEY_ATTEMPTS} keys")


def lookup(hash_key, displacements, slot_keys, key):
    """The lookup rule, as the shell applies it; for checking a map."""
    if not displacements:
        return None
    g, f1, f2 = split_hash(hash_key, key)
    d1, d2 = displacements[g % len(displacements)]
    s = slot_of(f1, f2, d1, d2, len(slot_keys))
    return s if slot_keys[s] == key else None


def collect(folder):
    """(key, bytes) of every file below `folder`, keys in byte order."""
    found = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for name in files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder).split(os.sep)
            key = ("/" + "/".join(rel)).encode("utf-8")
            with open(path, "rb") as f:
                found.append((key, f.read()))
    return sorted(found)


def compress(data):
    stream = brotli.compress(data, mode=brotli.MODE_TEXT, quality=11, lgwin=WINDOW_BITS)
    if brotli.decompress(stream) != data:
        raise RuntimeError("Brotli round trip failed")
    return stream


def _cpp_string(data):
    """A C++ string literal holding exactly these bytes."""
    out = []
    for b in data:
        c = chr(b)
        if 0x20 <= b < 0x7F and c not in '"\\?':
            out.append(c)
        else:
            out.append(f"\\{b:03o}")
    return '"' + "".join(out) + '"'


def _cpp_bytes(data, indent="    ", per_line=16):
    lines = []
    for i in range(0, len(data), per_line):
        lines.append(indent + ", ".join(f"0x{b:02x}" for b in data[i:i + per_line]) + ",")
    return "\n".join(lines)


def render(namespace, hash_key, displacements, entries):
    """entries: (key, stored bytes) in slot order."""
    out = [
        "// Generated by tools/gen_asset_table.py. Do not edit.",
        "#pragma once",
        "#include <array>",
        "#include <cstdint>",
        "#include <span>",
        "#include <string_view>",
        "#include <utility>",
        "",
        '#include "shell/assets/asset_table.hpp"',
        "",
        f"namespace {namespace} {{",
        "",
        f"inline constexpr std::uint64_t kAssetHashKey = 0x{hash_key:016X}ULL;",
        "",
    ]
    for i, (key, stored) in enumerate(entries):
        out.append(f"// {key.decode('utf-8', 'replace')}: {len(stored)} bytes stored")
        out.append(f"inline constexpr std::array<std::uint8_t, {len(stored)}> kAsset{i}{{")
        out.append(_cpp_bytes(stored))
        out.append("};")
    if entries:
        out.append("inline constexpr std::pair<std::uint32_t, std::uint32_t> kAssetDisplacements[] = {")
        out += [f"    {{{d1}U, {d2}U}}," for d1, d2 in displacements]
        out.append("};")
        out.append("inline constexpr std::pair<std::string_view, trellis::StoredBytes> kAssetEntries[] = {")
        out += [f"    {{std::string_view({_cpp_string(key)}, {len(key)}), kAsset{i}}},"
                for i, (key, _) in enumerate(entries)]
        out.append("};")
        out.append("inline constexpr trellis::PerfectHashMap<trellis::StoredBytes> kAssetMap{"
                   "kAssetDisplacements, kAssetEntries, kAssetHashKey};")
    else:
        out.append("inline constexpr trellis::PerfectHashMap<trellis::StoredBytes> kAssetMap{{}, {}, kAssetHashKey};")
    out += [
        "",
        "// Content-security hashes: none for all pages, none per page.",
        "inline constexpr std::span<const trellis::CspHashItem> kGlobalCspHashes{};",
        "inline constexpr trellis::PerfectHashMap<trellis::CspHashList> kPageCspHashes{{}, {}, kAssetHashKey};",
        "",
        f"}}  // namespace {namespace}",
        "",
    ]
    return "\n".join(out)


def generate(folder, namespace, hash_key=DEFAULT_HASH_KEY):
    assets = collect(folder)
    keys = [k for k, _ in assets]
    hash_key, displacements, slots = build_map(keys, hash_key)
    for k in keys:
        if lookup(hash_key, displacements, [keys[i] for i in slots], k) is None:
            raise RuntimeError(f"generated map misses {k!r}")
    entries = [(assets[i][0], compress(assets[i][1])) for i in slots]
    return render(namespace, hash_key, displacements, entries)


def main(argv):
    parser = argparse.ArgumentParser(description="Write the embedded asset table as C++.")
    parser.add_argument("dist")
    parser.add_argument("output")
    parser.add_argument("--namespace", default="quorvane::generated")
    parser.add_argument("--hash-key", type=lambda s: int(s, 0), default=DEFAULT_HASH_KEY)
    parser.add_argument("--depfile", help="also write a depfile naming every folder and file read")
    args = parser.parse_args(argv[1:])
    if not os.path.isdir(args.dist):
        sys.stderr.write(f"gen_asset_table.py: {args.dist}: not a folder\n")
        return 1
    text = generate(args.dist, args.namespace, args.hash_key)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    if args.depfile:
        write_depfile(args.depfile, args.output, inputs_of(args.dist))
    return 0


def inputs_of(folder):
    """The folder, each folder below it and each file in them."""
    found = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        found.append(root)
        found.extend(os.path.join(root, name) for name in sorted(files))
    return found


if __name__ == "__main__":
    sys.exit(main(sys.argv))
