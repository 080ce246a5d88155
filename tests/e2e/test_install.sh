#!/usr/bin/env bash
# cmake --install into a fresh prefix: the program, its data in share/scalimo,
# a desktop entry, an icon and AppStream metainfo under one id. The installed
# program runs from a read-only bin/, finds its languages and help pages in
# share/scalimo and keeps its settings in $XDG_CONFIG_HOME/scalimo.
source "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$1")
PREFIX=$E2E_DIR/prefix
check "cmake --install succeeds" cmake --install "$BUILD" --prefix "$PREFIX"
check "the program in bin/" test -x "$PREFIX/bin/scalimo"
check "the language files in share/scalimo/Languages" test -s "$PREFIX/share/scalimo/Languages/DE.lng"
check "the help pages in share/scalimo/help" test -s "$PREFIX/share/scalimo/help/2B_Behavior.htm"
check "no data left beside the program" test "$(ls -A "$PREFIX/bin")" = scalimo

desktop=$(ls "$PREFIX"/share/applications/*.desktop 2>/dev/null)
id=$(basename "$desktop" .desktop)
check "one desktop entry ($id)" test "$(wc -w <<<"$desktop")" -eq 1
check "named by a reverse-DNS id" bash -c "[[ '$id' =~ ^[a-z0-9]+(\.[A-Za-z0-9_-]+){2,}$ ]]"
check "a valid desktop entry" desktop-file-validate "$desktop"
check "the entry's icon is the id" grep -qx "Icon=$id" "$desktop"
check "the entry starts scalimo" grep -qx "Exec=scalimo" "$desktop"
check "the icon under the id" test -s "$PREFIX/share/icons/hicolor/scalable/apps/$id.svg"
metainfo=$PREFIX/share/metainfo/$id.metainfo.xml
check "the metainfo under the id" grep -q "<id>$id</id>" "$metainfo"
check "the metainfo launches the entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "valid metainfo" appstreamcli validate --no-net "$metainfo"

# The installed program as a user who may not write to bin/. Root may write
# anywhere, so the program runs as nobody then.
chmod 555 "$PREFIX/bin"
e2e_start_x 1920x1080
e2e_stub_xdg_open
CONFIG=$E2E_DIR/user-config
mkdir -p "$CONFIG"
E2E_APP=$PREFIX/bin/scalimo
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$CONFIG"
  E2E_RUNAS=(runuser -u nobody -- env HOME=/tmp XDG_RUNTIME_DIR=/tmp DISPLAY="$DISPLAY" PATH="$PATH"
    XDG_CONFIG_HOME="$CONFIG" SCALIMO_SITE_URL="$SCALIMO_SITE_URL")
else
  export XDG_CONFIG_HOME=$CONFIG
fi
INI=$CONFIG/scalimo/scalimo.ini

e2e_run
kill -TERM "$E2E_PROG_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the settings file is in \$XDG_CONFIG_HOME/scalimo" test -s "$INI"
check "nothing written beside the program" test "$(ls -A "$PREFIX/bin")" = scalimo
check "no error on the way" bash -c "! grep -q 'Unable to write' '$E2E_DIR/app.log'"

# The settings are read back from there, and the German language file from
# share/scalimo/Languages (a language that is not found is written back as EN).
sed -i 's/^Language=.*/Language=DE/; s/^StartupCheck=.*/StartupCheck=0/' "$INI"
e2e_run
check "F1 opens the installed help" \
  e2e_ruler_key_until F1 e2e_wait_opened "file://$PREFIX/share/scalimo/help/index.htm"
kill -TERM "$E2E_PROG_PID"
check "ends on SIGTERM again" e2e_wait_exit 5
check "German was found and kept" grep -qx "Language=DE" "$INI"
chmod 755 "$PREFIX/bin"
e2e_finish
