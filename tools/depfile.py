"""Writes a Make-style depfile, which Ninja and Make both read: the build
runs the step again when any input is newer than its output. Name folders
among the inputs to have a file added or removed noticed."""
import pathlib


def _escaped(path):
    return pathlib.Path(path).resolve().as_posix().replace("\\", "\\\\").replace(" ", "\\ ").replace("$", "$$")


def write_depfile(depfile, target, inputs):
    lines = [f"{_escaped(target)}:"] + [f"  {_escaped(path)}" for path in inputs]
    pathlib.Path(depfile).write_text(" \\\n".join(lines) + "\n", encoding="utf-8")
