#!/usr/bin/env bash
# What the information line and the stick hear of instead of asking for: a
# motion of the pointer as a real mouse makes it (XTest, raw motion), a new
# colour under a pointer that keeps still (damage of the root window), and a
# pointer put elsewhere by another program (a warp: no raw motion, seen by
# the program's slow look at the pointer). Each check waits a few seconds at
# most for the change to show; how soon it shows is the benchmark's.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
xsetroot -solid '#123456'
e2e_install "$1"
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
xdotool mousemove 100 100
e2e_run
read -r x0 y0 < <(geometry_of "$RULER" | awk -F'[x+]' '{print $3, $4}')

line() { # the line's pixels now, into $1
  screenshot "$E2E_DIR/shot.png"
  convert "$E2E_DIR/shot.png" -crop 400x16+$((x0 + 16))+$((y0 + 35)) +repage rgb:"$1"
}
# Waits up to 4 s for the line to differ from the file $1.
line_changes_from() {
  local i
  for i in $(seq 20); do
    line "$E2E_DIR/now.rgb"
    cmp -s "$1" "$E2E_DIR/now.rgb" || return 0
    sleep 0.2
  done
  return 1
}
sleep 1.5 # the reports are asked for once the first frame is drawn; the timers settle
line "$E2E_DIR/a.rgb"
xdotool mousemove_relative -- 7 5
check "the line follows a motion of the pointer (XTest)" line_changes_from "$E2E_DIR/a.rgb"
sleep 1
line "$E2E_DIR/b.rgb"
xsetroot -solid '#65d321'
check "the line follows a new colour under a still pointer" line_changes_from "$E2E_DIR/b.rgb"
sleep 1
line "$E2E_DIR/c.rgb"
xdotool mousemove 300 200
check "the line follows a pointer put elsewhere (a warp)" line_changes_from "$E2E_DIR/c.rgb"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5

# Stick to mouse: the ruler follows XTest motion, and a warp.
printf '[Behavior]\nStickToMouse=1\n[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
xdotool mousemove 960 300
e2e_run
sleep 1.5
# Waits up to 4 s for the ruler's top to be $1 (the pointer's y + 50 - 30).
top_becomes() {
  local i
  for i in $(seq 40); do
    [ "$(geometry_of "$RULER" | awk -F'[x+]' '{print $4}')" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
check "sticks below the pointer ($(geometry_of "$RULER"))" top_becomes 320
xdotool mousemove_relative -- 0 40
check "follows a motion of the pointer (XTest) ($(geometry_of "$RULER"))" top_becomes 360
sleep 1
xdotool mousemove 960 500
check "follows a pointer put elsewhere (a warp) ($(geometry_of "$RULER"))" top_becomes 520
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
e2e_finish
