#!/usr/bin/env bash
# Minimise to the notification area with a real tray (trayer, which speaks the
# X system-tray protocol): Ctrl+T hides the ruler and an icon shows in the
# tray, a click on it brings the ruler back, and a program that ended in the
# tray starts there. Without a tray the ruler never hides.
source "$(dirname "$0")/lib.sh"
command -v trayer >/dev/null || { echo "trayer is missing (scripts/deps.sh installs it)" >&2; exit 1; }
e2e_start_x 1920x1080
e2e_install "$1"
# A bus without a StatusNotifierItem watcher: Qt would show the icon through
# that protocol instead (test_tray_sni.sh) when the desktop has one.
e2e_start_bus || exit 1
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"

wait_until() { # wait_until SECONDS command...
  local n=$(($1 * 10)) i
  shift
  for i in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
ruler_shown() { [ -n "$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null)" ]; }
ruler_hidden() { ! ruler_shown; }
# The program's icon in the tray: a mapped window of the program's own, small
# and inside trayer's panel. Prints its centre.
TRAY_PANEL=""
tray_icon_centre() {
  [ -n "$TRAY_PANEL" ] || return 1
  local px py pw ph w g
  read -r pw ph px py < <(geometry_of "$TRAY_PANEL" | tr 'x+' '  ')
  for w in $(xdotool search --class scalimo 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    read -r gw gh gx gy < <(geometry_of "$w" | tr 'x+' '  ')
    [ "$gw" -le 64 ] && [ "$gh" -le 64 ] && [ "$gx" -ge "$px" ] && [ "$gy" -ge "$py" ] &&
      [ $((gx + gw)) -le $((px + pw)) ] && [ $((gy + gh)) -le $((py + ph)) ] || continue
    echo $((gx + gw / 2)) $((gy + gh / 2))
    return 0
  done
  return 1
}
icon_shown() { tray_icon_centre >/dev/null; }
icon_gone() { ! icon_shown; }
start_tray() {
  trayer --edge top --align right --widthtype request --height 32 --SetDockType true >"$E2E_DIR/trayer.log" 2>&1 &
  TRAYER_PID=$!
  E2E_PIDS+=($!)
  wait_until 10 eval 'TRAY_PANEL=$(xdotool search --onlyvisible --class trayer 2>/dev/null | head -1); [ -n "$TRAY_PANEL" ]'
}

# No notification area: the command does nothing and the ruler stays.
e2e_run
e2e_focus_ruler
xdotool key ctrl+t
sleep 1
check "without a tray Ctrl+T leaves the ruler shown" ruler_shown

# A tray appears: the same program now minimises into it.
check "trayer runs" start_tray
sleep 1
e2e_focus_ruler
xdotool key ctrl+t
check "with a tray Ctrl+T hides the ruler" wait_until 5 ruler_hidden
check "and its icon shows in the tray" wait_until 5 icon_shown
read -r ix iy < <(tray_icon_centre)
# A right-click shows the tray's menu (Qt pops it up itself here): a popup
# tall enough for its two entries and the separator between them.
menu_shown() {
  local w
  for w in $(e2e_popup_menus); do
    read -r mw mh _ < <(geometry_of "$w" | tr 'x+' '  ')
    [ "$mh" -ge 40 ] && return 0
  done
  return 1
}
xdotool mousemove "${ix:-0}" "${iy:-0}" click 3
check "a right-click on the icon shows its menu" wait_until 5 menu_shown
xdotool key Escape
check "which Escape closes" wait_until 5 eval '[ -z "$(e2e_popup_menus)" ]'
xdotool mousemove "${ix:-0}" "${iy:-0}" click 1
check "a click on the icon brings the ruler back" wait_until 5 ruler_shown
check "and takes the icon away" wait_until 5 icon_gone

# Ended while in the tray: the next start is in the tray.
e2e_wait_ruler 5
e2e_focus_ruler
xdotool key ctrl+t
wait_until 5 icon_shown
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM in the tray" e2e_wait_exit 10
check "the settings keep it minimised" grep -qx 'Minimized=1' "$INI"
e2e_start
check "started again, the icon shows" wait_until 10 icon_shown
sleep 1
check "and the ruler stays hidden" ruler_hidden
read -r ix iy < <(tray_icon_centre)
xdotool mousemove "${ix:-0}" "${iy:-0}" click 1
check "the icon brings it back" wait_until 5 ruler_shown
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 10
check "restored, the settings no longer keep it minimised" grep -qx 'Minimized=0' "$INI"

# The tray goes away while the ruler waits in it: the ruler comes back, and
# minimises into the next tray that comes.
e2e_run
e2e_focus_ruler
xdotool key ctrl+t
check "minimised again" wait_until 5 icon_shown
kill "$TRAYER_PID"
wait "$TRAYER_PID" 2>/dev/null
TRAY_PANEL=""
check "the tray gone, the ruler shows again" wait_until 5 ruler_shown
before=$(geometry_of "$RULER")
moved() { [ "$(geometry_of "$RULER")" != "$before" ]; }
check "and takes keys again (a cursor key moves it)" e2e_ruler_key_until Right moved
check "a new tray comes" start_tray
sleep 1
e2e_focus_ruler
xdotool key ctrl+t
check "and takes the ruler" wait_until 5 icon_shown
read -r ix iy < <(tray_icon_centre)
xdotool mousemove "${ix:-0}" "${iy:-0}" click 1
check "which comes back from it" wait_until 5 ruler_shown
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 10

# A stored "minimised" on a desktop without a tray starts the ruler shown.
sed -i 's/^Minimized=0$/Minimized=1/' "$INI"
kill "$TRAYER_PID"
wait "$TRAYER_PID" 2>/dev/null
TRAY_PANEL=""
e2e_start
check "without a tray a minimised ruler starts shown" e2e_wait_ruler 10
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 10
e2e_finish
