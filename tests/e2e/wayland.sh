# Helpers for the screen-cast tests: the program takes the private X server
# for XWayland (WAYLAND_DISPLAY set), and finds a session bus, a real
# PipeWire daemon with WirePlumber, the tests' own producer of one screen
# stream with cursor metadata, and a stand-in for the ScreenCast portal.
# Source after lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/bus.sh"

E2E_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CAST_LOG=$E2E_DIR/portal.log   # the portal's calls, one JSON line each
CURSOR_FILE=$E2E_DIR/cursor    # "X Y" or "none": the producer's cursor metadata

# The session: bus, PipeWire, WirePlumber and the producer (1920 x 1080).
cast_start_session() {
  export XDG_RUNTIME_DIR=$E2E_DIR/run
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # A bus that starts no service of its own accord (a real portal, were one
  # installed, would answer in place of the stand-in).
  mkdir -p "$E2E_DIR/services"
  e2e_bus_conf "$E2E_DIR/bus.conf" session "unix:path=$XDG_RUNTIME_DIR/bus" "$E2E_DIR/services"
  dbus-daemon --nofork --config-file="$E2E_DIR/bus.conf" >"$E2E_DIR/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.1; done
  [ "${1:-}" = nopipewire ] && return 0
  cast_start_pipewire || return 1
  cast_start_producer
}

cast_start_pipewire() {
  pipewire >"$E2E_DIR/pipewire.log" 2>&1 &
  CAST_PIPEWIRE_PID=$!
  E2E_PIDS+=($!)
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || { echo "pipewire did not start" >&2; return 1; }
  wireplumber >"$E2E_DIR/wireplumber.log" 2>&1 &
  E2E_PIDS+=($!)
}

# Ten frames a second, or $CAST_PRODUCER_FPS.
cast_start_producer() {
  [ -x "$E2E_DIR/cast_producer" ] ||
    cc -O2 -o "$E2E_DIR/cast_producer" "$E2E_SRC/cast_producer.c" $(pkg-config --cflags --libs libpipewire-0.3) ||
    return 1
  echo none >"$CURSOR_FILE"
  rm -f "$E2E_DIR/node"
  "$E2E_DIR/cast_producer" scalimo-test-screen 1920 1080 "$CURSOR_FILE" "$E2E_DIR/node" "${CAST_PRODUCER_FPS:-10}" >"$E2E_DIR/producer.log" 2>&1 &
  CAST_PRODUCER_PID=$!
  E2E_PIDS+=($!)
  local i
  for i in $(seq 50); do [ -s "$E2E_DIR/node" ] && break; sleep 0.1; done
  [ -s "$E2E_DIR/node" ] || { echo "the producer made no node" >&2; return 1; }
  CAST_NODE=$(cat "$E2E_DIR/node")
}

# The id of the PipeWire node named $1, or nothing; $2 "count" prints how
# many there are instead.
cast_node_named() { # name [count]
  pw-dump 2>/dev/null | /usr/bin/python3 -c '
import json, sys
nodes = [o["id"] for o in json.load(sys.stdin)
         if o.get("type") == "PipeWire:Interface:Node"
         and ((o.get("info") or {}).get("props") or {}).get("node.name") == sys.argv[1]]
print(len(nodes) if sys.argv[2] == "count" else (nodes[0] if nodes else ""))' "$1" "${2:-id}"
}

# A producer from GStreamer instead of the tests' own: one solid colour
# (0xRRGGBB), 1920 x 1080 BGRx, 25 frames a second, no cursor metadata;
# pipewiresink provides it as a source node of its own.
cast_start_gst() { # colour
  gst-launch-1.0 -q videotestsrc pattern=solid-color foreground-color=$((0xff000000 | $1)) !\
    video/x-raw,format=BGRx,width=1920,height=1080,framerate=25/1 !\
    pipewiresink mode=provide stream-properties="props,node.name=scalimo-test-gst,media.class=Video/Source" \
    >"$E2E_DIR/gst.log" 2>&1 &
  CAST_GST_PID=$!
  E2E_PIDS+=($!)
  local i
  CAST_NODE=""
  for i in $(seq 50); do
    CAST_NODE=$(cast_node_named scalimo-test-gst)
    [ -n "$CAST_NODE" ] && return 0
    sleep 0.1
  done
  echo "GStreamer made no node" >&2
  return 1
}

# The stand-in portal with the given options (see portal_standin.py).
cast_start_portal() {
  : >"$CAST_LOG"
  /usr/bin/python3 "$E2E_SRC/portal_standin.py" "$CAST_LOG" --node "${CAST_NODE:-}" "$@" >"$E2E_DIR/portal.out" 2>&1 &
  CAST_PORTAL_PID=$!
  E2E_PIDS+=($!)
  local i
  for i in $(seq 50); do grep -q '"ready"' "$CAST_LOG" && return 0; sleep 0.1; done
  echo "the portal stand-in did not start" >&2
  return 1
}
cast_stop_portal() {
  kill "$CAST_PORTAL_PID" 2>/dev/null
  wait "$CAST_PORTAL_PID" 2>/dev/null
}

# The program on the private X server as on a Wayland session.
cast_run() {
  WAYLAND_DISPLAY=wayland-standin e2e_run
}

# Waits up to 10 s for a line of the portal's log that matches $1 (a
# python expression over the entry `e`); prints the entry.
cast_wait_call() {
  local i
  for i in $(seq 100); do
    /usr/bin/python3 -c '
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if eval(sys.argv[2]):
        print(json.dumps(e)); sys.exit(0)
sys.exit(1)' "$CAST_LOG" "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Dark pixels of the information line's text against its plain gradient
# (the ruler at its start place): 0 when the line shows no position.
cast_line_dark() {
  screenshot "$E2E_DIR/line.png"
  convert "$E2E_DIR/line.png" -crop 1240x16+256+545 +repage -colorspace Gray -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 { v[$2, $1] = $3; if ($1 >= 900) { if (!(($2) in lo) || $3 < lo[$2]) lo[$2] = $3 } }
    END { for (k in v) { split(k, p, SUBSEP); if (p[2] < 400 && v[k] < lo[p[1]] - 40) d++ } print d + 0 }'
}

# The information line's pixels (the ruler at its start place), raw.
info_line_of() { # screenshot out
  convert "$1" -crop 500x16+256+545 +repage rgb:"$2"
}

# Magnifier 2 starts at 867,493 (185 x 95): its enlarged blocks of 5 begin at
# 872,498. True when, within 5 s, its pixels at 874,500, 954,580 and 954,500
# read the three given colours (#RRGGBB).
magnifier2_shows() { # colour colour colour
  local i
  for i in $(seq 25); do
    screenshot "$E2E_DIR/zoom.png"
    [ "$(pixel_of "$E2E_DIR/zoom.png" 874 500)/$(pixel_of "$E2E_DIR/zoom.png" 954 580)/$(pixel_of "$E2E_DIR/zoom.png" 954 500)" = \
      "$1/$2/$3" ] && return 0
    sleep 0.2
  done
  return 1
}
