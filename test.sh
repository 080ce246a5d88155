#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every
# test: unit, gui and e2e (build/), a one-minute soak of the sanitizer build
# (build-soak/), then the fuzzers for 60 s each
# (build-fuzz/, clang with sanitizers). Non-zero when the formatting check
# or either run fails.
set -u
cd "$(dirname "$0")"
source scripts/deps.sh
scalimo_install_missing || { echo "package installation failed" >&2; exit 1; }
scripts/check-format.sh
format_rc=$?
scalimo_build || { echo "build failed" >&2; exit 1; }
(cd build && ctest --output-on-failure)
rc=$?
# One minute of the soak test (tests/soak/soak.sh runs ten by default).
tests/soak/soak.sh 60 1
soak_rc=$?

scalimo_build_fuzzers || { echo "fuzzer build failed" >&2; exit 1; }
(cd build-fuzz && ctest --output-on-failure)
fuzz_rc=$?
[ $rc -ne 0 ] && exit $rc
[ $soak_rc -ne 0 ] && exit $soak_rc
[ $fuzz_rc -ne 0 ] && exit $fuzz_rc
exit $format_rc
