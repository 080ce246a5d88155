#!/usr/bin/env bash
# The cast as a compositor sends it: the tests' producer sends a frame only
# when its picture changes (with the changed part as damage metadata) and a
# buffer without pixels when only its cursor moves, and nothing while
# nothing changes. The information line follows the cast's cursor, the
# pointer over the ruler (XWayland's motion) and a new colour of the picture
# under a still cursor; each of those comes from one buffer the producer
# sent, not from a reading that happens to come after it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"

e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"
export CAST_PRODUCER_ON_CHANGE=1 CAST_PRODUCER_COLOR_FILE=$E2E_DIR/colour
echo 336699 >"$CAST_PRODUCER_COLOR_FILE"
cast_start_session || exit 1
cast_start_portal || exit 1

# The X11 lines over the same colours at the same places, for comparison.
for ref in "336699 100 200" "336699 300 250" "c08040 300 250"; do
  read -r colour px py <<<"$ref"
  xsetroot -solid "#$colour"
  e2e_run
  xdotool mousemove "$px" "$py"
  sleep 1.6
  screenshot "$E2E_DIR/ref.png"
  info_line_of "$E2E_DIR/ref.png" "$E2E_DIR/ref-$colour-$px-$py.rgb"
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 5
done
check "the two colours' lines differ" bash -c "! cmp -s '$E2E_DIR/ref-336699-300-250.rgb' '$E2E_DIR/ref-c08040-300-250.rgb'"

same_line() { # wanted.rgb: waits up to 5 s for the information line to equal it
  local i
  for i in $(seq 25); do
    screenshot "$E2E_DIR/now.png"
    info_line_of "$E2E_DIR/now.png" "$E2E_DIR/now.rgb"
    cmp -s "$E2E_DIR/now.rgb" "$1" && return 0
    sleep 0.2
  done
  return 1
}
other_line() { # old.rgb: waits up to 5 s for the information line to differ from it
  local i
  for i in $(seq 25); do
    screenshot "$E2E_DIR/now.png"
    info_line_of "$E2E_DIR/now.png" "$E2E_DIR/now.rgb"
    cmp -s "$E2E_DIR/now.rgb" "$1" || return 0
    sleep 0.2
  done
  return 1
}
sent() { sed -n 's/^sent: \([0-9]*\) frames, \([0-9]*\) cursor moves$/\1 \2/p' "$E2E_DIR/producer.log" | tail -1; }

xsetroot -solid '#000000'
xdotool mousemove 1900 1000
echo "100 200" >"$CURSOR_FILE"
cast_run
check "the cast is started" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
check "the line shows the cast's cursor and the picture's colour (as X11 over #336699 at 100,200)" \
  same_line "$E2E_DIR/ref-336699-100-200.rgb"
check "the program asked for the frames' damage" grep -q '^damage metadata: yes' "$E2E_DIR/producer.log"
echo "300 250" >"$CURSOR_FILE"
check "a cursor move alone moves the line (300,250)" same_line "$E2E_DIR/ref-336699-300-250.rgb"
read -r frames moves <<<"$(sent)"
check "the producer sent one picture and cursor moves only ($frames, $moves)" test "$frames" = 1 -a "$moves" -ge 1
echo c08040 >"$CAST_PRODUCER_COLOR_FILE"
check "a new colour under the still cursor changes the line" same_line "$E2E_DIR/ref-c08040-300-250.rgb"
read -r frames moves2 <<<"$(sent)"
check "from one more picture, no cursor move ($frames, $moves2)" test "$frames" = 2 -a "$moves2" = "$moves"

# The cast's cursor gone, the pointer over the ruler (240,510 1440 x 60):
# XWayland's motion events move the line.
echo none >"$CURSOR_FILE"
screenshot "$E2E_DIR/before.png"
info_line_of "$E2E_DIR/before.png" "$E2E_DIR/before.rgb"
xdotool mousemove 400 530
check "the pointer over the ruler moves the line" other_line "$E2E_DIR/before.rgb"
sleep 0.5
screenshot "$E2E_DIR/at400.png"
info_line_of "$E2E_DIR/at400.png" "$E2E_DIR/at400.rgb"
xdotool mousemove 700 530
check "and again as it moves on it" other_line "$E2E_DIR/at400.rgb"
kill -TERM "$E2E_APP_PID"
check "ends at once on SIGTERM" e2e_wait_exit 5
e2e_finish
