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
# A machine with nothing installed: apt-get records what it is asked for.
printf '#!/bin/sh\nexit 1\n' >"$E2E_DIR/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >> "%s"\n' "$E2E_DIR/apt.log" >"$E2E_DIR/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$E2E_DIR/bin/sudo"
chmod 755 "$E2E_DIR/bin/dpkg-query" "$E2E_DIR/bin/apt-get" "$E2E_DIR/bin/sudo"
printf '#!/bin/sh\necho started > "%s"\n' "$E2E_DIR/started" >"$work/build/scalimo"
chmod 755 "$E2E_DIR/bin/cmake" "$work/build/scalimo"

# A display is set, so run.sh starts the (stand-in) program directly.
PATH=$E2E_DIR/bin:$PATH DISPLAY=:0 bash "$work/run.sh" >"$E2E_DIR/run.log" 2>&1
check "run.sh ran the program" test -s "$E2E_DIR/started"
builds=$(grep -e '--build' "$E2E_DIR/cmake.log")
check "it built something ($builds)" test -n "$builds"
check "only the program target" bash -c "! grep -v -e '--target scalimo\$' <<<'$builds' | grep -q ."
# It installs what building and running need, and none of the tests' tools.
install=$(grep ' install ' "$E2E_DIR/apt.log")
check "it installs the build's packages" bash -c "[[ '$install' == *qt6-base-dev* && '$install' == *cmake* ]]"
for p in sway clang lintian libbenchmark-dev xdotool gstreamer1.0-tools wireplumber trayer; do
  check "not the tests' $p" bash -c "! grep -qw -- '$p' <<<'$install'"
done
check "apt-get waits for another's lock" grep -q 'DPkg::Lock::Timeout=' "$E2E_DIR/apt.log"
e2e_finish
