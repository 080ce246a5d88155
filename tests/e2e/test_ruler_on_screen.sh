#!/usr/bin/env bash
# The ruler on a 1920 x 1080 screen: size, place, window kind, stacking and
# the colours of its first paint; it ends on Alt+F4 and on SIGTERM.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
# Not a first start: the about box of a first start lies over the ruler.
printf '[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
e2e_run

check "geometry 1440x60 at 240,510" test "$(geometry_of "$RULER")" = "1440x60+240+510"
state=$(xprop -id "$RULER" _NET_WM_STATE)
check "no taskbar entry ($state)" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state"
check "not in the pager" grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state"
check "kept above other windows" grep -q _NET_WM_STATE_ABOVE <<<"$state"
# 204 / 255 of full opacity, as the window manager reads it.
check "window alpha 204" bash -c "xprop -id $RULER _NET_WM_WINDOW_OPACITY | grep -q '= 3435973836'"
# Motif hints: flags, functions, decorations; decorations 0 means no frame.
check "no window decoration" test "$(xprop -id "$RULER" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f3 | tr -d ' ')" = "0x0"

# Another window opened later, over the ruler's place, stays below it.
xmessage -geometry 600x200+300+450 "another window" &
E2E_PIDS+=($!)
sleep 1
topmost=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | awk '{print $NF}')
check "ruler on top of the stacking order ($topmost)" test "$((topmost))" -eq "$RULER"

screenshot "$E2E_DIR/shot.png"
# First colour scheme: shadow 808080 at the long edges, highlight darkened by
# 15 % (D8D8D8) along the middle; the raised frame makes the top row white
# and the bottom row black.
check "middle row D8D8D8" test "$(pixel_of "$E2E_DIR/shot.png" 960 540)" = "#D8D8D8"
check "middle row D8D8D8 (other half)" test "$(pixel_of "$E2E_DIR/shot.png" 960 539)" = "#D8D8D8"
check "top edge white" test "$(pixel_of "$E2E_DIR/shot.png" 700 510)" = "#FFFFFF"
check "bottom edge black" test "$(pixel_of "$E2E_DIR/shot.png" 700 569)" = "#000000"
check "left edge white" test "$(pixel_of "$E2E_DIR/shot.png" 240 540)" = "#FFFFFF"
check "right edge black" test "$(pixel_of "$E2E_DIR/shot.png" 1679 520)" = "#000000"
check "top-right corner untouched" test "$(pixel_of "$E2E_DIR/shot.png" 1679 510)" = "#808080"
check "nothing outside the ruler" test "$(pixel_of "$E2E_DIR/shot.png" 230 540)" = "#000000"

# Alt+F4 from the window manager closes the ruler and ends the program.
e2e_focus_ruler
xdotool key alt+F4
check "Alt+F4 ends the program" e2e_wait_exit 5
check "clean exit code" test "${E2E_APP_RC:-1}" -eq 0

# SIGTERM runs the same shutdown.
e2e_run
kill -TERM "$E2E_APP_PID"
check "SIGTERM ends the program" e2e_wait_exit 5
check "clean exit code after SIGTERM" test "${E2E_APP_RC:-1}" -eq 0
e2e_finish
