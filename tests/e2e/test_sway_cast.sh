#!/usr/bin/env bash
# A Wayland session with a screen cast: the real program on a headless sway
# (its windows on XWayland), with PipeWire, WirePlumber, the tests' producer
# and the stand-in portal on the session's bus, all run as the session's
# user. The producer sends as a compositor does, only what changed. The
# information line follows the cast's cursor, the pointer over the ruler
# (XWayland's motion) and a new colour of the picture under a still cursor.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sway.sh"
E2E_SRC=$(cd "$(dirname "$0")" && pwd)

sway_start || exit 1
sway_install "$1"
sm exec "echo \$DBUS_SESSION_BUS_ADDRESS >$SWAY_OUT/bus" >/dev/null
for i in $(seq 50); do [ -s "$SWAY_OUT/bus" ] && break; sleep 0.1; done
BUS=$(cat "$SWAY_OUT/bus")
check "the session has a bus ($BUS)" test -n "$BUS"
cc -O2 -o "$E2E_DIR/cast_producer" "$E2E_SRC/cast_producer.c" $(pkg-config --cflags --libs libpipewire-0.3) || exit 1
chmod a+rx "$E2E_DIR" "$E2E_DIR/cast_producer"
CURSOR_FILE=$SWAY_OUT/cursor COLOUR_FILE=$SWAY_OUT/colour LOG=$SWAY_OUT/portal.log
echo "100 200" >"$CURSOR_FILE"
echo 336699 >"$COLOUR_FILE"
chown "$SWAY_USER" "$CURSOR_FILE" "$COLOUR_FILE"
in_session() { as_sway env DBUS_SESSION_BUS_ADDRESS="$BUS" "$@"; }
in_session pipewire >"$SWAY_OUT/pipewire.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 50); do [ -S "$SWAY_RUN/pipewire-0" ] && break; sleep 0.1; done
check "PipeWire runs in the session" test -S "$SWAY_RUN/pipewire-0"
in_session wireplumber >"$SWAY_OUT/wireplumber.log" 2>&1 &
E2E_PIDS+=($!)
in_session env CAST_PRODUCER_ON_CHANGE=1 CAST_PRODUCER_COLOR_FILE="$COLOUR_FILE" "$E2E_DIR/cast_producer" \
  scalimo-test-screen 1920 1080 "$CURSOR_FILE" "$SWAY_OUT/node" 25 >"$SWAY_OUT/producer.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 50); do [ -s "$SWAY_OUT/node" ] && break; sleep 0.1; done
check "the producer made a node" test -s "$SWAY_OUT/node"
in_session /usr/bin/python3 "$E2E_SRC/portal_standin.py" "$LOG" --node "$(cat "$SWAY_OUT/node")" \
  >"$SWAY_OUT/portal.out" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 50); do grep -q '"ready"' "$LOG" 2>/dev/null && break; sleep 0.1; done
check "the stand-in portal is on the session's bus" grep -q '"ready"' "$LOG"

sway_run || exit 1
for i in $(seq 100); do grep -q OpenPipeWireRemote "$LOG" && break; sleep 0.1; done
check "the cast is started" grep -q OpenPipeWireRemote "$LOG"
read -r x y w h how < <(sway_window Scalimo)
check "the ruler floats centred ($x,$y ${w}x$h $how)" test "$x $y $w $h" = "240 510 1440 60"

line() { # out.rgb: the information line now
  sway_screenshot "$E2E_DIR/now.png"
  convert "$E2E_DIR/now.png" -crop 500x16+256+545 +repage rgb:"$1"
}
other_line() { # old.rgb: waits up to 5 s for the line to differ from it
  local i
  for i in $(seq 25); do
    line "$E2E_DIR/now.rgb"
    cmp -s "$E2E_DIR/now.rgb" "$1" || return 0
    sleep 0.2
  done
  return 1
}
same_line() { # wanted.rgb: waits up to 5 s for the line to equal it
  local i
  for i in $(seq 25); do
    line "$E2E_DIR/now.rgb"
    cmp -s "$E2E_DIR/now.rgb" "$1" && return 0
    sleep 0.2
  done
  return 1
}
settled_line() { # out.rgb: the line once two readings 0.5 s apart agree
  local i
  line "$1"
  for i in $(seq 10); do
    sleep 0.5
    line "$E2E_DIR/again.rgb"
    cmp -s "$E2E_DIR/again.rgb" "$1" && return 0
    cp "$E2E_DIR/again.rgb" "$1"
  done
  return 1
}
sent() { sed -n 's/^sent: \([0-9]*\) frames, \([0-9]*\) cursor moves$/\1 \2/p' "$SWAY_OUT/producer.log" | tail -1; }

check "the program asked for the frames' damage" bash -c "for i in \$(seq 50); do grep -q '^damage metadata: yes' '$SWAY_OUT/producer.log' && exit 0; sleep 0.1; done; exit 1"
settled_line "$E2E_DIR/at-100-200.rgb"
echo "300 250" >"$CURSOR_FILE"
check "a cursor move alone moves the line" other_line "$E2E_DIR/at-100-200.rgb"
settled_line "$E2E_DIR/at-300-250.rgb"
read -r frames moves <<<"$(sent)"
check "the producer sent one picture and cursor moves only ($frames, $moves)" test "$frames" = 1 -a "$moves" -ge 1
echo c08040 >"$COLOUR_FILE"
check "a new colour under the still cursor changes the line" other_line "$E2E_DIR/at-300-250.rgb"
read -r frames moves2 <<<"$(sent)"
check "from one more picture, no cursor move ($frames, $moves2)" test "$frames" = 2 -a "$moves2" = "$moves"
settled_line "$E2E_DIR/c08040.rgb"
echo 336699 >"$COLOUR_FILE"
check "and back to the first colour gives the first line" same_line "$E2E_DIR/at-300-250.rgb"

# The cast's cursor gone, the pointer over the ruler: XWayland's motion
# events move the line. (This headless sway has no pointer device: XTest
# moves XWayland's pointer, as the menu's click in test_sway_session does.)
echo none >"$CURSOR_FILE"
as_sway xdotool mousemove 400 530
settled_line "$E2E_DIR/at-400.rgb"
as_sway xdotool mousemove 700 530
check "the pointer moving over the ruler moves the line" other_line "$E2E_DIR/at-400.rgb"
check "still running" test -n "$(as_sway xdotool search --onlyvisible --name '^Scalimo$')"
sway_stop
e2e_finish
