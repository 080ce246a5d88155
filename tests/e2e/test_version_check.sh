#!/usr/bin/env bash
# The online version check against a local HTTP server: a newer version asks
# at start-up and opens the download page on Yes; the same version is silent
# at start-up and told from the menu; a 404, a redirect and a server that
# never answers are failures from the menu, while the ruler stays responsive;
# the program ends without waiting for a check in progress. Hostile servers
# (a body that never ends, a huge header line, a slow drip) are failures that
# cost the program next to nothing and leave no thread behind, and SIGTERM
# during such a check ends the program at once.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
e2e_stub_xdg_open
INI=$E2E_DIR/app/scalimo.ini
SRV=$E2E_DIR/server
mkdir -p "$SRV"
echo "body:3.29" >"$SRV/mode"
python3 "$(dirname "$0")/version_server.py" "$SRV" &
E2E_PIDS+=($!)
for _ in $(seq 50); do [ -s "$SRV/port" ] && break; sleep 0.1; done
check "the local server listens" test -s "$SRV/port"
export SCALIMO_SITE_URL=http://127.0.0.1:$(cat "$SRV/port")

# Waits up to 5 s for the server to have been asked $1 times.
requests_reach() {
  local i
  for i in $(seq 50); do
    [ "$(grep -c . "$SRV/requests" 2>/dev/null)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
check_now() { e2e_focus_ruler && e2e_menu_keys Up Up Up Up Right Down Return; }
# What the program has spent so far: CPU time in clock ticks, bytes read by
# read() and the like (files and sockets), and its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
bytes_read() { awk '/^rchar:/ {print $2}' "/proc/$1/io"; }
thread_count() { ls "/proc/$1/task" | wc -l; }
# Waits up to $1 tenths of a second for the program to end.
ends_within_tenths() {
  local i
  for i in $(seq "$1"); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$E2E_APP_PID" 2>/dev/null
}
stop_program() {
  kill -TERM "$E2E_APP_PID"
  check "$1: ends on SIGTERM" e2e_wait_exit 5
}

# 1. A newer version, checked at start-up: the question; Yes opens the page.
printf '[General]\nStartupCheck=1\n' >"$INI"
e2e_run
check "newer: the start-up check asks the site" requests_reach 1
check "newer: the version file was asked for" test "$(head -1 "$SRV/requests")" = /lastver/version.txt
check "newer: a question appears at start-up" e2e_wait_dialog 10
check "newer: the question's icon is blue" test "$(e2e_dialog_icon_colour)" = blue
check "newer: answered Yes" e2e_answer_dialog
check "newer: Yes opens the download page" e2e_wait_opened "$SCALIMO_SITE_URL/download.htm"
stop_program newer

# 2. The same version, the file ending in a line break: nothing at start-up;
# from the menu the version is current (an information, no question).
echo 'body:3.28\n' >"$SRV/mode"
: >"$SRV/requests"
: >"$E2E_DIR/opened.txt"
e2e_run
check "same: the start-up check asks the site" requests_reach 1
sleep 3 # the result is picked up within a second; give it time to show anything
check "same: nothing shown at start-up" test -z "$(e2e_message_dialog)"
check "same: Check Now from the menu" check_now
check "same: the menu's check asks the site" requests_reach 2
check "same: a message appears" e2e_wait_dialog 10
check "same: with the information icon" test "$(e2e_dialog_icon_colour)" = blue
check "same: answered" e2e_answer_dialog
sleep 1
check "same: it was no question: nothing opened" test ! -s "$E2E_DIR/opened.txt"
stop_program same

# 3, 4. A 404 and a redirect from the menu: the failure message. The
# redirect's target is never fetched. Start-up checks are off from here.
printf '[General]\nStartupCheck=0\n' >"$INI"
for mode in 404 redirect; do
  echo "$mode" >"$SRV/mode"
  : >"$SRV/requests"
  e2e_run
  check "$mode: Check Now from the menu" check_now
  check "$mode: the site is asked" requests_reach 1
  check "$mode: a message appears" e2e_wait_dialog 10
  check "$mode: with the error icon" test "$(e2e_dialog_icon_colour)" = red
  check "$mode: answered" e2e_answer_dialog
  check "$mode: only the version file was asked for" test "$(sort -u "$SRV/requests")" = /lastver/version.txt
  stop_program "$mode"
done

# 5. A server that never answers: the ruler goes on working while the check
# waits, and the failure is told after the time limit.
echo silent >"$SRV/mode"
: >"$SRV/requests"
e2e_run
check "silent: Check Now from the menu" check_now
check "silent: the site is asked" requests_reach 1
check "silent: the ruler answers keys while the check waits" e2e_choose_5_percent
check "silent: no message while the server keeps silent" test -z "$(e2e_message_dialog)"
check "silent: a message appears after the time limit" e2e_wait_dialog 30
check "silent: with the error icon" test "$(e2e_dialog_icon_colour)" = red
check "silent: answered" e2e_answer_dialog
stop_program silent

# 6. The end of the program does not wait for a check that is still waiting:
# it ends well within the check's 10 s limit.
printf '[General]\nStartupCheck=1\n' >"$INI"
: >"$SRV/requests"
e2e_run
check "exit while waiting: the start-up check asks the site" requests_reach 1
stop_program "exit while waiting"
check "exit while waiting: no message on the way" test -z "$(e2e_message_dialog)"

# 7. Hostile servers, from the menu: each is a failure, and the whole check,
# measured from before it to 3 s after its message, reads less than 512 KB
# (the version file is 64 bytes at most, the headers 16 KB), uses less than
# 2 s of CPU time and leaves no thread behind. Generous bounds: a normal
# check reads a few KB in a few milliseconds.
printf '[General]\nStartupCheck=0\n' >"$INI"
HZ=$(getconf CLK_TCK)
for mode in endless hugeheader drip; do
  echo "$mode" >"$SRV/mode"
  : >"$SRV/requests"
  e2e_run
  pid=$E2E_PROG_PID
  sleep 1
  threads0=$(thread_count "$pid") read0=$(bytes_read "$pid") cpu0=$(cpu_ticks "$pid")
  check "$mode: Check Now from the menu" check_now
  check "$mode: the site is asked" requests_reach 1
  check "$mode: a message appears" e2e_wait_dialog 30
  check "$mode: with the error icon" test "$(e2e_dialog_icon_colour)" = red
  sleep 3 # anything still reading after the failure shows in the counters
  read=$(($(bytes_read "$pid") - read0)) cpu=$(($(cpu_ticks "$pid") - cpu0)) threads=$(thread_count "$pid")
  check "$mode: read $read bytes, less than 512 KB" test "$read" -lt 524288
  check "$mode: used $cpu CPU ticks, less than 2 s" test "$cpu" -lt $((2 * HZ))
  check "$mode: $threads threads, as before the check ($threads0)" test "$threads" -le "$threads0"
  check "$mode: answered" e2e_answer_dialog
  stop_program "$mode"
done

# 8. SIGTERM half a second into a start-up check that a hostile server keeps
# busy: the program ends within 1.5 s, without waiting for the check.
printf '[General]\nStartupCheck=1\n' >"$INI"
for mode in endless hugeheader drip; do
  echo "$mode" >"$SRV/mode"
  : >"$SRV/requests"
  e2e_run
  check "$mode at exit: the start-up check asks the site" requests_reach 1
  sleep 0.5
  kill -TERM "$E2E_APP_PID"
  check "$mode at exit: ends within 1.5 s of SIGTERM" ends_within_tenths 15
  check "$mode at exit: ended" e2e_wait_exit 10
done
e2e_finish
