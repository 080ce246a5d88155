#!/usr/bin/env bash
# A Wayland session: the real program on a headless sway, its windows on
# XWayland, with a session bus but no screen-cast portal (a notice says so
# once). The ruler floats centred above a tiled native window; the
# information line shows no stale pointer position and no dangling separator
# while the compositor gives XWayland no pointer; keys, the menu and a dialog
# work.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway.sh"

sway_start || exit 1
sway_install "$1"
# A native Wayland window, tiled over the whole output.
sm exec "foot -o colors.background=204060 sleep 1000 >$SWAY_OUT/foot.log 2>&1" >/dev/null
for i in $(seq 50); do [ -n "$(sway_window foot)" ] && break; sleep 0.1; done
check "a native window is tiled" test "$(sway_window foot | awk '{print $5}')" = tiled
sway_run || exit 1

# The session bus has no screen-cast portal: a notice says so once, without
# waiting for an answer; closed here so that it hides nothing below.
notice=""
for i in $(seq 100); do
  notice=$(as_sway xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null | head -1)
  [ -n "$notice" ] && break
  sleep 0.1
done
check "a notice says why other windows cannot be read" test -n "$notice"
check "and standard error, once" test "$(grep -c 'only over X11 windows: the desktop has no screen-sharing portal' "$SWAY_OUT/app.log")" -eq 1
sm '[title="^ Scalimo$"] kill' >/dev/null
for i in $(seq 30); do
  [ -z "$(as_sway xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null)" ] && break
  sleep 0.1
done

read -r x y w h how < <(sway_window Scalimo)
check "the ruler floats centred ($x,$y ${w}x$h $how)" test "$x $y $w $h $how" = "240 510 1440 60 floating"
sway_screenshot "$E2E_DIR/shot.png"
check "the native window shows outside the ruler" test "$(pixel_of "$E2E_DIR/shot.png" 200 500)" = "#204060"
check "the ruler shows above it" test "$(pixel_of "$E2E_DIR/shot.png" 960 520)" != "#204060"

# The pointer moves over the native window; XWayland gets no pointer from
# this compositor, so its position is unknown: with the mouse and colour
# parts chosen (as at first start) the information line stays empty, where
# XWayland's last position and a separator would be drawn otherwise.
sm seat seat0 cursor set 100 100 >/dev/null
sleep 0.5
info_dark() { # dark pixels of the line's text against the plain gradient of each row
  convert "$1" -crop 1240x16+$((x + 16))+$((y + 35)) +repage -colorspace Gray -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 { v[$2, $1] = $3; if ($1 >= 900) { if (!(($2) in lo) || $3 < lo[$2]) lo[$2] = $3 } }
    END { for (k in v) { split(k, p, SUBSEP); if (p[2] < 400 && v[k] < lo[p[1]] - 40) d++ } print d + 0 }'
}
sway_screenshot "$E2E_DIR/info.png"
dark=$(info_dark "$E2E_DIR/info.png")
check "no stale position in the information line ($dark dark pixels)" test "$dark" -eq 0

# Keys reach the ruler on XWayland: Ctrl+R turns it, again turns it back.
# (sway holds a floating window at least 75 pixels wide, so the turned ruler
# is 75 x 810 there.)
sm "[title=\"^Scalimo\$\"] focus" >/dev/null
as_sway xdotool key --window "$RULER" ctrl+r
for i in $(seq 30); do
  read -r x2 y2 w2 h2 how2 < <(sway_window Scalimo)
  [ "$h2" = 810 ] && break
  sleep 0.1
done
check "Ctrl+R turns the ruler (${w2}x$h2)" test "$h2" = 810 -a "$w2" -le 75
as_sway xdotool key --window "$RULER" ctrl+r
sleep 0.5
read -r x2 y2 w2 h2 how2 < <(sway_window Scalimo)
check "and back ($x2,$y2 ${w2}x$h2)" test "$x2 $y2 $w2 $h2" = "240 510 1440 60"

# The menu opens on XWayland with a right click and closes with Escape.
as_sway xdotool mousemove 700 540 click 3
menu=""
for i in $(seq 30); do
  menu=$(as_sway xdotool search --onlyvisible --classname '' 2>/dev/null | while read -r id; do
    [ "$id" != "$RULER" ] && as_sway xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
      as_sway xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo "$id"
  done | head -1)
  [ -n "$menu" ] && break
  sleep 0.1
done
check "a right click opens the menu" test -n "$menu"
as_sway xdotool key Escape

# A dialog: Ctrl+C opens the custom settings, Escape closes them.
dlg=""
for attempt in 1 2 3; do
  sm "[title=\"^Scalimo\$\"] focus" >/dev/null
  as_sway xdotool key --window "$RULER" ctrl+c
  for i in $(seq 30); do
    dlg=$(as_sway xdotool search --onlyvisible --name '^Custom Settings$' 2>/dev/null | head -1)
    [ -n "$dlg" ] && break 2
    sleep 0.1
  done
done
check "Ctrl+C opens the custom settings dialog" test -n "$dlg"
check "it floats in sway" test "$(sway_window 'Custom Settings' | awk '{print $5}')" = floating
as_sway xdotool key --window "$dlg" Escape
for i in $(seq 30); do
  [ -z "$(as_sway xdotool search --onlyvisible --name '^Custom Settings$' 2>/dev/null)" ] && break
  sleep 0.1
done
check "Escape closes it" test -z "$(as_sway xdotool search --onlyvisible --name '^Custom Settings$' 2>/dev/null)"

# Still running after all this, and quiet.
check "still running" test -n "$(as_sway xdotool search --onlyvisible --name '^Scalimo$')"
grep -v 'only over X11 windows' "$SWAY_OUT/app.log" | grep -qi "error\|fatal" &&
  fail "messages on standard error: $(head -3 "$SWAY_OUT/app.log")"
sway_stop
e2e_finish
