#!/usr/bin/env bash
# run.sh builds only the program and the files beside it before it starts
# the ruler; the tests and benchmarks are test.sh's business. Checked with a
# cmake that records what it is asked to do, in a copy of the scripts.
source "$(dirname "$0")/lib.sh"
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$E2E_DIR/repo
mkdir -p "$work/build" "$E2E_DIR/bin"
cp "$src/run.sh" "$work/"
cp -r "$src/scripts" "$work/"
printf '#!/bin/sh\necho "$*" >> "%s"\n' "$E2E_DIR/cmake.log" >"$E2E_DIR/bin/cmake"
printf '#!/bin/sh\necho started > "%s"\n' "$E2E_DIR/started" >"$work/build/scalimo"
chmod 755 "$E2E_DIR/bin/cmake" "$work/build/scalimo"

# A display is set, so run.sh starts the (stand-in) program directly.
PATH=$E2E_DIR/bin:$PATH DISPLAY=:0 bash "$work/run.sh" >"$E2E_DIR/run.log" 2>&1
check "run.sh ran the program" test -s "$E2E_DIR/started"
builds=$(grep -e '--build' "$E2E_DIR/cmake.log")
check "it built something ($builds)" test -n "$builds"
check "only the program target" bash -c "! grep -v -e '--target scalimo\$' <<<'$builds' | grep -q ."
e2e_finish
