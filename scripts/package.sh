#!/usr/bin/env bash
# Builds the Debian package build/scalimo_<version>-1_<arch>.deb from a build
# of its own (build-package/: Release, Debian's hardening flags, no tests)
# and checks it: lintian (no errors), desktop-file-validate and
# appstreamcli validate --no-net on the files it installs.
#
#   scripts/package.sh            build, package and check
#   SCALIMO_PACKAGE_DIR=DIR       build folder (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
scalimo_install_missing

dir=${SCALIMO_PACKAGE_DIR:-build-package}
# dpkg-buildflags: the flags Debian builds its packages with (fortified
# functions, stack protector, read-only relocations, immediate binding).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSCALIMO_BUILD_TESTS=OFF -DSCALIMO_BUILD_BENCH=OFF -DSCALIMO_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$dir"/scalimo_*.deb | head -1)
mkdir -p build
cp "$deb" build/
deb=build/$(basename "$deb")
echo "$deb"

# Checks. lintian's warnings are listed in README.md with their reasons.
lintian --fail-on error "$deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop-file-validate "$tmp"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$tmp"/usr/share/metainfo/*.metainfo.xml
echo "package checked: $deb"
