#!/usr/bin/env bash
# The desktop's interface scale (Xft.dpi through xrdb, QT_SCALE_FACTOR): the
# ruler is 60 x s device pixels thick, its marks stay where they are in
# device pixels and grow in length and width, its numbers are s times as
# tall; the custom settings dialog and the about box are s times their 1x
# size, the dialog centred on the ruler's monitor as at 1x; a drag and stick-to-mouse at 2x count device pixels with the stick
# distance times s.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"

scaled() { # px scale: the program's rounding, half away from zero
  awk -v p="$1" -v s="$2" 'BEGIN { v = p * s; printf "%d", (v < 0 ? -int(-v + 0.5) : int(v + 0.5)) }'
}
settings() {
  printf '[General]\nStartupCheck=0\n[Display]\nScale=1\nUnits=px\n' >"$E2E_DIR/app/scalimo.ini"
}
stop_program() {
  kill "$E2E_APP_PID" 2>/dev/null
  e2e_wait_exit 5 || kill -9 "$E2E_APP_PID"
}
# Rows (y from $3 to $4) in columns $1..$2 of the shot that hold text: pixels
# at most 0x50 in every channel (the numbers' dark copy; the gradient and
# the marks are lighter).
text_rows() {
  convert "$E2E_DIR/shot.png" -crop "$(($2 - $1 + 1))x$(($4 - $3 + 1))+$1+$3" +repage txt:- |
    python3 -c '
import re, sys
rows = set()
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+):.*#([0-9A-Fa-f]{6})", line)
    if m and all(int(m.group(3)[i:i + 2], 16) <= 0x50 for i in (0, 2, 4)):
        rows.add(m.group(2))
print(len(rows))'
}

height1=""
centre1=""
# kind value scale
while read -r kind value s; do
  xrdb -remove 2>/dev/null
  unset QT_SCALE_FACTOR
  case $kind in
    xft) echo "Xft.dpi: $value" | xrdb -merge ;;
    qt) export QT_SCALE_FACTOR=$value ;;
  esac
  settings
  e2e_run
  t=$(scaled 60 "$s")
  top=$((540 - t / 2))
  check "$kind $value: ruler 1440 x $t" test "$(geometry_of "$RULER")" = "1440x$t+240+$top"
  screenshot "$E2E_DIR/shot.png"
  # Long marks every 100 device pixels from the zero 20 pixels in; each is
  # a light line from its place on and a dark one before it, as wide as the
  # scale makes one pixel, and 16 x s long.
  y=$((top + $(scaled 12 "$s")))
  w=$(scaled 1 "$s")
  for pos in 100 200 300; do
    x=$((240 + 20 + pos))
    check "$kind $value: mark $pos at x $x light" test "$(pixel_of "$E2E_DIR/shot.png" "$x" "$y")" = "#FFFFFF"
    check "$kind $value: mark $pos light line $w wide" test "$(pixel_of "$E2E_DIR/shot.png" $((x + w - 1)) "$y")" = "#FFFFFF"
    check "$kind $value: after mark $pos" test "$(pixel_of "$E2E_DIR/shot.png" $((x + w)) "$y")" != "#FFFFFF"
    check "$kind $value: before mark $pos" test "$(pixel_of "$E2E_DIR/shot.png" $((x - 1)) "$y")" != "#FFFFFF"
    check "$kind $value: mark $pos ends at 16 x s" test "$(pixel_of "$E2E_DIR/shot.png" "$x" $((top + $(scaled 16 "$s") + 1)))" != "#FFFFFF"
  done
  check "$kind $value: no mark between" test "$(pixel_of "$E2E_DIR/shot.png" $((240 + 20 + 105)) "$y")" != "#FFFFFF"
  # The number 100's height in the shot (between the marks and the
  # information line), against the 1x one times s.
  x=$((240 + 20 + 100))
  h=$(text_rows $((x - $(scaled 20 "$s"))) $((x + $(scaled 20 "$s"))) $((top + $(scaled 16 "$s") + 1)) $((top + $(scaled 34 "$s"))))
  [ -z "$height1" ] && height1=$h
  check "$kind $value: number 100 drawn ($h rows)" test "$h" -gt 5
  want=$(awk -v h="$height1" -v s="$s" 'BEGIN { printf "%d", h * s + 0.5 }')
  check "$kind $value: number $h rows tall, 1x $height1 x $s = $want" test $((h - want)) -le $((1 + w)) -a $((want - h)) -le $((1 + w))

  # The custom settings dialog: 665 x 289 at 1x.
  xdotool mousemove 700 $((top + t / 2)) click 1
  xdotool key ctrl+c
  dlg=""
  for i in $(seq 50); do
    dlg=$(xdotool search --onlyvisible --name '^Custom Settings$' 2>/dev/null | head -1)
    [ -n "$dlg" ] && break
    sleep 0.1
  done
  sleep 0.5
  check "$kind $value: dialog shown" test -n "$dlg"
  [ -n "$dlg" ] && check "$kind $value: dialog $(scaled 665 "$s") x $(scaled 289 "$s")" \
    test "$(geometry_of "$dlg" | cut -d+ -f1)" = "$(scaled 665 "$s")x$(scaled 289 "$s")"
  # Centred on the ruler's monitor at every scale as at 1x: its centre's
  # distance from the monitor's centre the same (the window manager's frame
  # moves the client alike at every scale), within a pixel of rounding;
  # where it fits on the monitor (at 3x it is wider, and the window manager
  # keeps it on screen).
  IFS='x+' read -r dw dh dx dy <<<"$(geometry_of "$dlg")"
  if [ -n "$dlg" ] && [ "$dw" -le 1920 ] && [ "$dh" -le 1080 ]; then
    cx=$((dx + dw / 2 - 960))
    cy=$((dy + dh / 2 - 540))
    [ -z "$centre1" ] && centre1="$cx $cy"
    read -r cx1 cy1 <<<"$centre1"
    check "$kind $value: dialog centred at $dx,$dy (centre off by $cx,$cy; at 1x $cx1,$cy1)" \
      test $((cx - cx1)) -ge -1 -a $((cx - cx1)) -le 1 -a $((cy - cy1)) -ge -1 -a $((cy - cy1)) -le 1
  fi
  [ "$s" = 2 ] && [ "$kind" = xft ] && cp "$E2E_DIR/shot.png" "$E2E_DIR/ruler2.png"
  stop_program
done <<'CASES'
xft 96 1
xft 120 1.25
xft 144 1.5
xft 192 2
xft 288 3
qt 2 2
qt 1.5 1.5
CASES
xrdb -remove 2>/dev/null
unset QT_SCALE_FACTOR

# At 2x: a drag moves by device pixels, stick-to-mouse keeps 50 x 2 below.
echo "Xft.dpi: 192" | xrdb -merge
settings
e2e_run
check "2x: ruler 120 thick" test "$(geometry_of "$RULER")" = "1440x120+240+480"
xdotool mousemove 700 500 mousedown 1 mousemove 700 520 mousemove 700 600 mouseup 1
sleep 0.5
check "2x: dragged 100 device pixels down" test "$(geometry_of "$RULER")" = "1440x120+240+580"
xdotool mousemove 900 300 key ctrl+s
sleep 1.5
# The middle 50 x 2 below the pointer, the ruler centred on it across.
eval "$(xdotool getmouselocation --shell)"
g=$(geometry_of "$RULER")
check "2x: stuck 100 below the pointer at $X,$Y ($g)" test "$g" = "1440x120+$((X - 720))+$((Y + 100 - 60))"
stop_program

# The about box of a first start (no settings file): 572 x 362 at 1x.
rm -f "$E2E_DIR/app/scalimo.ini"
e2e_run
check "2x: about box shown" e2e_wait_about 10
check "2x: about box 1144 x 724 ($(geometry_of "$ABOUT"))" bash -c "[[ '$(geometry_of "$ABOUT")' == 1144x724+* ]]"
screenshot "$E2E_DIR/about2.png"
stop_program
e2e_finish
