#!/usr/bin/env bash
# With every output switched off RandR reports no monitor at all: the X
# screen is then monitor 1, so the ruler shows at its usual place and the
# settings keep the screen's size.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
printf '[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
xrandr --output screen --off 2>/dev/null
check "RandR lists no monitor" bash -c "xrandr --listmonitors | grep -q '^Monitors: 0'"
e2e_run
check "the ruler is 1440 x 60 at 240,510 ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = "1440x60+240+510"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "monitor 1 is stored as the screen" \
  bash -c "grep -qx 'M1W=1920' '$E2E_DIR/app/scalimo.ini' && grep -qx 'M1H=1080' '$E2E_DIR/app/scalimo.ini'"
xrandr --output screen --auto 2>/dev/null
e2e_finish
