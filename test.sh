#!/usr/bin/env bash
# Everything the project checks, in this order:
#   1. installs the Debian packages that are missing (scripts/deps.sh; stops
#      when that fails);
#   2. checks the formatting (scripts/check-format.sh, which shows the diff);
#      a failure here does not stop the rest;
#   3. builds the program, the tests and the benchmarks in build/ (stops when
#      the build fails) and runs every ctest test there: unit, gui and e2e;
#   4. a one-minute soak of the sanitizer build (build-soak/, seed 1);
#   5. builds the fuzzers fuzz_ini and fuzz_languages with clang in
#      build-fuzz/ (stops when that fails) and runs each under ctest, 60 s by
#      default (SCALIMO_FUZZ_SECONDS).
# The exit status is that of the first of the ctest run, the soak and the
# fuzzers' run that failed, else that of the formatting check.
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
