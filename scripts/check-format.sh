#!/usr/bin/env bash
# Fails, showing the diff, when a C++ file of the tree is not formatted with
# the checked-in .clang-format.
set -u
cd "$(dirname "$0")/.."
status=0
while IFS= read -r f; do
  if ! out=$(clang-format --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -); then
    echo "$out"
    status=1
  fi
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.c')
[ $status -eq 0 ] || echo "Not formatted: run clang-format -i on the files above." >&2
exit $status
