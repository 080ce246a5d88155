#!/usr/bin/env bash
# The screen cast on a Wayland session: the program takes the private X
# server for XWayland and reads the screen through a stand-in for the
# ScreenCast portal in front of a real PipeWire, from the tests' own producer
# (left of x = 800 #336699, right of it a pattern; cursor metadata from a
# file). On X11 nothing of it runs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"

e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"
cast_start_session || exit 1
cast_start_portal || exit 1

# X11: no call to the portal, no PipeWire in the process; the information
# line of the desktop in the producer's colour, for the comparison below.
xsetroot -solid '#336699'
e2e_run
check "X11: no PipeWire library in the process" bash -c "! grep -q pipewire /proc/$E2E_PROG_PID/maps"
for p in "100 200" "300 250"; do
  # A warp (no raw motion) is seen within a second on X11.
  xdotool mousemove $p
  sleep 1.6
  screenshot "$E2E_DIR/ref.png"
  info_line_of "$E2E_DIR/ref.png" "$E2E_DIR/ref-${p/ /-}.rgb"
done
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 5
check "X11: the portal was never asked" test "$(grep -vc '"ready"' "$CAST_LOG")" -eq 0
check "X11: no [Wayland] section" bash -c "! grep -q Wayland '$INI'"

# Wayland: the desktop below is black now, the pointer on it (XWayland sees
# none there); the cast's cursor is what counts.
xsetroot -solid '#000000'
xdotool mousemove 1900 1000
echo "100 200" >"$CURSOR_FILE"
cast_run
check "the portal's cursor modes are read" cast_wait_call '"property" in e and e["property"] == "AvailableCursorModes"'
select=$(cast_wait_call 'e.get("call") == "SelectSources"')
check "monitors, several, cursor as metadata, kept until revoked, no token yet: $select" /usr/bin/python3 -c '
import json, sys
o = json.loads(sys.argv[1])["options"]
sys.exit(not (o["types"] == 1 and o["multiple"] is True and o["cursor_mode"] == 4 and o["persist_mode"] == 2 and "restore_token" not in o))' "$select"
check "the cast is started" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
check "PipeWire is loaded now" bash -c "for i in \$(seq 50); do grep -q libpipewire /proc/$E2E_PROG_PID/maps && exit 0; sleep 0.1; done; exit 1"

same_line() { # wanted.rgb: waits up to 5 s for the information line to equal it
  local i
  for i in $(seq 25); do
    screenshot "$E2E_DIR/now.png"
    info_line_of "$E2E_DIR/now.png" "$E2E_DIR/now.rgb"
    cmp -s "$E2E_DIR/now.rgb" "$1" && return 0
    sleep 0.2
  done
  return 1
}
check "the line shows the cast's cursor and the producer's colour (as X11 over #336699 at 100,200)" \
  same_line "$E2E_DIR/ref-100-200.rgb"
echo "300 250" >"$CURSOR_FILE"
check "moving the cast's cursor moves the line's position (300,250)" same_line "$E2E_DIR/ref-300-250.rgb"

# Stick to mouse follows the cast's cursor and holds still without one.
e2e_focus_ruler
xdotool key --window "$RULER" ctrl+s
echo "960 300" >"$CURSOR_FILE"
moved_to() { local i; for i in $(seq 30); do [ "$(geometry_of "$RULER")" = "$1" ] && return 0; sleep 0.1; done; return 1; }
check "the sticking ruler follows the cast's cursor ($(geometry_of "$RULER"))" moved_to 1440x60+240+320
echo "960 700" >"$CURSOR_FILE"
check "and again ($(geometry_of "$RULER"))" moved_to 1440x60+240+720
echo none >"$CURSOR_FILE"
sleep 1
check "no cursor: it holds still ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = 1440x60+240+720
e2e_focus_ruler
xdotool key --window "$RULER" ctrl+s
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 5
token=$(sed -n 's/^RestoreToken=//p' "$INI" | tr -d '\r')
check "the restore token is stored ($token)" test -n "$token"
check "in a [Wayland] section after the six others" bash -c \
  "grep '^\[' '$INI' | tr -d '\r' | tail -1 | grep -qx '\[Wayland\]' && [ \$(grep -c '^\[' '$INI') -eq 7 ]"

# The next start sends it; the magnifiers show the pattern's pixels.
sed -i 's/^PMTShow=0/PMTShow=1/' "$INI"
: >"$CAST_LOG"
cast_run
select=$(cast_wait_call 'e.get("call") == "SelectSources"')
check "the stored token is sent: $select" /usr/bin/python3 -c '
import json, sys
sys.exit(json.loads(sys.argv[1])["options"].get("restore_token") != sys.argv[2])' "$select" "$token"
# Magnifier 2 starts at 867,493 (185 x 95), its target at 857,483: in
# blocks of 5 from 872,498 the source pixels 849..865 x 475..491, where the
# pattern is red x & 255, green y & 255, blue 0x40.
cast_wait_call 'e.get("call") == "OpenPipeWireRemote"' >/dev/null
check "magnifier 2 shows the pattern's pixels" magnifier2_shows "#51DB40" "#61EB40" "#61DB40"

# Snapping reads the cast as well (the X server's own screen is black):
# from magnifier 2's target, 857,483, Ctrl+Shift+Left stops where the
# pattern's red has fallen by more than 24 (25 pixels on), again, and then
# at the first pixel of the plain part left of x = 800. The window follows,
# ten pixels right of its target.
ZOOM2=$(xdotool search --onlyvisible --name '^Scalimo Magnifier 2$' | head -1)
snap_left_to() { # the window's left wanted
  local attempt i g
  for attempt in 1 2 3; do
    for i in $(seq 50); do
      timeout 2 xdotool windowactivate --sync "$ZOOM2" >/dev/null 2>&1 || timeout 2 xdotool windowfocus --sync "$ZOOM2" >/dev/null 2>&1
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$ZOOM2" ] && break
      sleep 0.1
    done
    sleep 0.2
    xdotool key ctrl+shift+Left
    for i in $(seq 20); do
      g=$(geometry_of "$ZOOM2")
      [ "$g" = "185x95+$1+493" ] && return 0
      sleep 0.1
    done
  done
  return 1
}
check "Ctrl+Shift+Left snaps 25 pixels down the cast's red ramp" snap_left_to 842
check "and again, to 807" snap_left_to 817
check "then to the plain part's last column, 799" snap_left_to 809
kill -TERM "$E2E_APP_PID"
check "ends at once on SIGTERM" e2e_wait_exit 5
e2e_finish
