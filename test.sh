#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, gui, e2e, fuzz).
# The exit code is ctest's.
set -u
cd "$(dirname "$0")"
source scripts/deps.sh
scalimo_install_missing || { echo "package installation failed" >&2; exit 1; }
scalimo_build || { echo "build failed" >&2; exit 1; }
cd build && ctest --output-on-failure
