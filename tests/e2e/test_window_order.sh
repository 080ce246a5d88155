#!/usr/bin/env bash
# Windows the user must read lie above the ruler and the precise tool, with
# and without a window manager: the about box of a first start, which covers
# the ruler's middle; the popup menu lies above the ruler; window titles are
# the captions alone; the about box is centred by its frame and its
# background is as large as the framed window.
source "$(dirname "$0")/lib.sh"

wait_popup() {
  local i
  for i in $(seq 30); do POPUP=$(e2e_popup_menus | head -1); [ -n "$POPUP" ] && return 0; sleep 0.1; done
  return 1
}
frame_extents() { # left right top bottom, 0 0 0 0 without a frame
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*$' | tr -d ,)
  echo "${e:-0 0 0 0}"
}

for wm in openbox nowm; do
  e2e_start_x 1920x1080 "$wm"
  e2e_install "$1" "$E2E_DIR/app-$wm"
  e2e_run
  check "$wm: the about box shows on the first start" e2e_wait_about
  check "$wm: its title is the caption alone" \
    bash -c "[ \"\$(xprop -id $ABOUT _NET_WM_NAME | cut -d= -f2-)\" = ' \" About...\"' ]"
  check "$wm: the about box lies above the ruler" e2e_above "$ABOUT" "$RULER"
  sleep 1.5 # the information line's ticks and the later windows
  check "$wm: and stays there" e2e_above "$ABOUT" "$RULER"
  geo=$(geometry_of "$ABOUT")
  read -r fl fr ft fb <<<"$(frame_extents "$ABOUT")"
  ax=${geo#*+}; ax=${ax%+*}; ay=${geo##*+}
  fw=$((572 + fl + fr)); fh=$((362 + ft + fb))
  fx=$((ax - fl)); fy=$((ay - ft))
  check "$wm: the box is centred by its frame ($fw x $fh at $fx,$fy)" \
    test $((fx - (1920 - fw) / 2)) -ge -1 -a $((fx - (1920 - fw) / 2)) -le 1 \
    -a $((fy - (1080 - fh) / 2)) -ge -1 -a $((fy - (1080 - fh) / 2)) -le 1
  if [ "$fb" -gt 0 ]; then
    screenshot "$E2E_DIR/about-$wm.png"
    # The gradient spans the framed window: the last client row is lighter
    # than the grey of the bitmap's edge, which lies under the frame.
    bottom=$(pixel_of "$E2E_DIR/about-$wm.png" $((ax + 10)) $((ay + 361)))
    check "$wm: the bottom row is not the edge's grey ($bottom)" test "$bottom" != "#C0C0C0"
  fi

  # The ruler's menu, opened left of the box, lies above the ruler.
  xdotool mousemove 300 540 click 3
  check "$wm: the popup menu opens" wait_popup
  sleep 1.5
  check "$wm: the popup menu lies above the ruler" e2e_above "$POPUP" "$RULER"
  xdotool key Escape
  sleep 0.3

  kill -TERM "$E2E_APP_PID"
  check "$wm: ends on SIGTERM" e2e_wait_exit 5
  e2e_kill_x
done
e2e_finish
