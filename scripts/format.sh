#!/usr/bin/env bash
# Formats the project's C++ sources with clang-format (.clang-format: Google
# style, 100 columns), or with --check lists the files that are not
# formatted and fails.
#
#   bash scripts/format.sh           # rewrite the files in place
#   bash scripts/format.sh --check   # change nothing; status 1 if any file would change
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$clang_format" ]; then
  echo "format.sh: clang-format not found (scripts/setup.sh installs clang-format-14)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  unformatted=0
  for f in "${files[@]}"; do
    if ! "$clang_format" --style=file "$f" | cmp -s - "$f"; then
      echo "not formatted: $f"
      unformatted=1
    fi
  done
  exit "$unformatted"
elif [ $# -eq 0 ]; then
  "$clang_format" --style=file -i "${files[@]}"
else
  echo "usage: format.sh [--check]" >&2
  exit 2
fi
