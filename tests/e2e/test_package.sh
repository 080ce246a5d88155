#!/usr/bin/env bash
# The Debian package made from the build under test (cpack -G DEB): what it
# declares, lintian without errors, then installed with apt-get into this
# machine. The installed program runs as an unprivileged user, keeps its
# settings in $XDG_CONFIG_HOME/scalimo and finds its languages and help pages
# in /usr/share/scalimo. Purging the package leaves nothing of it under /usr;
# the user's settings stay. Needs root; the package never stays installed.
source "$(dirname "$0")/lib.sh"
BUILD=$(cd "$(dirname "$1")" && pwd)
ID=example.scalimo.Scalimo

[ "$(id -u)" -eq 0 ] || { echo "needs root: installs and removes the package" >&2; exit 1; }
installed() { dpkg-query -W -f='${Status}' scalimo 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "a scalimo package is installed already; the test would replace and remove it" >&2
  exit 1
fi
# apt-get waits for another apt-get's lock (a desktop's unattended upgrades)
# rather than failing, also when it removes the package whatever happened.
APT=(apt-get -o DPkg::Lock::Timeout=600)
purge() { dpkg-query -W scalimo >/dev/null 2>&1 && apt-get -o DPkg::Lock::Timeout=600 remove --purge -y -qq scalimo >/dev/null 2>&1; }
package_cleanup() {
  purge
  e2e_cleanup
}
trap package_cleanup EXIT
# A test killed at its time limit runs no trap: a watcher outside its process
# group purges the package once this shell is gone. It runs in a subshell so
# that it is no job of this shell: the cleanup's wait would wait for it.
(setsid bash -c "while kill -0 $$ 2>/dev/null; do sleep 1; done; $(declare -f purge); purge" \
  </dev/null >/dev/null 2>&1 &)

(cd "$BUILD" && cpack -G DEB -B "$E2E_DIR/pkg") >"$E2E_DIR/cpack.log" 2>&1 || { cat "$E2E_DIR/cpack.log" >&2; exit 1; }
DEB=$(ls "$E2E_DIR"/pkg/scalimo_*.deb)
check "the package file is scalimo_3.28-1_amd64.deb" test "$(basename "$DEB")" = scalimo_3.28-1_amd64.deb
field() { dpkg-deb -f "$DEB" "$1"; }
check "section utils" test "$(field Section)" = utils
check "a maintainer" bash -c "[[ '$(field Maintainer)' == *'<'*'@'*'>' ]]"
check "dependencies read from the binary ($(field Depends))" \
  bash -c "[[ '$(field Depends)' == *libc6* && '$(field Depends)' == *libqt6widgets6* && '$(field Depends)' == *libxcb1* ]]"
check "Tahoma, a Chinese and a Japanese font recommended" \
  test "$(field Recommends)" = "fonts-wine, fonts-wqy-microhei, fonts-ipafont-gothic"
check "a description" bash -c "dpkg-deb -f '$DEB' Description | grep -q ruler"
# lintian takes a while: it looks at the file while the rest goes on.
lintian --fail-on error "$DEB" >"$E2E_DIR/lintian.log" 2>&1 &
LINTIAN=$!

check "apt-get installs it" "${APT[@]}" install -y -qq --no-install-recommends "$DEB"
dpkg -L scalimo >"$E2E_DIR/files.txt"
check "the program in /usr/bin" test -x /usr/bin/scalimo
check "stripped" bash -c "! readelf -S /usr/bin/scalimo | grep -q debug_info"
check "the languages in /usr/share/scalimo" test "$(ls /usr/share/scalimo/Languages/*.lng | wc -l)" -eq 11
check "the help pages in /usr/share/scalimo" test -s /usr/share/scalimo/help/index.htm
check "a valid desktop entry" desktop-file-validate /usr/share/applications/$ID.desktop
check "valid metainfo" appstreamcli validate --no-net /usr/share/metainfo/$ID.metainfo.xml
for tag in '<project_license>' '<developer_name>' '<url type="help">'; do
  check "the metainfo has $tag" grep -q "$tag" /usr/share/metainfo/$ID.metainfo.xml
done
check "the scalable icon" test -s /usr/share/icons/hicolor/scalable/apps/$ID.svg
for size in 16 22 24 32 48 64 128 256; do
  png=/usr/share/icons/hicolor/${size}x$size/apps/$ID.png
  check "the ${size}x$size icon" bash -c "[ \"\$(identify -format %wx%h '$png')\" = ${size}x$size ]"
done
check "copyright and changelog" test -s /usr/share/doc/scalimo/copyright -a -s /usr/share/doc/scalimo/changelog.Debian.gz
check "nothing outside /usr" bash -c "! grep -v -e '^/usr/' -e '^/\.$' -e '^/usr$' '$E2E_DIR/files.txt'"

# The installed program, as nobody, with a configuration folder of its own.
e2e_start_x 1920x1080
e2e_stub_xdg_open
CONFIG=$E2E_DIR/user-config
mkdir -p "$CONFIG"
chown nobody "$CONFIG"
INI=$CONFIG/scalimo/scalimo.ini
E2E_APP=/usr/bin/scalimo
E2E_RUNAS=(runuser -u nobody -- env HOME="$CONFIG" XDG_RUNTIME_DIR=/tmp DISPLAY="$DISPLAY" PATH="$PATH"
  XDG_CONFIG_HOME="$CONFIG" SCALIMO_SITE_URL="$SCALIMO_SITE_URL")
e2e_run
check "the ruler shows" test -n "$RULER"
kill -TERM "$E2E_PROG_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the settings file is in \$XDG_CONFIG_HOME/scalimo" test -s "$INI"
check "installed, the version check at start-up is off until the user turns it on" grep -qx "StartupCheck=0" "$INI"
# A language from /usr/share/scalimo/Languages is found and kept (one that is
# not found is written back as EN); F1 opens the installed help.
sed -i 's/^Language=.*/Language=PT-BR/; s/^StartupCheck=.*/StartupCheck=0/' "$INI"
e2e_run
check "F1 opens the installed help" \
  e2e_ruler_key_until F1 e2e_wait_opened "file:///usr/share/scalimo/help/index.htm"
kill -TERM "$E2E_PROG_PID"
check "ends on SIGTERM again" e2e_wait_exit 5
check "Portuguese (Brazil) was found and kept" grep -qx "Language=PT-BR" "$INI"

check "apt-get purges it" "${APT[@]}" remove --purge -y -qq scalimo
check "the package is gone" bash -c "! dpkg-query -W scalimo >/dev/null 2>&1"
left=""
while read -r path; do
  [ -d "$path" ] && [ ! -L "$path" ] && continue # folders shared with other packages
  [ -e "$path" ] || [ -L "$path" ] && left+="$path "
done <"$E2E_DIR/files.txt"
check "none of its files left under /usr ($left)" test -z "$left"
check "its own folders gone" test ! -e /usr/share/scalimo -a ! -e /usr/share/doc/scalimo
check "the user's settings stay" test -s "$INI"
check "lintian reports no error" wait $LINTIAN
cat "$E2E_DIR/lintian.log"
e2e_finish
