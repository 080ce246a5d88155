#!/usr/bin/env bash
# The popup menu opens on a right-click on the ruler and closes with Escape;
# menu shortcuts typed on the ruler reach their items.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
# Not a first start: the about box of a first start lies over the ruler.
printf '[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
e2e_run

popup_menus() { # the program's shown popup windows: mapped, override-redirect, top-level
  for w in $(xwininfo -root -children | awk '/"scalimo"/{print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && echo "$w"
  done
}

check "no menu before the click" test -z "$(popup_menus)"
xdotool mousemove 700 540 click 3
sleep 1
menu=$(popup_menus | head -1)
check "a right-click opens the menu" test -n "$menu"
if [ -n "$menu" ]; then
  geo=$(geometry_of "$menu")
  # Too tall to open downward from y = 540, it starts at the pointer's x.
  check "the menu opens at the pointer ($geo)" bash -c "[[ '$geo' == *+700+* ]]"
  h=${geo#*x}; h=${h%%+*}
  check "the menu is a tall list of commands (height $h)" test "$h" -gt 400
fi
xdotool key Escape
sleep 0.5
check "Escape closes it" test -z "$(popup_menus)"

# Shortcuts typed on the ruler: Ctrl+Shift+F1 makes it opaque, Ctrl+F5 green.
e2e_focus_ruler
xdotool key --window "$RULER" ctrl+shift+F1
sleep 0.5
opacity=$(xprop -id "$RULER" _NET_WM_WINDOW_OPACITY)
check "opaque after Ctrl+Shift+F1 ($opacity)" bash -c "[[ '$opacity' == *4294967295* || '$opacity' == *'not found'* ]]"
xdotool key --window "$RULER" ctrl+F5
sleep 0.5
screenshot "$E2E_DIR/shot.png"
check "green scheme after Ctrl+F5" test "$(pixel_of "$E2E_DIR/shot.png" 700 540)" = "#51D851"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the choices are saved" bash -c "grep -qx 'Color=4' '$E2E_DIR/app/scalimo.ini' && grep -qx 'Transparency=0%' '$E2E_DIR/app/scalimo.ini'"
e2e_finish
