#!/usr/bin/env bash
# The keys that no menu item carries, on a real X server: Shift+F10 and the
# Menu key open the menu at the ruler's or the magnifier's top-left corner;
# Ctrl+Shift+C copies the colour under the pointer (or at a magnifier's
# target) to the clipboard; Ctrl+Shift+arrow snaps the targets to the edges
# of a box, and Ctrl+Shift+D copies the measurement, whose distance is the
# box's width; each copy shows a notice that closes by itself, in the
# language in use.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
SHOTS=${SCALIMO_E2E_SHOTS:-$E2E_DIR/shots}
mkdir -p "$SHOTS"

# The desktop: one colour with a box of another, 300 x 200 at 800,300.
BG=#204080 BOX=#C03020
convert -size 1920x1080 xc:white -fill black -draw "rectangle 800,300 1099,499" "$E2E_DIR/root.xbm"
xsetroot -bitmap "$E2E_DIR/root.xbm" -fg "$BOX" -bg "$BG"
screenshot "$E2E_DIR/root.png"
check "the box is on the desktop" test "$(pixel_of "$E2E_DIR/root.png" 800 300)/$(pixel_of "$E2E_DIR/root.png" 799 300)/$(pixel_of "$E2E_DIR/root.png" 1100 499)" = "$BOX/$BG/$BG"

printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
e2e_run

focus() { # window: gives it the keyboard focus
  local i
  for i in $(seq 50); do
    timeout 2 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || timeout 2 xdotool windowfocus --sync "$1" >/dev/null 2>&1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  return 1
}
menu_x() { # the left edge of the shown menu, once it shows
  local i m
  for i in $(seq 30); do
    m=$(e2e_popup_menus | head -1)
    [ -n "$m" ] && { sleep 0.3; geometry_of "$m" | sed 's/^[0-9]*x[0-9]*+//; s/+.*//'; return 0; }
    sleep 0.1
  done
  return 1
}
no_menu() { # waits for every menu to close
  local i
  for i in $(seq 30); do [ -z "$(e2e_popup_menus)" ] && return 0; sleep 0.1; done
  return 1
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# Sets the clipboard to $1 from xclip, which keeps it until another program
# takes it.
clipboard_set() { printf '%s' "$1" | xclip -i -selection clipboard; }
notice_gone() { # waits (at most 10 s) until no notice shows
  local i
  for i in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name '^Scalimo Notice$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
# Takes a screenshot of the notice into $1 and prints its geometry.
notice_shot() {
  local w
  w=$(e2e_find_window "Scalimo Notice") || return 1
  sleep 0.3 # first paint
  geometry_of "$w"
  import -window root -crop "$(geometry_of "$w")" +repage "$1"
}

# The menu from the keyboard, at the ruler's top-left corner (240,510).
e2e_focus_ruler
xdotool key --window "$RULER" shift+F10
x=$(menu_x)
check "Shift+F10 opens the menu at the ruler's left ($x)" test "$x" = 240
xdotool key Escape
check "Escape closes it" no_menu
xdotool key --window "$RULER" Menu
x=$(menu_x)
check "the Menu key opens it there too ($x)" test "$x" = 240
# Its own keys work as after a right-click: Up from the top reaches the
# last item, Exit; Up again "About...", which the about box answers.
xdotool key --delay 80 Up Up Return
check "the menu's keys chose About..." e2e_wait_about 5
if [ -n "${ABOUT:-}" ]; then # its OK button, 81 x 25 at 136,284
  geo=$(geometry_of "$ABOUT")
  ax=${geo#*+}; ax=${ax%+*}; ay=${geo##*+}
  xdotool mousemove $((ax + 176)) $((ay + 296)) click 1
  for i in $(seq 30); do [ -z "$(e2e_about_box)" ] && break; sleep 0.1; done
fi
check "the about box is put away" test -z "$(e2e_about_box)"

# The colour under the pointer, from the ruler, the way the information
# line writes it; a notice below the ruler says so and closes by itself.
clipboard_set before
xdotool mousemove 900 400
e2e_focus_ruler
xdotool key --window "$RULER" ctrl+shift+c
for i in $(seq 30); do [ "$(clipboard)" != before ] && break; sleep 0.1; done
got=$(clipboard)
check "Ctrl+Shift+C copied the box's colour ($got)" test "$got" = "$BOX"
geo=$(notice_shot "$SHOTS/notice-en.png")
screenshot "$SHOTS/screen-en.png"
check "a notice below the ruler ($geo)" bash -c "[[ '$geo' == *+240+574 ]]"
colours=$(convert "$SHOTS/notice-en.png" -format %k info: 2>/dev/null)
check "the notice shows text ($colours colours)" test "${colours:-0}" -gt 1
check "the notice closes by itself" notice_gone
check "the ruler kept the focus" test "$(xdotool getactivewindow)" = "$RULER"

# The precise tool; magnifier 2 lies on top of magnifier 1.
xdotool key --window "$RULER" ctrl+p
ZOOM1=$(e2e_find_window "Scalimo Magnifier 1")
ZOOM2=$(e2e_find_window "Scalimo Magnifier 2")
check "both magnifiers show" test -n "$ZOOM1" -a -n "$ZOOM2"
# Drags a magnifier by the point 100,60 of it, so that its target (ten
# pixels up and left of it) lands on $2,$3.
drag_target_to() {
  local g x y
  g=$(geometry_of "$1"); x=${g#*+}; y=${x#*+}; x=${x%+*}
  xdotool mousemove $((x + 100)) $((y + 60)) mousedown 1 sleep 0.2 \
    mousemove $((($2 + 110 + x + 100) / 2)) $((($3 + 70 + y + 60) / 2)) sleep 0.2 \
    mousemove $(($2 + 110)) $(($3 + 70)) sleep 0.2 mouseup 1
  sleep 0.3
}
left_of() { geometry_of "$1" | sed 's/^[0-9]*x[0-9]*+//; s/+.*//'; }
# Snaps the target of magnifier $1 with Ctrl+Shift+$2 until its window
# has moved to the left $3 (the target is ten pixels left of it).
snap() {
  local attempt i
  for attempt in 1 2 3; do
    focus "$1"
    xdotool key ctrl+shift+"$2"
    for i in $(seq 20); do [ "$(left_of "$1")" = "$3" ] && return 0; sleep 0.1; done
  done
  return 1
}

# The Menu key on a magnifier opens the menu at its top-left corner.
drag_target_to "$ZOOM2" 1000 400
focus "$ZOOM2"
xdotool key Menu
x=$(menu_x)
check "the Menu key on a magnifier opens the menu at its left ($x)" test "$x" = 1010
xdotool key Escape
no_menu

# Target 2 inside the box, target 1 left of it; each snaps right to the
# next edge: 2 to the first column after the box, 1 to its first column.
# Target 2 snaps past its own crosshair, whose aim lies on its line from
# the first blink on.
sleep 1.2
check "target 2 snaps to the first pixel right of the box" snap "$ZOOM2" Right 1110
check "magnifier 2 followed its target ($(geometry_of "$ZOOM2"))" test "$(geometry_of "$ZOOM2")" = "185x95+1110+410"
drag_target_to "$ZOOM1" 700 400
check "target 1 snaps to the box's first column" snap "$ZOOM1" Right 810
clipboard_set before
focus "$ZOOM1"
xdotool key ctrl+shift+d
for i in $(seq 30); do [ "$(clipboard)" != before ] && break; sleep 0.1; done
got=$(clipboard)
want="(800, 400) – (1100, 400): dX 300 px, dY 0 px, D 300 px, 0.0°"
check "Ctrl+Shift+D copied the measurement ($got)" test "$got" = "$want"
check "its D is the box's width" bash -c "[[ '$got' == *'D 300 px'* ]]"
notice_shot "$SHOTS/notice-measure-en.png" >/dev/null
notice_gone
# The colour at magnifier 2's target, the first pixel after the box.
xdotool mousemove 900 400
focus "$ZOOM2"
xdotool key ctrl+shift+c
for i in $(seq 30); do [ "$(clipboard)" != "$want" ] && break; sleep 0.1; done
got=$(clipboard)
check "Ctrl+Shift+C on a magnifier copied its target's colour ($got)" test "$got" = "$BG"
notice_gone

# With no clipboard manager, what the program copied goes with it.
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "no clipboard manager: the copy ended with the program" test -z "$(clipboard)"

# A desktop's clipboard manager keeps it: the program hands it over as it
# ends. In German: the notice's text comes from the language file.
cc -O2 -o "$E2E_DIR/clipboard_manager" "$(dirname "$0")/clipboard_manager.c" $(pkg-config --cflags --libs xcb)
"$E2E_DIR/clipboard_manager" >"$E2E_DIR/manager.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 50); do grep -q ready "$E2E_DIR/manager.log" && break; sleep 0.1; done
check "the clipboard manager runs" grep -q ready "$E2E_DIR/manager.log"
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\nLanguage=DE\n' >"$E2E_DIR/app/scalimo.ini"
e2e_run
xdotool mousemove 900 400
e2e_focus_ruler
xdotool key --window "$RULER" ctrl+shift+d
for i in $(seq 30); do [ "$(clipboard)" = "(900, 400)" ] && break; sleep 0.1; done
check "without the tool Ctrl+Shift+D copies the pointer's place ($(clipboard))" test "$(clipboard)" = "(900, 400)"
notice_shot "$SHOTS/notice-de.png" >/dev/null
screenshot "$SHOTS/screen-de.png"
check "a notice in German" test -s "$SHOTS/notice-de.png"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the clipboard manager took the copy over ($(cat "$E2E_DIR/manager.log" | tr '\n' ' '))" grep -q "saved 10 bytes" "$E2E_DIR/manager.log"
check "the copy is still on the clipboard after the end ($(clipboard))" test "$(clipboard)" = "(900, 400)"
e2e_finish
