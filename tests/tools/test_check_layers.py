#!/usr/bin/env python3
"""tools/check_layers.py passes the tree as it is and fails an include that
goes up a layer or sideways to a layer of the same rank."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CHECK = ROOT / "tools" / "check_layers.py"


def run(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


def copy_of_tree(folder):
    # The product folders and the table: planted includes go into the copy,
    # never into the tree.
    for top in ("platform", "shell", "config", "src"):
        shutil.copytree(ROOT / top, folder / top)
    (folder / "cmake").mkdir()
    shutil.copy(ROOT / "cmake" / "layers.txt", folder / "cmake")
    return folder


def plant(folder, file, include):
    path = folder / file
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "a", encoding="utf-8") as out:
        out.write(f'\n#include "{include}"\n')


def planted(file, include):
    """Runs the check on a copy of the tree with one include added."""
    with tempfile.TemporaryDirectory() as folder:
        root = copy_of_tree(pathlib.Path(folder))
        plant(root, file, include)
        return run(root)


class Layers(unittest.TestCase):
    def test_the_tree_keeps_its_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_an_upward_or_sideways_include_fails(self):
        cases = [
            ("platform/thread.hpp", "shell/app.hpp"),
            ("shell/text/url.hpp", "shell/bridge/invocation.hpp"),
            ("shell/acl/gate.cpp", "shell/assets/asset_provider.hpp"),
            ("shell/bridge/call_router.cpp", "shell/modules/module.hpp"),
            ("shell/runtime/gtk/window_gtk.cpp", "shell/app.hpp"),
            ("shell/runtime/gtk/window_gtk.cpp", "shell/runtime/win32/event_loop_win32.hpp"),
            ("shell/modules/module.hpp", "shell/runtime/backend.hpp"),
            ("shell/app.cpp", "config/parts.hpp"),
            ("shell/shell_error.hpp", "shell/acl/gate.hpp"),
            ("config/parts.hpp", "src/run.hpp"),
        ]
        for file, include in cases:
            with self.subTest(file=file, include=include):
                result = planted(file, include)
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"{file}:", result.stderr)
                self.assertIn(include, result.stderr)

    def test_a_downward_include_passes(self):
        cases = [
            ("shell/app.cpp", "shell/text/url.hpp"),
            ("src/run.cpp", "platform/thread.hpp"),
            ("shell/runtime/gtk/window_gtk.cpp", "shell/runtime/backend.hpp"),
        ]
        for file, include in cases:
            with self.subTest(file=file):
                self.assertEqual(planted(file, include).returncode, 0)

    def test_a_file_outside_the_table_fails(self):
        result = planted("shell/stray.hpp", "platform/result.hpp")
        self.assertEqual(result.returncode, 1)
        self.assertIn("shell/stray.hpp: in no layer", result.stderr)


    def test_a_pass_stamps_and_names_what_it_read_a_failure_stamps_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            root = copy_of_tree(pathlib.Path(folder) / "tree")
            stamp, depfile = pathlib.Path(folder) / "layers.stamp", pathlib.Path(folder) / "layers.d"
            command = [sys.executable, str(CHECK), "--root", str(root), "--stamp", str(stamp), "--depfile", str(depfile)]
            result = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(stamp.exists())
            named = depfile.read_text(encoding="utf-8").replace("\\\n", " ").split()
            self.assertEqual(named[0], f"{stamp.resolve().as_posix()}:")
            # The table, a file, and the folders whose listing shows a file
            # added or removed.
            for path in ("cmake/layers.txt", "shell/text/url.hpp", "src", "shell/runtime/gtk"):
                self.assertIn((root / path).resolve().as_posix(), named)

            stamp.unlink()
            plant(root, "shell/text/url.hpp", "shell/app.hpp")
            self.assertEqual(subprocess.run(command, capture_output=True, text=True).returncode, 1)
            self.assertFalse(stamp.exists())


if __name__ == "__main__":
    unittest.main()
