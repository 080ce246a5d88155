#!/usr/bin/env bash
# The screen cast from a producer that is not the tests' own: GStreamer's
# pipewiresink providing a solid colour (BGRx, 25 frames a second, no cursor
# metadata) through the stand-in portal, the desktop below black: the
# magnifier shows GStreamer's colour, read from its frames.
#
# Debian's pipewiresink (PipeWire 0.3.65) sends its frames in shared memory
# (MemPtr) and leaves every chunk's stride 0 (it takes a stride only from a
# GstVideoMeta, which that version never reads): the program reads such a
# frame as rows packed one after another.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"

COLOUR=0xC81E64 # red 200, green 30, blue 100: a swapped channel would show

e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n[Display]\nPMTShow=1\n' >"$INI"
cast_start_session nopipewire || exit 1
cast_start_pipewire || exit 1
cast_start_gst "$COLOUR" || exit 1
check "GStreamer provides node $CAST_NODE" test -n "$CAST_NODE"
cast_start_portal || exit 1

xsetroot -solid '#000000'
xdotool mousemove 1900 1000
cast_run
check "the cast is started" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
linked() { # the program's stream takes GStreamer's frames
  local i
  for i in $(seq 50); do
    pw-dump 2>/dev/null | /usr/bin/python3 -c '
import json, sys
objs = json.load(sys.stdin)
mine = [o["id"] for o in objs if o.get("type") == "PipeWire:Interface:Node"
        and o["info"]["props"].get("node.name") == "scalimo" and o["info"].get("state") == "running"]
sys.exit(not any(o.get("type") == "PipeWire:Interface:Link" and o["info"].get("state") == "active"
                 and o["info"].get("output-node-id") == int(sys.argv[1]) and o["info"].get("input-node-id") in mine
                 for o in objs))' "$CAST_NODE" && return 0
    sleep 0.1
  done
  return 1
}
check "the program's stream is linked to GStreamer's node and running" linked
HEX=$(printf '#%06X' "$COLOUR")
check "magnifier 2 shows GStreamer's colour $HEX" magnifier2_shows "$HEX" "$HEX" "$HEX"
echo "  magnifier 2 at 874,500: $(pixel_of "$E2E_DIR/zoom.png" 874 500)"
check "GStreamer still runs" kill -0 "$CAST_GST_PID"
kill -TERM "$E2E_APP_PID"
check "ends at once on SIGTERM" e2e_wait_exit 5
check "exit code 0 (${E2E_APP_RC:-none})" test "${E2E_APP_RC:-1}" -eq 0
e2e_finish
