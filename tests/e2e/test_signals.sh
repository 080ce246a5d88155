#!/usr/bin/env bash
# Hang-up and interrupt: a signal that the program inherited as ignored stays
# ignored (nohup, or the "&" of a non-interactive shell for SIGINT), so it
# keeps running and showing the ruler; otherwise the signal ends it cleanly,
# writing the settings.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[General]\nStartupCheck=0\n' >"$INI"

mapped() { xwininfo -id "$RULER" 2>/dev/null | grep -q 'Map State: IsViewable'; }
running_and_mapped() { sleep 1; kill -0 "$E2E_APP_PID" 2>/dev/null && mapped; }

# Started as nohup starts it: SIGHUP ignored. This shell runs it with "&"
# and no job control, so SIGINT comes ignored as well.
E2E_RUNAS=(bash -c 'trap "" HUP; exec "$0"')
e2e_run
kill -HUP "$E2E_APP_PID"
check "SIGHUP ignored by the parent: still running and mapped" running_and_mapped
kill -INT "$E2E_APP_PID"
check "SIGINT ignored by the parent: still running and mapped" running_and_mapped
kill -TERM "$E2E_APP_PID"
check "SIGTERM still ends it" e2e_wait_exit 5
check "exit status 0" test "$E2E_APP_RC" -eq 0

# With the signals at their defaults, each ends the program and the settings
# are written.
for sig in HUP INT; do
  printf '[General]\nStartupCheck=0\n' >"$INI"
  E2E_RUNAS=(env --default-signal=HUP,INT)
  e2e_run
  kill -"$sig" "$E2E_APP_PID"
  check "SIG$sig ends it" e2e_wait_exit 5
  check "exit status 0 after SIG$sig" test "$E2E_APP_RC" -eq 0
  check "the settings are written after SIG$sig" grep -q '^\[Behavior\]' "$INI"
done
e2e_finish
