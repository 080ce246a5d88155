#!/usr/bin/env bash
# The ruler's menu is kept from one opening to the next; on monitors of other
# sizes it must still show what a menu made for that opening shows. A tall
# monitor (1280 x 1080) and a short one (640 x 480) side by side: the menu
# opened on the tall one, then on the short one (Ctrl+2), then on the tall
# one again (Ctrl+1), shows there as it did the first time, and on the short
# one as a program started there shows it, every entry inside the monitor:
# Up from the top selects the last entry, Exit, and its selection shows.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
xrandr --setmonitor tall 1280/339x1080/286+0+0 screen >/dev/null
xrandr --setmonitor short 640/169x480/127+1280+0 none >/dev/null
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"

wait_until() { # wait_until SECONDS command...
  local n=$(($1 * 10)) i
  shift
  for i in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Right-clicks the middle of the ruler and waits for its menu; then the keys
# given, if any. Sets MENU_GEO ("WxH+X+Y") and MENU_PNG (its picture).
N=0
open_menu() {
  local w h x y i m
  read -r w h x y < <(geometry_of "$RULER" | tr 'x+' '  ')
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
  m=""
  for i in $(seq 30); do m=$(e2e_popup_menus | head -1); [ -n "$m" ] && break; sleep 0.1; done
  N=$((N + 1))
  MENU_GEO=none MENU_PNG=$E2E_DIR/menu$N.png
  [ -n "$m" ] || return 1
  [ $# -gt 0 ] && xdotool key --delay 80 "$@"
  sleep 0.6 # painted
  MENU_GEO=$(geometry_of "$m")
  import -window "$m" "$MENU_PNG"
}
close_menu() {
  xdotool key Escape
  wait_until 3 eval '[ -z "$(e2e_popup_menus)" ]'
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
inside_short() { # the menu lies inside the short monitor
  local w h x y
  read -r w h x y < <(tr 'x+' '  ' <<<"$MENU_GEO")
  [ -n "$y" ] && [ "$x" -ge 1280 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 480 ]
}
# Fusion's selection colour shows somewhere in the picture.
selection_shown() {
  [ "$(convert "$1" -fill black +opaque '#308cc6' -fill white -opaque '#308cc6' -format '%[fx:mean>0]' info:-)" = 1 ]
}
ruler_at() { [ "$(geometry_of "$RULER")" = "$1" ]; }
move_to() { # move_to KEY GEOMETRY: the monitor shortcut, until the ruler is there
  e2e_focus_ruler
  xdotool key "$1"
  wait_until 5 ruler_at "$2"
}

e2e_run
TALL_RULER=$(geometry_of "$RULER")
open_menu
tall_geo=$MENU_GEO tall_png=$MENU_PNG
close_menu
echo "  on the tall monitor: $tall_geo"
check "Ctrl+2 takes the ruler to the short monitor" move_to ctrl+2 480x60+1360+210
open_menu
short_geo=$MENU_GEO short_png=$MENU_PNG
close_menu
echo "  on the short monitor: $short_geo"
check "on the short monitor the menu lies inside it ($short_geo)" inside_short
open_menu Up
check "and Up selects Exit, shown inside the menu" selection_shown "$MENU_PNG"
close_menu
check "Ctrl+1 takes it back" move_to ctrl+1 "$TALL_RULER"
for n in 1 2 3; do
  open_menu
  close_menu
  check "back on the tall monitor, opening $n: as the first time ($MENU_GEO)" \
    eval '[ "$MENU_GEO" = "$tall_geo" ] && same_picture "$MENU_PNG" "$tall_png"'
done

# A program started on the short monitor: its first menu is made for it.
check "Ctrl+2 once more" move_to ctrl+2 480x60+1360+210
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the short monitor is stored" grep -qx 'ActiveMon=2' "$INI"
e2e_run
check "started again on the short monitor" test "$(geometry_of "$RULER")" = 480x60+1360+210
open_menu
close_menu
check "the kept menu showed there what a new one shows ($MENU_GEO)" \
  eval '[ "$MENU_GEO" = "$short_geo" ] && same_picture "$MENU_PNG" "$short_png"'
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 5
e2e_finish
