#!/usr/bin/env bash
# "Start at Login" writes the XDG autostart entry in $XDG_CONFIG_HOME, its
# Exec quoted by the desktop-entry rules, so that a launcher of the desktop
# starts the program from it; switching it off removes the entry; an entry
# that exists already is not changed. A folder name with % is started through
# env, which GLib's launchers take. An entry that cannot be written or
# removed brings the error box, and the item keeps showing what is there.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
APPDIR="$E2E_DIR/my \"tools\" it's \$HOME"
e2e_install "$1" "$APPDIR"
printf '[General]\nStartupCheck=0\n' >"$APPDIR/scalimo.ini"
ENTRY=$XDG_CONFIG_HOME/autostart/Scalimo.desktop
e2e_run

toggle() { e2e_focus_ruler && e2e_menu_keys Up Up Up Up Up Up Up Return; }
wait_until() { # wait_until command...: up to 5 s for it to succeed
  local i
  for i in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}

check "no entry at first" test ! -e "$ENTRY"
check "Start at Login chosen" toggle
check "the entry is written" wait_until test -s "$ENTRY"
# Quoted, then ", `, $ and \ escaped by a backslash, then every backslash
# doubled for the file: two backslashes before each of them.
expected='Exec="'$(sed 's/[\\"`$]/\\\\&/g' <<<"$APPDIR")'/scalimo"'
check "Exec quoted by the desktop-entry rules: $(grep ^Exec= "$ENTRY")" grep -qxF "$expected" "$ENTRY"
check "a valid desktop entry" desktop-file-validate "$ENTRY"

# A desktop launcher starts the program from the entry: a second process of
# the same executable appears.
programs() { # processes running the installed executable
  local p n=0
  for p in /proc/[0-9]*; do [ "$(readlink "$p/exe" 2>/dev/null)" = "$E2E_APP" ] && n=$((n + 1)); done
  echo "$n"
}
two_programs() { [ "$(programs)" -ge 2 ]; }
gio launch "$ENTRY" >"$E2E_DIR/gio.log" 2>&1
check "the entry starts the program" wait_until two_programs
for p in /proc/[0-9]*; do
  pid=${p#/proc/}
  [ "$pid" != "$E2E_APP_PID" ] && [ "$(readlink "$p/exe" 2>/dev/null)" = "$E2E_APP" ] && kill -KILL "$pid"
done

check "Start at Login switched off" toggle
check "the entry is removed" wait_until test ! -e "$ENTRY"

# Someone else's entry of the same name stays as it is.
printf '[Desktop Entry]\nType=Application\nName=Scalimo\nExec=/opt/other/scalimo\n' >"$ENTRY"
before=$(sha256sum "$ENTRY")
check "Start at Login chosen again" toggle
sleep 1
check "an existing entry is not changed" test "$(sha256sum "$ENTRY")" = "$before"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the choice is saved" grep -qx "AutoStart=1" "$APPDIR/scalimo.ini"

# A folder at the entry's place: the error box, and the item stays off.
rm -f "$ENTRY"
mkdir "$ENTRY"
sed -i 's/^AutoStart=1/AutoStart=0/' "$APPDIR/scalimo.ini"
e2e_run
check "Start at Login chosen with a folder at the entry's place" toggle
check "a message box appears" e2e_wait_dialog 5
check "it is the error box" test "$(e2e_dialog_icon_colour)" = red
check "answered" e2e_answer_dialog
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the item stayed off" grep -qx "AutoStart=0" "$APPDIR/scalimo.ini"
rmdir "$ENTRY"

# A folder whose name holds %: Exec=env "…%%…", and GLib starts it.
PCTDIR="$E2E_DIR/100% sure"
e2e_install "$1" "$PCTDIR"
printf '[General]\nStartupCheck=0\n' >"$PCTDIR/scalimo.ini"
e2e_run
check "Start at Login chosen in a folder with %" toggle
check "the entry is written" wait_until test -s "$ENTRY"
expected='Exec=env "'${PCTDIR//%/%%}'/scalimo"'
check "Exec through env: $(grep ^Exec= "$ENTRY")" grep -qxF "$expected" "$ENTRY"
check "a valid desktop entry" desktop-file-validate "$ENTRY"
gio launch "$ENTRY" >"$E2E_DIR/gio.log" 2>&1
check "the entry starts the program ($(cat "$E2E_DIR/gio.log"))" wait_until two_programs
for p in /proc/[0-9]*; do
  pid=${p#/proc/}
  [ "$pid" != "$E2E_APP_PID" ] && [ "$(readlink "$p/exe" 2>/dev/null)" = "$E2E_APP" ] && kill -KILL "$pid"
done
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5

# An entry that may not be removed (its folder is read-only; root may remove
# anything, so this part runs as nobody): the error box, the item stays on.
NBDIR=$E2E_DIR/nobody
e2e_install "$1" "$NBDIR/app"
printf '[General]\nStartupCheck=0\nAutoStart=1\n' >"$NBDIR/app/scalimo.ini"
mkdir -p "$NBDIR/config/autostart"
printf '[Desktop Entry]\nType=Application\nName=Scalimo\nExec=/opt/s/scalimo\n' >"$NBDIR/config/autostart/Scalimo.desktop"
chmod 755 "$NBDIR" "$NBDIR/config"
chmod 777 "$NBDIR/app"
chmod 666 "$NBDIR/app/scalimo.ini"
chmod 555 "$NBDIR/config/autostart"
if [ "$(id -u)" -eq 0 ]; then
  E2E_RUNAS=(runuser -u nobody -- env HOME=/tmp XDG_RUNTIME_DIR=/tmp DISPLAY="$DISPLAY" XDG_CONFIG_HOME="$NBDIR/config")
else
  E2E_RUNAS=(env XDG_CONFIG_HOME="$NBDIR/config")
fi
e2e_run
check "Start at Login switched off with an entry that may not be removed" toggle
check "a message box appears" e2e_wait_dialog 5
check "it is the error box" test "$(e2e_dialog_icon_colour)" = red
check "answered" e2e_answer_dialog
kill -TERM "$E2E_PROG_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the entry is still there" test -e "$NBDIR/config/autostart/Scalimo.desktop"
check "the item stayed on" grep -qx "AutoStart=1" "$NBDIR/app/scalimo.ini"
E2E_RUNAS=()
e2e_finish
