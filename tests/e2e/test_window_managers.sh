#!/usr/bin/env bash
# The window rules on every window manager the program is tried on, and
# without one: the about box of a first start lies above the ruler (in the
# stacking and on the screen); a message box and both dialogs lie above the
# ruler and the precise tool while they are open; the popup menu above
# everything; the ruler and the tool above another program's window, also
# while that program is active, without asking for attention; the
# crosshairs above the magnifiers; no taskbar entry, no frame, the ruler
# where the program puts it; after a click on the ruler the keys move it, and
# so does a drag. With E2E_WMS_ONLY="xfwm4 i3" only those rows run.
source "$(dirname "$0")/lib.sh"

rows=(${E2E_WMS_ONLY:-${E2E_WMS[@]} nowm})

find_window() { # title pattern: the shown window's id, after up to $2 s (default 5)
  local i w
  for i in $(seq $((${2:-5} * 10))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
window_gone() { # id: true once it is no longer shown, after up to 5 s
  local i
  for i in $(seq 50); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.1
  done
  return 1
}
stacking_rank() { # line of window $1 in _NET_CLIENT_LIST_STACKING, bottom first; empty if absent
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*'); do echo $((id)); done |
    grep -nx "$(($1))" | cut -d: -f1
}
# Window $1 lies above every window after it: in the X server's tree (what
# the screen shows) and, under a window manager, in its stacking list.
above_all() {
  local a=$1 b ra rb
  shift
  for b in "$@"; do
    e2e_above "$a" "$b" || return 1
    [ "$wm" = nowm ] && continue
    ra=$(stacking_rank "$a") rb=$(stacking_rank "$b")
    [ -n "$ra" ] && [ -n "$rb" ] && [ "$ra" -gt "$rb" ] || return 1
  done
}
# Like above_all, given up to 3 s to come true (the window manager restacks
# after the map).
comes_above_all() {
  local i
  for i in $(seq 30); do above_all "$@" && return 0; sleep 0.1; done
  return 1
}
# An override-redirect window (the popup menu) above every window after it,
# in the tree alone: the window manager does not list it.
tree_above_all() {
  local a=$1 b
  shift
  for b in "$@"; do e2e_above "$a" "$b" || return 1; done
}
wait_geometry() { # id geometry: true once the window has it, after up to 3 s
  local i
  for i in $(seq 30); do [ "$(geometry_of "$1")" = "$2" ] && return 0; sleep 0.1; done
  echo "(at $(geometry_of "$1"), expected $2)" >&2
  return 1
}
no_attention() { # ids: none has _NET_WM_STATE_DEMANDS_ATTENTION
  local w
  for w in "$@"; do xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && return 1; done
  return 0
}
skips_taskbar() { # id
  xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR
}
unframed() { # id: the window manager's top-level window around it is the client's size
  local top
  top=$(e2e_toplevel_of "$1") || return 1
  [ "$(geometry_of "$top" | cut -d+ -f1)" = "$(geometry_of "$1" | cut -d+ -f1)" ]
}
# The darkest grey (0 to 255) in the column x = $2 from y = $3 to $4 of
# screenshot $1.
darkest_in_column() { # file x y0 y1
  convert "$1" -crop "1x$(($4 - $3 + 1))+$2+$3" +repage -colorspace Gray -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 { if (min == "" || $3 < min) min = $3 } END { print min + 0 }'
}
magnifiers_on_top() { above_all "$zoom1" "$RULER" "$other" && above_all "$zoom2" "$RULER" "$other"; }
crosshairs_on_top() { above_all "$cross1" "$zoom1" "$zoom2" && above_all "$cross2" "$zoom1" "$zoom2"; }
popup_menu() { # waits up to 3 s for the program's popup menu; sets POPUP
  local i
  for i in $(seq 30); do POPUP=$(e2e_popup_menus | head -1); [ -n "$POPUP" ] && return 0; sleep 0.1; done
  return 1
}
settings() { printf '[Display]\nPMTShow=1\n[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app-$wm/scalimo.ini"; }

for wm in "${rows[@]}"; do
  echo "--- $wm"
  e2e_start_x 1920x1080 "$wm"
  xsetroot -solid '#204080'
  e2e_install "$1" "$E2E_DIR/app-$wm"

  # First start: the ruler 1440 x 60 centred on the screen, the about box
  # over its middle.
  e2e_run
  check "$wm: the about box shows on the first start" e2e_wait_about 10
  check "$wm: the ruler is centred ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = 1440x60+240+510
  check "$wm: the ruler has no frame" unframed "$RULER"
  check "$wm: the about box lies above the ruler" comes_above_all "$ABOUT" "$RULER"
  sleep 1.5 # the later windows and the information line's ticks
  check "$wm: and stays there" above_all "$ABOUT" "$RULER"
  geo=$(geometry_of "$ABOUT")
  ax=${geo#*+}; ax=${ax%+*}
  screenshot "$E2E_DIR/about-$wm.png"
  # Across the ruler's band inside the box: the box's light gradient, not
  # the ruler's dark edges.
  dark=$(darkest_in_column "$E2E_DIR/about-$wm.png" $((ax + 10)) 505 575)
  check "$wm: on the screen the box covers the ruler (darkest grey $dark)" test "$dark" -ge 150
  check "$wm: the ruler has no taskbar entry" skips_taskbar "$RULER"
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 5

  # The precise tool shown, and a normal window of another program over the
  # ruler's left end.
  settings
  e2e_run
  zoom1=$(find_window '^Scalimo Magnifier 1$') zoom2=$(find_window '^Scalimo Magnifier 2$')
  cross1=$(find_window '^Scalimo Crosshair 1$') cross2=$(find_window '^Scalimo Crosshair 2$')
  check "$wm: the precise tool shows" test -n "$zoom1" -a -n "$zoom2" -a -n "$cross1" -a -n "$cross2"
  tool=("$zoom1" "$zoom2" "$cross1" "$cross2")
  LC_ALL=C xmessage -geometry 400x200+100+400 -title other 'another program' &
  E2E_PIDS+=($!)
  other=$(find_window '^other$')
  sleep 0.5
  check "$wm: the ruler lies above a normal window" comes_above_all "$RULER" "$other"
  check "$wm: the magnifiers above the ruler" magnifiers_on_top
  # i3 stacks floating windows in the order they were mapped (a crosshair just
  # before its magnifier) and raises the one focused; it takes no request to
  # restack, so there the crosshairs stay under the magnifiers they overlap.
  [ "$wm" = i3 ] || check "$wm: the crosshairs above the magnifiers" crosshairs_on_top
  check "$wm: the magnifier has no taskbar entry" skips_taskbar "$zoom2"

  # A click on the ruler gives it the keys: Right moves it one pixel.
  xdotool mousemove 400 540 click 1
  for i in $(seq 30); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$RULER" ] && break; sleep 0.1; done
  [ "$wm" = nowm ] || check "$wm: a click on the ruler makes it the active window" \
    test "$(xdotool getactivewindow 2>/dev/null)" = "$RULER"
  xdotool key Right
  check "$wm: then Right moves it one pixel" wait_geometry "$RULER" 1440x60+241+510
  # A drag by (-100, 200) moves it by as much; not so soon after the click
  # that the press would make a double-click.
  sleep 1
  xdotool mousemove 400 540 sleep 0.2 mousedown 1 sleep 0.1 mousemove 350 640 sleep 0.1 \
    mousemove 300 740 sleep 0.2 mouseup 1
  check "$wm: a drag moves it by as much" wait_geometry "$RULER" 1440x60+141+710
  xdotool key Left # back at 140,710, away from the tool
  wait_geometry "$RULER" 1440x60+140+710

  # The other program made active: the ruler and the tool stay above it,
  # and none of them asks for attention (a manager that refuses to raise
  # the windows of a program in the background marks them instead).
  xdotool mousemove 150 450 click 1
  sleep 1
  check "$wm: with the other program active the ruler stays above it" above_all "$RULER" "$other"
  check "$wm: and no window asks for attention" no_attention "$RULER" "${tool[@]}"

  # The warning before the monitors dialog, a message box: the menu's fifth
  # item (Multiple Monitors), its first item.
  warning=""
  for attempt in 1 2 3; do
    xdotool mousemove 300 740 click 3
    sleep 0.7
    xdotool key Down Down Down Down Down
    sleep 0.2
    xdotool key Right
    sleep 0.3
    xdotool key Return
    warning=$(find_window '^ Scalimo$') && break
    xdotool key Escape Escape
  done
  check "$wm: the menu opens the warning" test -n "$warning"
  if [ -n "$warning" ]; then
    check "$wm: the warning lies above the ruler and the tool" comes_above_all "$warning" "$RULER" "${tool[@]}" "$other"
    sleep 1.5 # the guide lines' blinks, which put the tool back on top
    check "$wm: and stays there" above_all "$warning" "$RULER" "${tool[@]}"
    mon=""
    for attempt in 1 2 3; do # OK, to the focused window; again if the key came before the focus
      timeout 2 xdotool windowactivate --sync "$warning" >/dev/null 2>&1
      sleep 0.2
      xdotool key Return
      mon=$(find_window '^ Manual Monitors Configuration$') && break
    done
    check "$wm: its OK opens the monitors dialog" test -n "$mon"
    if [ -n "$mon" ]; then
      check "$wm: the monitors dialog lies above the ruler and the tool" comes_above_all "$mon" "$RULER" "${tool[@]}"
      sleep 1.5
      check "$wm: and stays there" above_all "$mon" "$RULER" "${tool[@]}"
      timeout 2 xdotool windowactivate --sync "$mon" >/dev/null 2>&1
      sleep 0.2
      xdotool key Escape
      check "$wm: Escape closes it" window_gone "$mon"
    fi
  fi

  # Ctrl+C on the ruler: the custom settings dialog, which leaves the ruler
  # usable; the ruler's menu opened then lies above it too.
  custom=""
  for attempt in 1 2 3; do
    xdotool mousemove 300 740 click 1
    sleep 0.3
    xdotool key ctrl+c
    custom=$(find_window '^Custom Settings$') && break
  done
  check "$wm: Ctrl+C opens the custom settings dialog" test -n "$custom"
  if [ -n "$custom" ]; then
    check "$wm: the dialog lies above the ruler and the tool" comes_above_all "$custom" "$RULER" "${tool[@]}" "$other"
    sleep 1.5
    check "$wm: and stays there" above_all "$custom" "$RULER" "${tool[@]}"
    xdotool mousemove 300 740 click 3
    if check "$wm: the popup menu opens" popup_menu; then
      sleep 1
      check "$wm: the menu lies above everything" tree_above_all "$POPUP" "$custom" "$RULER" "${tool[@]}" "$other"
    fi
    xdotool key Escape
    sleep 0.5
    check "$wm: the dialog is still above the ruler and the tool after clicks on the ruler" \
      above_all "$custom" "$RULER" "${tool[@]}"
  fi

  kill -TERM "$E2E_APP_PID"
  check "$wm: ends on SIGTERM" e2e_wait_exit 5
  e2e_kill_x
done
e2e_finish
