#!/usr/bin/env bash
# A double-click on the ruler runs the chosen action, by default the axis
# lock ("Vertical Moves Only"), and counts as no click: the ruler stays put.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"
e2e_run

before=$(geometry_of "$RULER")
xdotool mousemove 700 540 click --repeat 2 --delay 80 1
sleep 1
check "a double-click leaves the ruler where it was" test "$(geometry_of "$RULER")" = "$before"
kill -TERM "$E2E_APP_PID"
check "SIGTERM ends the program" e2e_wait_exit 5
check "the axis lock is on in the settings file" grep -qx "AxisLocked=1" "$INI"
check "the default action is kept" grep -qx "DoubleClick=LockAxis" "$INI"

# A second start and double-click switch it off again.
e2e_run
xdotool mousemove 700 540 click --repeat 2 --delay 80 1
sleep 1
kill -TERM "$E2E_APP_PID"
check "SIGTERM ends the program again" e2e_wait_exit 5
check "the axis lock is off again" grep -qx "AxisLocked=0" "$INI"
e2e_finish
