#!/usr/bin/env python3
"""Holds the product's includes to the layer table (cmake/layers.txt).

Every quoted include of a file under the table's folders must name a file of
the same layer or of a lower rank. Prints each include that goes up (or
sideways, to another layer of the same rank) and exits 1 when there is one.

    check_layers.py [--root DIR] [--table FILE] [--stamp FILE --depfile FILE]

With --stamp and --depfile, a passing check touches the stamp and writes a
depfile naming the table, every file it read and every folder it walked, so
the build runs the check again only when one of them changes (a file added or
removed changes its folder).
"""
import argparse
import pathlib
import re
import sys

from depfile import write_depfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".c", ".in"}


def read_table(path):
    layers = []  # (prefix, rank, name)
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) < 3 or not fields[0].isdigit():
            raise SystemExit(f"{path}:{number}: expected <rank> <layer> <prefix...>")
        for prefix in fields[2:]:
            layers.append((prefix, int(fields[0]), fields[1]))
    # Longest prefix first, so that a file takes its most particular layer.
    layers.sort(key=lambda entry: len(entry[0]), reverse=True)
    return layers


def layer_of(path, layers):
    for prefix, rank, name in layers:
        if path.startswith(prefix):
            return rank, name
    return None


def problems(root, layers, read=None):
    """Yields each include that breaks the table. `read`, when given, gets
    every folder walked and every file read."""
    read = read if read is not None else []
    tops = sorted({prefix.split("/", 1)[0] for prefix, _, _ in layers})
    for top in tops:
        read.append(root / top)
        for file in sorted((root / top).rglob("*")):
            if file.is_dir():
                read.append(file)
            if not file.is_file() or file.suffix not in SOURCE_SUFFIXES:
                continue
            read.append(file)
            relative = file.relative_to(root).as_posix()
            own = layer_of(relative, layers)
            if own is None:
                yield f"{relative}: in no layer of the table"
                continue
            text = file.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                line = text.count("\n", 0, match.start()) + 1
                target = layer_of(included, layers)
                if target is None:
                    yield f"{relative}:{line}: includes {included}, which is in no layer of the table"
                elif target[1] != own[1] and target[0] >= own[0]:
                    yield (f"{relative}:{line}: {own[1]} (rank {own[0]}) includes {included} of "
                           f"{target[1]} (rank {target[0]}); a layer includes only the layers below it")


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=here)
    parser.add_argument("--table", type=pathlib.Path, default=None)
    parser.add_argument("--stamp", type=pathlib.Path, default=None)
    parser.add_argument("--depfile", type=pathlib.Path, default=None)
    args = parser.parse_args()
    if (args.stamp is None) != (args.depfile is None):
        parser.error("--stamp and --depfile go together")
    table = args.table or args.root / "cmake" / "layers.txt"
    read = [table]
    found = list(problems(args.root, read_table(table), read))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        return 1
    if args.stamp is not None:
        write_depfile(args.depfile, args.stamp, read)
        args.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
