#!/usr/bin/env bash
# The custom settings dialog: Ctrl+C on the ruler opens it above the ruler, a
# resolution typed into it is stored by OK and written at exit. The monitors
# dialog: "Manual Configuration" first shows its warning, whose OK opens it.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"

wait_window() { # name pattern: the visible window's id, after up to 10 s
  local i w
  for i in $(seq 100); do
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
stacking_rank() { # line of window $1 in the stacking list, bottom first; empty if absent
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do echo $((id)); done | grep -nx "$1" | cut -d: -f1
}
above_ruler() { # id
  local d r
  d=$(stacking_rank "$1")
  r=$(stacking_rank "$RULER")
  [ -n "$d" ] && [ -n "$r" ] && [ "$d" -gt "$r" ]
}
client_origin() { # id: "x y" of the client area on the screen
  local geo=$(geometry_of "$1") x y
  x=${geo#*+}; x=${x%+*}; y=${geo##*+}
  echo "$x $y"
}

# --- Custom settings -------------------------------------------------------
e2e_run
dlg=""
for attempt in 1 2 3; do # a key that arrives before the focus settles is lost: ask again
  e2e_focus_ruler
  xdotool key --window "$RULER" ctrl+c
  dlg=$(wait_window '^Custom Settings$') && break
done
check "Ctrl+C opens the custom settings dialog" test -n "$dlg"
[ -n "$dlg" ] || { cat "$E2E_DIR/app.log" >&2; e2e_finish; }
for _ in $(seq 20); do above_ruler "$dlg" && break; sleep 0.1; done
check "the dialog lies above the ruler" above_ruler "$dlg"
check "its client area is 665 x 289 ($(geometry_of "$dlg"))" bash -c "[[ '$(geometry_of "$dlg")' == 665x289+* ]]"

read -r dx dy <<<"$(client_origin "$dlg")"
# The resolution field lies at 152,160 (73 x 21), OK at 296,248 (113 x 25).
xdotool mousemove $((dx + 188)) $((dy + 170)) click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 50 333
sleep 0.3
xdotool mousemove $((dx + 352)) $((dy + 260)) click 1
check "OK closes the dialog" window_gone "$dlg"
check "the ruler is still there" test -n "$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null)"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the typed resolution is in the settings file" grep -qx 'Resolution=333' "$INI"
check "the other custom values are kept" grep -qx 'Transparency=60' "$INI"

# --- Monitors configuration ------------------------------------------------
e2e_run
warning=""
for attempt in 1 2 3; do
  # Right-click the ruler, then the fifth item (Multiple Monitors), its
  # first shown item (Manual Configuration with one monitor).
  xdotool mousemove 700 540 click 3
  sleep 0.7
  xdotool key Down Down Down Down Down
  sleep 0.2
  xdotool key Right
  sleep 0.3
  xdotool key Return
  warning=$(wait_window '^ Scalimo$') && break
  xdotool key Escape Escape
done
check "Manual Configuration shows the warning" test -n "$warning"
check "no monitors dialog before the answer" test -z "$(xdotool search --onlyvisible --name '^ Manual Monitors Configuration$' 2>/dev/null)"
mon=""
for attempt in 1 2 3; do # answer OK; again if the key came before the focus
  xdotool windowactivate --sync "$warning" >/dev/null 2>&1
  sleep 0.2
  # To the focused window: the warning closes on the key press, and a key
  # sent to it by its id could not be released, repeating into the next window.
  xdotool key Return
  mon=$(wait_window '^ Manual Monitors Configuration$') && break
done
check "OK in the warning opens the monitors dialog" test -n "$mon"
check "the warning is gone" window_gone "$warning"
if [ -n "$mon" ]; then
  check "its client area is 297 x 377 ($(geometry_of "$mon"))" bash -c "[[ '$(geometry_of "$mon")' == 297x377+* ]]"
  for _ in $(seq 20); do above_ruler "$mon" && break; sleep 0.1; done
  check "the monitors dialog lies above the ruler" above_ruler "$mon"
fi
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM with the dialog open" e2e_wait_exit 5
check "nothing was applied" grep -qx 'ManualCfg=0' "$INI"
e2e_finish
