#!/usr/bin/env bash
# Fails when a C or C++ file of the tree differs from what clang-format makes
# of it under .clang-format, and names each such file.
#   scripts/check-format.sh           check
#   scripts/check-format.sh --fix     rewrite the files in place
# clang-format 14 (Debian's clang-format package): other releases lay out
# some constructs differently, so another one is refused.
set -euo pipefail
cd "$(dirname "$0")/.."

format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  echo "check-format.sh: clang-format 14 is needed (bash scripts/install-deps.sh installs it)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i --style=file -- "${files[@]}"
  exit 0
fi

# One run over every file; each difference is reported as
# "<file>:<line>:<column>: error: code should be clang-formatted".
report=$("$format" --style=file --dry-run --Werror -- "${files[@]}" 2>&1) && exit_status=0 || exit_status=$?
if [ "$exit_status" -ne 0 ]; then
  echo "check-format.sh: these files differ from .clang-format:" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u \
    | sed 's/^/  /' >&2 || echo "$report" >&2
  echo "See a file's changes with: clang-format --style=file <file> | diff <file> -" >&2
  echo "Apply them all with: bash scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files as .clang-format lays them out"
