#!/usr/bin/env bash
# The command line: --version and --help answer in one line each without
# opening a window, and without a display the program says so in one line
# and ends with status 1 (no abort, no core).
source "$(dirname "$0")/lib.sh"
APP=$1
ulimit -c 0

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$APP" --version 2>&1); rc=$?
check "--version: exit 0 ($rc)" test "$rc" -eq 0
check "--version: one line with the version ($out)" bash -c "[[ '$out' =~ ^Scalimo\ [0-9]+\.[0-9]+$ ]]"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$APP" --help 2>&1); rc=$?
check "--help: exit 0 ($rc)" test "$rc" -eq 0
check "--help: one line naming the options" bash -c "[ \$(printf '%s\n' \"\$1\" | wc -l) -eq 1 ] && [[ \"\$1\" == *--version* ]]" _ "$out"

for display in unset :199; do
  if [ "$display" = unset ]; then
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$APP" 2>&1 >/dev/null); rc=$?
  else
    err=$(env -u WAYLAND_DISPLAY DISPLAY=$display "$APP" 2>&1 >/dev/null); rc=$?
  fi
  check "no display ($display): exit 1 ($rc)" test "$rc" -eq 1
  check "no display ($display): one line on standard error ($err)" \
    bash -c "[ \$(printf '%s\n' \"\$1\" | wc -l) -eq 1 ] && [[ \"\$1\" == 'Scalimo: cannot open the display'* ]]" _ "$err"
done

# With a display, other arguments are ignored: the ruler comes up.
e2e_start_x 1920x1080
e2e_install "$APP"
E2E_ARGS=(--unknown-option file.txt)
e2e_run
check "other arguments: the ruler shows" test -n "$RULER"
kill -TERM "$E2E_APP_PID"
check "other arguments: ends on SIGTERM" e2e_wait_exit 5
e2e_finish
