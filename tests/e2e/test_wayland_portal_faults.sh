#!/usr/bin/env bash
# What a portal, or another client of the session bus, may send that the
# program must not believe: replies of the wrong type, answers from a client
# that is not the portal, tokens that are too long, more streams than
# monitors, a node that does not exist. Each case with the stand-in portal:
# the program goes on (no crash), says what it should, and stores only a
# token the portal really gave.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"

e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
cast_start_session || exit 1
xdotool mousemove 1900 1000

fresh_ini() { printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"; }
said() { grep -q "Scalimo: On this Wayland desktop.*$1" "$E2E_DIR/app.log"; }
wait_said() { local i; for i in $(seq 50); do said "$1" && return 0; sleep 0.1; done; return 1; }
streams_of_program() { cast_node_named scalimo count; }
# Ends the program and checks that it was alive and ends cleanly.
finish() { # case
  check "$1: still running" kill -0 "$E2E_APP_PID"
  kill -TERM "$E2E_APP_PID"
  check "$1: ends on SIGTERM" e2e_wait_exit 5
  check "$1: exit code 0 (${E2E_APP_RC:-none})" test "${E2E_APP_RC:-1}" -eq 0
  cp "$E2E_DIR/app.log" "$E2E_DIR/app-${1// /-}.log"
}

# Replies of the wrong type: the portal failed, nothing crashes.
while read -r name opts; do
  fresh_ini
  # shellcheck disable=SC2086
  cast_start_portal $opts
  cast_run
  check "$name: the portal's failure is said" wait_said "portal failed"
  sleep 0.5
  finish "$name"
  check "$name: no token stored" bash -c "! grep -q RestoreToken '$INI'"
  cast_stop_portal
done <<'CASES'
streams-au --streams-type au
streams-struct --streams-type (ua{sv})
streams-a(uu) --streams-type a(uu)
streams-a(ua{ss}) --streams-type a(ua{ss})
streams-a(u) --streams-type a(u)
response-(ua{ss}) --response-type (ua{ss})
response-(u) --response-type (u)
CASES

# A position of the wrong type is left unsaid: the one stream still lies on
# the one monitor, and the cast runs.
for t in '((ii)(ii))' '(i)'; do
  fresh_ini
  cast_start_portal --streams-type "$t"
  cast_run
  check "position $t: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
  sleep 1
  check "position $t: nothing is said" bash -c "! grep -q 'On this Wayland desktop' '$E2E_DIR/app.log'"
  finish "position $t"
  cast_stop_portal
done

# Another client answers first: only the portal's answers count.
for kind in decline wrong-type token; do
  fresh_ini
  cast_start_portal --spoof "$kind"
  cast_run
  check "spoofed $kind: an answer was spoofed" cast_wait_call '"spoofed" in e'
  check "spoofed $kind: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
  sleep 1
  check "spoofed $kind: nothing is said" bash -c "! grep -q 'On this Wayland desktop' '$E2E_DIR/app.log'"
  check "spoofed $kind: one stream of the program's" test "$(streams_of_program)" -eq 1
  finish "spoofed $kind"
  check "spoofed $kind: the portal's token is stored" grep -q '^RestoreToken=token-' "$INI"
  cast_stop_portal
done

# A token the portal rejects with an error reply (the real portal's answer
# to a token that is not a UUID): dropped, asked again without it once, and
# replaced by the new one.
fresh_ini
printf '[Wayland]\nRestoreToken=not-a-uuid\n' >>"$INI"
cast_start_portal --error-on-token
cast_run
check "error reply: asked again without the token" cast_wait_call \
  'e.get("call") == "SelectSources" and "restore_token" not in e["options"]'
check "error reply: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
sleep 1
check "error reply: nothing is said" bash -c "! grep -q 'On this Wayland desktop' '$E2E_DIR/app.log'"
finish "error reply"
check "error reply: the new token replaces it" grep -q '^RestoreToken=token-' "$INI"
check "error reply: the rejected one is gone" bash -c "! grep -q not-a-uuid '$INI'"
cast_stop_portal

# A megabyte token is not kept: the file stays small over several starts.
fresh_ini
cast_start_portal --token-size 1048576
for run in 1 2 3; do
  : >"$CAST_LOG"
  cast_run
  cast_wait_call 'e.get("call") == "OpenPipeWireRemote"' >/dev/null
  sleep 0.5
  finish "long token, start $run"
done
check "long token: no token stored" bash -c "! grep -q RestoreToken '$INI'"
check "long token: the file stays small ($(stat -c %s "$INI") bytes)" test "$(stat -c %s "$INI")" -lt 4096
cast_stop_portal

# Thousands of streams: at most one per monitor is opened.
fresh_ini
cast_start_portal --streams 5001
cast_run
check "5001 streams: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
sleep 2
check "5001 streams: one stream of the program's ($(streams_of_program))" test "$(streams_of_program)" -eq 1
check "5001 streams: a few descriptors ($(ls /proc/$E2E_APP_PID/fd | wc -l))" \
  test "$(ls /proc/$E2E_APP_PID/fd | wc -l)" -lt 200
finish "5001 streams"
cast_stop_portal

# A node that does not exist: no other video source is read in its place
# (the producer's pattern would show in the line and the magnifier).
for node in 99999 0 4294967295; do
  fresh_ini
  CAST_NODE=$node cast_start_portal
  echo "100 200" >"$CURSOR_FILE"
  cast_run
  check "node $node: asked" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
  sleep 2
  check "node $node: no stream of the program's is left" test "$(streams_of_program)" -eq 0
  finish "node $node"
  echo none >"$CURSOR_FILE"
  cast_stop_portal
done
# The compositor ends the cast because the monitors changed: a new cast
# with the token, without a notice. A cast that ends otherwise stays ended.
fresh_ini
cast_start_portal --accept-issued
cast_run
check "monitors change: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
xrandr --setmonitor half 960/254x1080/286+0+0 screen >/dev/null
kill -USR1 "$CAST_PORTAL_PID"
check "monitors change: the session is closed" cast_wait_call '"closed" in e'
check "monitors change: asked again with the token" cast_wait_call \
  'e.get("call") == "SelectSources" and e["options"].get("restore_token", "").startswith("token-")'
calls() { grep -c "\"call\": \"$1\"" "$CAST_LOG"; }
wait_calls() { local i; for i in $(seq 50); do [ "$(calls "$1")" -eq "$2" ] && return 0; sleep 0.1; done; return 1; }
check "monitors change: the cast is back" wait_calls OpenPipeWireRemote 2
sleep 2
check "monitors change: nothing is said" bash -c "! grep -q 'On this Wayland desktop' '$E2E_DIR/app.log'"
# The user stops sharing, the monitors stay: ended for the run.
kill -USR1 "$CAST_PORTAL_PID"
check "then stopped: said" wait_said "has ended"
sleep 2
check "then stopped: not asked again ($(calls CreateSession))" test "$(calls CreateSession)" -eq 2
finish "monitors change"
xrandr --delmonitor half >/dev/null
cast_stop_portal

# Five runs against one producer: each gives its buffers back, so the last
# still reads frames.
line_shows_position() { local i; for i in $(seq 25); do [ "$(cast_line_dark)" -gt 0 ] && return 0; sleep 0.2; done; return 1; }
cast_start_portal
echo "100 200" >"$CURSOR_FILE"
for run in 1 2 3 4 5; do
  fresh_ini
  : >"$CAST_LOG"
  cast_run
  cast_wait_call 'e.get("call") == "OpenPipeWireRemote"' >/dev/null
  check "one producer, run $run: the line shows the cast's pointer" line_shows_position
  finish "one producer, run $run"
done
echo none >"$CURSOR_FILE"
cast_stop_portal

# A producer that truncates its unsealed buffers under the reader: its
# frames are not read in place, and the program lives on.
kill "$CAST_PRODUCER_PID"
wait "$CAST_PRODUCER_PID" 2>/dev/null
CAST_PRODUCER_SHRINK=1 cast_start_producer
fresh_ini
cast_start_portal
echo "100 200" >"$CURSOR_FILE"
cast_run
check "shrinking producer: the cast starts" cast_wait_call 'e.get("call") == "OpenPipeWireRemote"'
for i in $(seq 100); do grep -q 'buffers truncated' "$E2E_DIR/producer.log" && break; sleep 0.1; done
check "shrinking producer: the buffers were truncated" grep -q 'buffers truncated' "$E2E_DIR/producer.log"
sleep 2
finish "shrinking producer"
cast_stop_portal
e2e_finish
