#!/usr/bin/env bash
# Two monitors side by side with their own scales (QT_SCREEN_SCALE_FACTORS
# by name): the ruler takes the scale of the monitor it is on and changes it
# with the monitor (Ctrl+2, Ctrl+1); the custom settings dialog opened on
# the second monitor is twice its 1x size.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
xrandr --setmonitor left 960/254x1080/286+0+0 screen >/dev/null
xrandr --setmonitor right 960/254x1080/286+960+0 none >/dev/null
e2e_install "$1"
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
export QT_SCREEN_SCALE_FACTORS="left=1;right=2"
e2e_run

# Three quarters of 960 is 720, centred on its monitor.
check "on the left monitor at 1x ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = "720x60+120+510"
wait_for() { # wait_for GEOMETRY
  local i
  for i in $(seq 50); do [ "$(geometry_of "$RULER")" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
e2e_focus_ruler
xdotool key ctrl+2
wait_for 720x120+1080+480
check "on the right monitor at 2x ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = "720x120+1080+480"
screenshot "$E2E_DIR/right.png"
# The frame's light top rows and dark bottom rows grow with it: 5 x 2.
check "frame's top row light" test "$(pixel_of "$E2E_DIR/right.png" 1200 480)" = "#FFFFFF"
check "frame's bottom row dark" test "$(pixel_of "$E2E_DIR/right.png" 1200 599)" = "#000000"

e2e_focus_ruler
xdotool key ctrl+c
dlg=""
for i in $(seq 50); do
  dlg=$(xdotool search --onlyvisible --name '^Custom Settings$' 2>/dev/null | head -1)
  [ -n "$dlg" ] && break
  sleep 0.1
done
sleep 0.5
check "dialog shown" test -n "$dlg"
[ -n "$dlg" ] && check "dialog at 2x on the right monitor ($(geometry_of "$dlg"))" \
  bash -c "[[ '$(geometry_of "$dlg")' == 1330x578+* ]]"
xdotool key Escape
sleep 0.5
e2e_focus_ruler
xdotool key ctrl+1
wait_for 720x60+120+510
check "back on the left monitor at 1x ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = "720x60+120+510"
e2e_finish
