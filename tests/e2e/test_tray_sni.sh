#!/usr/bin/env bash
# Minimise to a notification area of the StatusNotifierItem kind: the tests'
# own host (sni_host.py) on a session bus of the test's own. Qt then shows
# the icon as an item on the bus and exports its menu over
# com.canonical.dbusmenu; the host reads the layout straight away, as panels
# do, without announcing that it is about to show it. The menu holds its
# entries in the language in use at every reading, Activate (a left click)
# brings the ruler back, and the menu's entries run their commands.
source "$(dirname "$0")/lib.sh"
command -v dbus-daemon >/dev/null || { echo "dbus-daemon is missing" >&2; exit 1; }
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null ||
  { echo "python3-gi is missing (scripts/deps.sh installs it)" >&2; exit 1; }
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"
e2e_start_bus || exit 1
SNI=(/usr/bin/python3 "$(dirname "$0")/sni_host.py")

wait_until() { # wait_until SECONDS command...
  local n=$(($1 * 10)) i
  shift
  for i in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
ruler_shown() { [ -n "$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null)" ]; }
ruler_hidden() { ! ruler_shown; }
item_shown() { [ -n "$("${SNI[@]}" items 2>/dev/null)" ]; }
item_gone() { ! item_shown; }
# The menu as the host reads it, one entry a line; "|" between the lines.
menu_read() { "${SNI[@]}" labels 2>&1 | paste -sd'|'; }
menu_is() { # menu_is EXPECTED
  MENU_SEEN=$(menu_read)
  [ "$MENU_SEEN" = "$1" ]
}
minimise() {
  e2e_focus_ruler
  xdotool key ctrl+t
  wait_until 5 ruler_hidden && wait_until 5 item_shown
}

"${SNI[@]}" serve "$E2E_DIR/sni.log" >"$E2E_DIR/sni.err" 2>&1 &
E2E_PIDS+=($!)
check "the host owns the watcher's name" wait_until 10 grep -qs '"watcher": true' "$E2E_DIR/sni.log"

e2e_run
check "Ctrl+T hides the ruler and an item registers" minimise
check "the menu read at once holds its entries" menu_is "Show Scalimo|-|Exit"
echo "  read: $MENU_SEEN"
"${SNI[@]}" activate
check "Activate brings the ruler back" wait_until 5 ruler_shown
check "and takes the item away" wait_until 5 item_gone

# German, chosen in the ruler's menu: up from Exit to Language (Exit, About,
# Support, Browse, Help, Save Settings, Start at Login, Language), then the
# first language below English.
e2e_wait_ruler 5
e2e_focus_ruler
e2e_menu_keys Up Up Up Up Up Up Up Up Right
sleep 0.3
xdotool key --delay 60 Down Return
check "minimised again" minimise
check "the menu shows the German captions" menu_is "Scalimo anzeigen|-|Beenden"
echo "  read: $MENU_SEEN"
"${SNI[@]}" click "Scalimo anzeigen"
check "its first entry brings the ruler back" wait_until 5 ruler_shown

# Ended in the tray: the next start is there, its menu already in German.
check "minimised once more" minimise
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM in the tray" e2e_wait_exit 10
check "the settings keep it minimised" grep -qx 'Minimized=1' "$INI"
check "and German" grep -qx 'Language=DE' "$INI"
e2e_start
check "started again, the item registers" wait_until 10 item_shown
check "its menu, read at once, is in German" menu_is "Scalimo anzeigen|-|Beenden"
echo "  read: $MENU_SEEN"
check "the ruler stays hidden" ruler_hidden
"${SNI[@]}" click "Beenden"
check "the menu's Exit ends the program" e2e_wait_exit 10
e2e_finish
