#!/usr/bin/env bash
# What the program does on a Wayland session when the screen cast cannot run
# or stops: it goes on as on XWayland alone (no stale pointer, keys work),
# says once, without waiting for an answer, why other windows cannot be read,
# and never waits for the portal. Each case with the stand-in portal of
# test_wayland_cast.sh.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"

e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
cast_start_session || exit 1
xdotool mousemove 1900 1000 # over the bare desktop: XWayland sees no pointer there

notices() { # the program's shown windows named Scalimo besides the ruler
  xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null
}
line_dark() { cast_line_dark; }
# Starts the program, waits for the notice with the reason $2 on standard
# error, and checks that the program still works.
expect_notice() { # case reason
  local i n=""
  for i in $(seq 50); do n=$(notices | head -1); [ -n "$n" ] && break; sleep 0.1; done
  check "$1: a notice is shown" test -n "$n"
  check "$1: the reason on standard error, once" test "$(grep -c "Scalimo: On this Wayland desktop.*$2" "$E2E_DIR/app.log")" -eq 1
  check "$1: no stale pointer in the line" test "$(line_dark)" -eq 0
  e2e_focus_ruler
  xdotool key --window "$RULER" ctrl+r
  for i in $(seq 30); do [ "$(geometry_of "$RULER")" = 60x810+930+135 ] && break; sleep 0.1; done
  check "$1: the ruler answers keys ($(geometry_of "$RULER"))" test "$(geometry_of "$RULER")" = 60x810+930+135
  xdotool key --window "$RULER" ctrl+r
  sleep 1
  check "$1: one notice only" test "$(notices | wc -l)" -eq 1
  kill -TERM "$E2E_APP_PID"
  check "$1: ends on SIGTERM" e2e_wait_exit 5
  check "$1: exit code 0 (${E2E_APP_RC:-none})" test "${E2E_APP_RC:-1}" -eq 0
  cp "$E2E_DIR/app.log" "$E2E_DIR/app-${1// /-}.log"
}
fresh_ini() { printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"; }

fresh_ini
cast_run
expect_notice "no portal" "no screen-sharing portal"

cast_start_portal --no-screencast
cast_run
expect_notice "no ScreenCast interface" "cannot share the screen"
cast_stop_portal

cast_start_portal --mode decline
cast_run
expect_notice "declined" "was declined"
check "declined: no token stored" bash -c "! grep -q RestoreToken '$INI'"
cast_stop_portal

# A token the portal rejects: asked again without it, the new one stored.
cast_start_portal
printf '[Wayland]\nRestoreToken=stale-token\n' >>"$INI"
cast_run
check "rejected token: asked again without it" cast_wait_call \
  'e.get("call") == "SelectSources" and "restore_token" not in e["options"]'
check "rejected token: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
sleep 1
check "rejected token: no notice" test -z "$(notices)"
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 5
check "rejected token: the new token replaces it" grep -q '^RestoreToken=token-' "$INI"
cast_stop_portal

# A portal without cursor metadata: the cursor hidden, never embedded (it
# would be read as the colour under the pointer).
fresh_ini
cast_start_portal --cursor-modes 3
cast_run
check "no cursor metadata offered: cursor_mode hidden" cast_wait_call \
  'e.get("call") == "SelectSources" and e["options"]["cursor_mode"] == 1'
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 5
cast_stop_portal

# A portal that never answers: start-up does not wait, and SIGTERM ends the
# program at once while the request is pending.
fresh_ini
cast_start_portal --mode hang
cast_run
check "pending request: the ruler is up" test -n "$RULER"
check "pending request: Start was asked" cast_wait_call 'e.get("call") == "Start"'
kill -TERM "$E2E_APP_PID"
check "pending request: ends at once on SIGTERM" e2e_wait_exit 2
cast_stop_portal

# The portal closes the session (the user stops sharing from the desktop)
# while the producer goes on: as when the stream ends, the program's stream
# leaves PipeWire, and neither the cast's pointer nor its colour stays.
fresh_ini
cast_start_portal
echo "100 200" >"$CURSOR_FILE"
cast_run
check "session closed: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
line_shows_position() { local i; for i in $(seq 25); do [ "$(line_dark)" -gt 0 ] && return 0; sleep 0.2; done; return 1; }
check "session closed: before it, the line shows the cast's pointer" line_shows_position
check "session closed: the program reads a stream" test "$(cast_node_named scalimo count)" -eq 1
kill -USR1 "$CAST_PORTAL_PID"
check "session closed: Closed is sent" cast_wait_call '"closed" in e'
stream_gone() { local i; for i in $(seq 50); do [ "$(cast_node_named scalimo count)" -eq 0 ] && return 0; sleep 0.1; done; return 1; }
check "session closed: the program's stream leaves PipeWire" stream_gone
expect_notice "session closed" "has ended"
check "session closed: the producer still runs" kill -0 "$CAST_PRODUCER_PID"
cast_stop_portal
echo none >"$CURSOR_FILE"

# The producer stops: the stream ends.
fresh_ini
cast_start_portal
cast_run
check "stream ends: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
sleep 1
kill "$CAST_PRODUCER_PID"
expect_notice "stream ends" "has ended"
cast_stop_portal

# PipeWire goes away during the cast.
cast_start_producer
fresh_ini
cast_start_portal
cast_run
check "PipeWire gone: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
sleep 1
kill "$CAST_PIPEWIRE_PID"
expect_notice "PipeWire gone" "has ended"
cast_stop_portal

# No PipeWire at all: the portal cannot hand over a connection.
fresh_ini
cast_start_portal
cast_run
expect_notice "PipeWire absent" "PipeWire is missing"
cast_stop_portal
e2e_finish
