#!/usr/bin/env bash
# The precise measuring tool on a real X server: a magnifier dragged onto a
# patch of colour shows it enlarged, its crosshair is 11 x 11 around the
# target and shows only the aim, a click on the crosshair's centre reaches
# the window below, and Alt+F4 on a magnifier ends the program.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"

# The desktop: one colour with a 20 x 20 patch of another at 600,300.
BG=#204080 PATCH=#C03020
convert -size 1920x1080 xc:white -fill black -draw "rectangle 600,300 619,319" "$E2E_DIR/root.xbm"
xsetroot -bitmap "$E2E_DIR/root.xbm" -fg "$PATCH" -bg "$BG"
screenshot "$E2E_DIR/root.png"
check "the patch is on the desktop" test "$(pixel_of "$E2E_DIR/root.png" 600 300)/$(pixel_of "$E2E_DIR/root.png" 599 300)" = "$PATCH/$BG"

printf '[Display]\nPMTShow=1\n[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
e2e_run

ZOOM2=$(e2e_find_window "Scalimo Magnifier 2")
CROSS2=$(e2e_find_window "Scalimo Crosshair 2")
check "both magnifiers are shown" test -n "$(e2e_find_window "Scalimo Magnifier 1")" -a -n "$ZOOM2"
# The small magnifiers start centred over the ruler (1440x60 at 240,510).
check "magnifier 2 starts over the ruler ($(geometry_of "$ZOOM2"))" test "$(geometry_of "$ZOOM2")" = "185x95+867+493"
check "no taskbar entry for the magnifier" bash -c "xprop -id $ZOOM2 _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"
# Stacking, bottom to top: the ruler, magnifier 1, magnifier 2, crosshair 1,
# crosshair 2: each crosshair lies above either magnifier.
stack=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
order=""
for w in "$RULER" "$(e2e_find_window "Scalimo Magnifier 1")" "$ZOOM2" "$(e2e_find_window "Scalimo Crosshair 1")" "$CROSS2"; do
  i=0
  for s in $stack; do [ "$((s))" -eq "$w" ] && break; i=$((i + 1)); done
  order="$order $i"
done
check "stacked ruler, magnifier 1, magnifier 2, crosshair 1, crosshair 2 ($order)" \
  bash -c "echo $order | tr ' ' '\n' | sort -n -c 2>/dev/null && [ \$(echo $order | tr ' ' '\n' | sort -u | wc -l) -eq 5 ]"

# Drags the magnifier on top by the point 100,60 of it, so that its target
# (ten pixels up and left of it) lands on $1,$2.
drag_target_to() {
  local g x y
  g=$(geometry_of "$ZOOM2"); x=${g#*+}; y=${x#*+}; x=${x%+*}
  xdotool mousemove $((x + 100)) $((y + 60)) mousedown 1 sleep 0.2 \
    mousemove $((($1 + 110 + x + 100) / 2)) $((($2 + 70 + y + 60) / 2)) sleep 0.2 \
    mousemove $(($1 + 110)) $(($2 + 70)) sleep 0.2 mouseup 1
  sleep 1.3 # two blinks of the guide lines: the picture is fresh
}

drag_target_to 600 300
check "magnifier 2 followed the drag ($(geometry_of "$ZOOM2"))" test "$(geometry_of "$ZOOM2")" = "185x95+610+310"
check "the crosshair is 11 x 11 at the target less 5 ($(geometry_of "$CROSS2"))" test "$(geometry_of "$CROSS2")" = "11x11+595+295"
screenshot "$E2E_DIR/shot.png"
# Small at 5 X: 17 x 17 source pixels (target +- 8) in blocks of 5 from
# 615,315 (the magnifier's ZoomRect at 5,5).
check "top-left block: the desktop left of and above the patch" test "$(pixel_of "$E2E_DIR/shot.png" 617 317)" = "$BG"
check "top-right block: above the patch" test "$(pixel_of "$E2E_DIR/shot.png" 697 317)" = "$BG"
check "bottom-left block: left of the patch" test "$(pixel_of "$E2E_DIR/shot.png" 617 397)" = "$BG"
check "bottom-right block: the patch" test "$(pixel_of "$E2E_DIR/shot.png" 697 397)" = "$PATCH"
check "block right of and below the target: the patch" test "$(pixel_of "$E2E_DIR/shot.png" 662 362)" = "$PATCH"
aim=$(pixel_of "$E2E_DIR/shot.png" 600 297)
check "the aim shows black or white ($aim)" bash -c "[[ '$aim' == '#000000' || '$aim' == '#FFFFFF' ]]"
check "the target pixel shows through the gap" test "$(pixel_of "$E2E_DIR/shot.png" 600 300)" = "$PATCH"
check "the crosshair's corner is see-through" test "$(pixel_of "$E2E_DIR/shot.png" 603 303)/$(pixel_of "$E2E_DIR/shot.png" 597 297)" = "$PATCH/$BG"
# The aim blinks with the guide lines, and so does its enlarged copy in the
# picture: the block of the aim pixel 600,297 (source column 8, row 5 of
# the 17 x 17: 655-659 x 340-344, beside the centre line at 657) shows black
# and white in turn, each time the colour the aim showed when the picture
# was made: the lines' colour before this blink (the centre line at 657).
# Waits up to 5 s for both.
aim_copy_blinks() {
  local seen="" i c line
  for i in $(seq 50); do
    screenshot "$E2E_DIR/blink.png"
    c=$(pixel_of "$E2E_DIR/blink.png" 655 342)
    line=$(pixel_of "$E2E_DIR/blink.png" 657 330)
    if [ "$c" = "$line" ]; then echo "the aim's copy $c in the lines' colour" >&2; return 1; fi
    [[ $seen == *"$c"* ]] || seen="$seen $c"
    [[ $seen == *"#000000"* && $seen == *"#FFFFFF"* ]] && return 0
    sleep 0.1
  done
  echo "the aim's copy showed:$seen" >&2
  return 1
}
check "the aim's copy in the picture blinks black and white" aim_copy_blinks

popup_menus() { # the program's shown popup windows: mapped, override-redirect, top-level
  local w info
  for w in $(xwininfo -root -children | awk '/"scalimo"/{print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && echo "$w"
  done
}
# The target onto the ruler: a right-click on the crosshair's centre opens the
# ruler's menu; one on the aim itself is the crosshair's and opens nothing.
drag_target_to 400 540
check "the crosshair moved onto the ruler ($(geometry_of "$CROSS2"))" test "$(geometry_of "$CROSS2")" = "11x11+395+535"
xdotool mousemove 400 537 click 3
sleep 1
check "a click on the aim stays with the crosshair" test -z "$(popup_menus)"
xdotool key Escape
xdotool mousemove 400 540 click 3
sleep 1
check "a click on the centre reaches the ruler below" test -n "$(popup_menus)"
xdotool key Escape
sleep 0.5

# Alt+F4 on a magnifier closes the ruler, which ends the program.
for i in $(seq 50); do
  xdotool windowactivate --sync "$ZOOM2" >/dev/null 2>&1 || xdotool windowfocus --sync "$ZOOM2" >/dev/null 2>&1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$ZOOM2" ] && break
  sleep 0.1
done
sleep 0.2
xdotool key alt+F4
check "Alt+F4 on a magnifier ends the program" e2e_wait_exit 5
check "clean exit code" test "${E2E_APP_RC:-1}" -eq 0
check "the tool is saved as shown" grep -qx 'PMTShow=1' "$E2E_DIR/app/scalimo.ini"
e2e_finish
