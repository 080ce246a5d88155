#!/usr/bin/env bash
# On a display without a session bus the program starts no bus daemon of its
# own (libdbus would autolaunch one through dbus-launch, left running until
# the X server ends).
source "$(dirname "$0")/lib.sh"
command -v dbus-launch >/dev/null || { echo "dbus-launch (dbus-x11) is missing" >&2; exit 1; }
e2e_start_x 1920x1080
e2e_install "$1"
printf '[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
bus_daemons() { pgrep -f 'dbus-launch --autolaunch|dbus-daemon .*--session|dbus-daemon --fork' | sort; }
before=$(bus_daemons)
export XDG_RUNTIME_DIR=$E2E_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
(
  unset DBUS_SESSION_BUS_ADDRESS
  e2e_run
  # The menu and the later windows (tray icon, accessibility) look for a bus.
  e2e_menu_keys Escape
  sleep 2
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 5 || echo "the program did not end" >&2
)
sleep 0.5
after=$(bus_daemons)
new=$(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')
check "no bus daemon was started ($new)" test -z "${new// /}"
for p in $new; do kill "$p" 2>/dev/null; done
e2e_finish
