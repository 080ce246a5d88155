#!/usr/bin/env bash
# Runs every test function of a QTest binary twice in one process, the whole
# list and then the whole list again: what one run of a function leaves in
# the process must not change what a later run sees.
set -eu
bin=$1
mapfile -t functions < <("$bin" -functions | sed -n 's/()$//p')
if [ ${#functions[@]} -eq 0 ]; then
  echo "$bin lists no test functions" >&2
  exit 1
fi
exec "$bin" "${functions[@]}" "${functions[@]}"
