#!/usr/bin/env bash
# The settings file when something goes wrong around it: the program still
# ends within a few seconds of being told to, says on standard error when the
# file could not be written, and leaves the file as the row expects. Every
# row runs a fresh program in a fresh folder.
source "$(dirname "$0")/lib.sh"
BIN=$1
DEADLINE=5 # seconds from the trigger to the end of the program
e2e_start_x 1920x1080

# before:  the settings file at the start
#   known  a short file written by hand (Color=4 and a note)
#   fifo   a FIFO instead of a file
#   tall   a monitor table entered by hand, 2147483647 pixels tall; ruler upright
#   far    a monitor table entered by hand, 2147483000 pixels wide starting at 2147483000
# as:      who runs the program
#   root   the user of the test
#   fsize  root, with files limited to 512 bytes (SIGXFSZ ignored, so a write
#          fails with EFBIG as on a full disk); the new file needs more
#   nobody nobody, with the folder read-only (555, owned by root)
# end:     how the program is told to end
#   term         SIGTERM
#   dialog-term  Alt+F4, and SIGTERM while the "Unable to write" message waits
#   x-TERM       Ctrl+Shift+F2 (5% transparency), then the X server gets SIGTERM
#   x-KILL       the same, with SIGKILL
# window:  expected size of the ruler window, "-" for any
# stderr:  unable = "Unable to write to <full path>:"; quiet = no such line
# rc:      expected exit status (Qt ends the process with 1 when the X server goes)
# after:   same = byte for byte as before; fifo = still a FIFO; lines ... = these
#          whole lines are in the file
ROWS=(
  # name       | before | as     | end         | window   | stderr | rc | after
  "full-disk   | known  | fsize  | term        | -        | unable | 0  | same"
  "fifo        | fifo   | root   | term        | -        | unable | 0  | fifo"
  "tall-screen | tall   | root   | term        | 60x32767 | quiet  | 0  | lines ManualCfg=1 M1L=0 M1T=0 M1W=1920 M1H=2147483647 Rotate=1"
  "far-screen  | far    | root   | term        | 60x810   | quiet  | 0  | lines ManualCfg=1 M1L=2147483000 M1T=0 M1W=2147483000 M1H=1080 Rotate=1"
  "read-only   | known  | nobody | term        | -        | unable | 0  | same"
  "dialog-up   | known  | nobody | dialog-term | -        | unable | 0  | same"
  "x-gone      | known  | root   | x-TERM      | -        | quiet  | 1  | lines Transparency=5% Color=4 ;written-by-hand"
  "x-killed    | known  | root   | x-KILL      | -        | quiet  | 1  | lines Transparency=5% Color=4 ;written-by-hand"
)

prepare() { # before
  case $1 in
    known) printf '[Display]\nColor=4\n;written-by-hand\n' >"$INI" ;;
    fifo) mkfifo "$INI" ;;
    tall) printf '[Display]\nRotate=1\n[Monitors]\nManualCfg=1\nCount=1\nM1L=0\nM1T=0\nM1W=1920\nM1H=2147483647\n' >"$INI" ;;
    far) printf '[Display]\nRotate=1\n[Monitors]\nManualCfg=1\nCount=1\nM1L=2147483000\nM1T=0\nM1W=2147483000\nM1H=1080\n' >"$INI" ;;
  esac
}

run_as() { # as
  case $1 in
    root) E2E_RUNAS=() ;;
    fsize) E2E_RUNAS=(bash -c 'trap "" XFSZ; exec prlimit --fsize=512 -- "$@"' limited) ;;
    nobody)
      chmod 644 "$INI"
      chmod 555 "$(dirname "$INI")"
      E2E_RUNAS=(runuser -u nobody -- env HOME=/tmp XDG_RUNTIME_DIR=/tmp DISPLAY="$DISPLAY") ;;
  esac
}

message_dialog() { xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null | head -1; }

# Waits for the end; a message dialog on the way is noted in DIALOG_SEEN.
wait_end_without_dialog() {
  local i
  DIALOG_SEEN=""
  for i in $(seq $((DEADLINE * 10))); do
    e2e_wait_exit 0 && return 0
    [ -n "$(message_dialog)" ] && DIALOG_SEEN=yes
    sleep 0.1
  done
  e2e_wait_exit 0
}

trigger() { # end; checks what happens on the way and the deadline
  local i dialog=""
  case $1 in
    term)
      kill -TERM "$E2E_PROG_PID"
      wait_end_without_dialog
      check "$name: ends within ${DEADLINE}s of SIGTERM" e2e_wait_exit 0
      check "$name: no message dialog on the way" test -z "$DIALOG_SEEN" ;;
    dialog-term)
      for i in 1 2 3; do
        e2e_focus_ruler
        xdotool key --window "$RULER" alt+F4 2>/dev/null
        for _ in $(seq 30); do
          dialog=$(message_dialog)
          [ -n "$dialog" ] && break 2
          sleep 0.1
        done
      done
      check "$name: Alt+F4 brings the message dialog" test -n "$dialog"
      kill -TERM "$E2E_PROG_PID"
      check "$name: ends within ${DEADLINE}s of SIGTERM with the dialog up" e2e_wait_exit "$DEADLINE" ;;
    x-*)
      check "$name: Ctrl+Shift+F2 chooses 5% transparency" e2e_choose_5_percent
      e2e_kill_x "${1#x-}"
      check "$name: ends within ${DEADLINE}s of the X server's SIG${1#x-}" e2e_wait_exit "$DEADLINE" ;;
  esac
}

for row in "${ROWS[@]}"; do
  IFS='|' read -r name before as end window said rc after <<<"$(sed 's/ *| */|/g; s/^ *//; s/ *$//' <<<"$row")"
  xdpyinfo >/dev/null 2>&1 || e2e_start_x 1920x1080 # after a row that ended the X server
  dir=$E2E_DIR/$name
  e2e_install "$BIN" "$dir"
  INI=$dir/scalimo.ini
  prepare "$before"
  run_as "$as"
  old=""
  [ -f "$INI" ] && old=$(sha256sum <"$INI")

  e2e_start
  if ! e2e_wait_ruler 10; then
    fail "$name: the ruler window appears"
    kill -KILL "$(e2e_program_pid)" "$E2E_APP_PID" 2>/dev/null
    e2e_wait_exit 5
    continue
  fi
  pass "$name: the ruler window appears"
  if [ "$window" != - ]; then
    geo=$(geometry_of "$RULER")
    check "$name: window size ${geo%%+*} is $window" test "${geo%%+*}" = "$window"
  fi

  E2E_APP_RC=""
  trigger "$end"
  if ! e2e_wait_exit 0; then # so that the next row finds only its own ruler
    kill -KILL "$E2E_PROG_PID" "$E2E_APP_PID" 2>/dev/null
    e2e_wait_exit 5
  fi
  check "$name: exit status ${E2E_APP_RC:-none} is $rc" test "${E2E_APP_RC:-none}" = "$rc"

  case $said in
    unable) check "$name: stderr says Unable to write to $INI" grep -qF "Unable to write to $INI:" "$E2E_DIR/app.log" ;;
    quiet) check "$name: stderr has no Unable to write" bash -c "! grep -q 'Unable to write' '$E2E_DIR/app.log'" ;;
  esac
  case $after in
    same) check "$name: settings file byte-identical" test "$(sha256sum <"$INI")" = "$old" ;;
    fifo) check "$name: settings file still a FIFO" test -p "$INI" ;;
    lines*) for line in ${after#lines}; do
              check "$name: settings file holds $line" grep -qx -- "$line" "$INI"
            done ;;
  esac
  check "$name: no temporary file left behind" \
    test "$(ls -A "$dir" | grep -v -e '^scalimo$' -e '^scalimo.ini$' -e '^Languages$' -e '^help$')" = ""
  [ -f "$E2E_DIR/app.log" ] && sed "s/^/  $name stderr: /" "$E2E_DIR/app.log"
  chmod 755 "$dir"
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$dir"
done
e2e_finish
