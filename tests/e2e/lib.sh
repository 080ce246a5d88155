# Helpers for the end-to-end tests: a private X server with a window manager,
# the real binary copied into a fresh folder, and checks on what it shows.
# Usage: source lib.sh; e2e_start_x 1920x1080; e2e_install "$1"; e2e_run; ...

set -u
E2E_FAILS=0
E2E_DIR=$(mktemp -d /tmp/scalimo-e2e.XXXXXX)
chmod 755 "$E2E_DIR"
E2E_PIDS=()
# Hermetic runs: the version check at start-up goes to a local port where
# nothing listens (tests that want a server set their own), and the user's
# configuration folder is a fresh one.
export SCALIMO_SITE_URL=http://127.0.0.1:1
export XDG_CONFIG_HOME=$E2E_DIR/config
# A first start speaks the locale's language: English unless a test asks
# for another, whoever runs the tests.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
# The private X server is an X11 session, also when the tests start from a
# terminal of a Wayland session.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE

e2e_cleanup() {
  # Only what still runs as this shell's job: the number of one that ended
  # may belong to another process by now.
  local running=" $(jobs -p | tr '\n' ' ') " p
  for p in "${E2E_PIDS[@]}"; do [[ $running == *" $p "* ]] && kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; E2E_FAILS=$((E2E_FAILS + 1)); }
pass() { echo "ok: $*"; }
check() { # check "description" command...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
e2e_finish() {
  [ "$E2E_FAILS" -eq 0 ] && { echo "all checks passed"; exit 0; }
  echo "$E2E_FAILS check(s) failed" >&2; exit 1
}

# The window managers e2e_start_x knows, beside "nowm": openbox, xfwm4
# without and with its compositor, metacity, Mutter and KWin on X11, i3.
E2E_WMS=(openbox xfwm4 xfwm4-compositor metacity mutter kwin i3)

source "$(dirname "${BASH_SOURCE[0]}")/bus.sh"

# A session bus of the test's own, which activates no service (an installed
# portal, panel or settings daemon would otherwise start and change what the
# window manager does), for the window manager and the program.
e2e_session_bus() {
  E2E_OUTER_BUS=${DBUS_SESSION_BUS_ADDRESS-unset} E2E_OUTER_RUNTIME=${XDG_RUNTIME_DIR-unset}
  export XDG_RUNTIME_DIR=$E2E_DIR/run
  mkdir -p "$XDG_RUNTIME_DIR" "$E2E_DIR/services"
  chmod 700 "$XDG_RUNTIME_DIR"
  rm -f "$XDG_RUNTIME_DIR/bus"
  e2e_bus_conf "$E2E_DIR/bus.conf" session "unix:path=$XDG_RUNTIME_DIR/bus" "$E2E_DIR/services"
  dbus-daemon --nofork --config-file="$E2E_DIR/bus.conf" >"$E2E_DIR/dbus.log" 2>&1 &
  E2E_BUS_PID=$!
  E2E_PIDS+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.1; done
}

# Starts window manager $1 (one of E2E_WMS) on $DISPLAY; its output goes to
# $E2E_DIR/$1.log. True once it manages the screen.
e2e_start_wm() {
  local wm=$1 log=$E2E_DIR/$1.log i
  # openbox needs no bus, and its tests have always run on the caller's.
  [ "$wm" = openbox ] || e2e_session_bus
  case $wm in
    openbox) openbox ;;
    xfwm4) xfwm4 --compositor=off ;;
    xfwm4-compositor) xfwm4 --compositor=on ;;
    metacity) metacity ;;
    mutter) LIBGL_ALWAYS_SOFTWARE=1 mutter --x11 --replace ;;
    kwin) LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb kwin_x11 --replace ;;
    i3)
      # No bar, no start-up programs, no configuration wizard.
      printf 'font pango:monospace 8\nfloating_modifier Mod1\n' >"$E2E_DIR/i3.config"
      i3 -c "$E2E_DIR/i3.config"
      ;;
    *) echo "unknown window manager $wm" >&2; return 1 ;;
  esac >"$log" 2>&1 &
  E2E_WM_PID=$!
  E2E_PIDS+=($!)
  for i in $(seq 150); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$E2E_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { cat "$log" >&2; echo "$wm did not start" >&2; return 1; }
  sleep 0.5 # the manager's own set-up after it has claimed the screen
}

# Starts Xvfb with one screen of the given size and a window manager on it
# (default openbox, see E2E_WMS); with "nowm" as the second argument, no
# window manager.
e2e_start_x() {
  local size=${1:-1920x1080} wm=${2:-openbox}
  local n
  for n in $(seq 100 199); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || break
  done
  export DISPLAY=:$n
  Xvfb "$DISPLAY" -screen 0 "${size}x24" -nolisten tcp -noreset >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  E2E_PIDS+=($!)
  E2E_WM_PID="" E2E_BUS_PID=""
  local i
  for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }
  [ "$wm" = nowm ] && return 0
  e2e_start_wm "$wm" || exit 1
}

# The child of the root window that holds window $1 (itself, or the window
# manager's frame around it), in hex.
e2e_toplevel_of() {
  local w root parent
  # No window (xwininfo -id 0 would wait for a click).
  [ -n "$1" ] && [ "$(($1))" -ne 0 ] || return 1
  w=$(printf '0x%x' "$1")
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  for _ in 1 2 3 4 5 6; do
    parent=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id:/{print $4}')
    [ -z "$parent" ] && return 1
    [ "$parent" = "$root" ] && { echo "$w"; return 0; }
    w=$parent
  done
  return 1
}

# True when window $1 lies above window $2 (xwininfo lists the root's
# children from the top down).
e2e_above() {
  local a b order
  a=$(e2e_toplevel_of "$1") && b=$(e2e_toplevel_of "$2") || return 1
  order=$(xwininfo -root -children | awk '/^     0x/{print $1}' | grep -n -x -e "$a" -e "$b" | cut -d: -f2)
  [ "$(head -1 <<<"$order")" = "$a" ] && [ "$(wc -l <<<"$order")" -eq 2 ]
}

# Ends the X server started last with signal $1 (default TERM), as if it went
# away under the program, and waits until it is gone. The window manager ends
# with it; its session bus is ended here.
e2e_kill_x() {
  kill -"${1:-TERM}" "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null
  rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}" # left behind after SIGKILL
  if [ -n "${E2E_WM_PID:-}" ]; then
    local i
    for i in $(seq 50); do kill -0 "$E2E_WM_PID" 2>/dev/null || break; sleep 0.1; done
    kill "$E2E_WM_PID" 2>/dev/null
    wait "$E2E_WM_PID" 2>/dev/null
  fi
  if [ -n "${E2E_BUS_PID:-}" ]; then
    kill "$E2E_BUS_PID" 2>/dev/null
    wait "$E2E_BUS_PID" 2>/dev/null
    E2E_BUS_PID=""
    # The caller's bus again, for a window manager that needs none.
    if [ "$E2E_OUTER_BUS" = unset ]; then unset DBUS_SESSION_BUS_ADDRESS; else export DBUS_SESSION_BUS_ADDRESS=$E2E_OUTER_BUS; fi
    if [ "$E2E_OUTER_RUNTIME" = unset ]; then unset XDG_RUNTIME_DIR; else export XDG_RUNTIME_DIR=$E2E_OUTER_RUNTIME; fi
  fi
}

# Lays out a portable folder (default $E2E_DIR/app): the binary and the
# language files beside it.
e2e_install() {
  local bin=$1 dir=${2:-$E2E_DIR/app}
  mkdir -p "$dir"
  cp "$bin" "$dir/scalimo"
  [ -d "$(dirname "$bin")/Languages" ] && cp -r "$(dirname "$bin")/Languages" "$dir/"
  [ -d "$(dirname "$bin")/help" ] && cp -r "$(dirname "$bin")/help" "$dir/"
  E2E_APP=$dir/scalimo
}

# Starts the program without waiting for anything; sets E2E_APP_PID.
e2e_start() {
  "${E2E_RUNAS[@]}" "$E2E_APP" "${E2E_ARGS[@]}" >"$E2E_DIR/app.log" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
  E2E_PROG_PID=""
  E2E_ENDED_PID=""
  RULER=""
}

# Waits up to $1 seconds (default 10) for the ruler window; true and RULER and
# E2E_PROG_PID set if it appeared.
e2e_wait_ruler() {
  local i
  for i in $(seq $((${1:-10} * 10))); do
    RULER=$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null | head -1)
    [ -n "$RULER" ] && break
    sleep 0.1
  done
  [ -n "$RULER" ] || return 1
  E2E_PROG_PID=$(e2e_program_pid)
  sleep 0.5 # first paint
}

# Starts the program and waits for its ruler window; sets E2E_APP_PID, RULER
# and E2E_PROG_PID.
e2e_run() {
  e2e_start
  e2e_wait_ruler || { cat "$E2E_DIR/app.log" >&2; echo "ruler window did not appear" >&2; exit 1; }
}
E2E_RUNAS=()
E2E_ARGS=()

# The program's own process. E2E_APP_PID is the program itself, unless
# E2E_RUNAS forks: runuser stays the parent and waits, so a signal meant for
# the program goes to its child (runuser would pass SIGTERM on and kill the
# program two seconds later, whatever the program does with it).
e2e_program_pid() {
  local p=$E2E_APP_PID i
  for i in 1 2 3 4; do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$E2E_APP" ] && { echo "$p"; return 0; }
    p=$(pgrep -P "$p" | head -1)
    [ -n "$p" ] || return 1
  done
  return 1
}

# Waits up to $1 seconds (default 5; 0 only looks) for the program to end;
# true if it did, with its exit status in E2E_APP_RC.
e2e_wait_exit() {
  local i n=$((${1:-5} * 10))
  for i in $(seq 0 "$n"); do
    [ "${E2E_ENDED_PID:-}" = "$E2E_APP_PID" ] && return 0 # status already taken
    if ! kill -0 "$E2E_APP_PID" 2>/dev/null; then
      wait "$E2E_APP_PID" 2>/dev/null
      E2E_APP_RC=$?
      E2E_ENDED_PID=$E2E_APP_PID
      return 0
    fi
    [ "$i" -lt "$n" ] && sleep 0.1
  done
  return 1
}

# Window geometry "WxH+X+Y" of a window, from xwininfo.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print w "x" h "+" x "+" y}'
}

# Colour "#RRGGBB" of one pixel of a screenshot.
pixel_of() { # file x y
  convert "$1" -format "%[hex:p{$2,$3}]" info:- | sed 's/^/#/' | cut -c1-7
}

screenshot() { import -window root "$1"; }

# Gives the ruler the keyboard focus and waits until the window manager and
# the program agree on it (keys sent earlier may be dropped).
e2e_focus_ruler() {
  local i
  for i in $(seq 50); do
    timeout 2 xdotool windowactivate --sync "$RULER" >/dev/null 2>&1 || timeout 2 xdotool windowfocus --sync "$RULER" >/dev/null 2>&1
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$RULER" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  return 1
}

# Presses Ctrl+Shift+F2 until the window manager reads 5% transparency (242
# of 255 opaque) from the ruler; a key sent before the focus settles is lost.
e2e_choose_5_percent() {
  local attempt i
  for attempt in 1 2 3; do
    e2e_focus_ruler
    xdotool key --window "$RULER" ctrl+shift+F2
    for i in $(seq 20); do
      xprop -id "$RULER" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q '= 4076008178$' && return 0
      sleep 0.1
    done
  done
  return 1
}

# The program's shown popup menus: mapped, override-redirect, top-level.
e2e_popup_menus() {
  local w info
  for w in $(xwininfo -root -children | awk '/"scalimo"/{print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && echo "$w"
  done
}

# Right-clicks the ruler at 700,540 and, once its menu shows, types the keys
# (for example Up Up Return). False if no menu appeared.
e2e_menu_keys() {
  local i
  xdotool mousemove 700 540 click 3
  for i in $(seq 30); do [ -n "$(e2e_popup_menus)" ] && break; sleep 0.1; done
  [ -n "$(e2e_popup_menus)" ] || return 1
  sleep 0.3
  xdotool key --delay 80 "$@"
}

# The about box's window, if one shows (its title is " About...").
e2e_about_box() { xdotool search --onlyvisible --name '^ About\.\.\.' 2>/dev/null | head -1; }

# Waits up to $1 seconds (default 10) for the about box; sets ABOUT.
e2e_wait_about() {
  local i
  for i in $(seq $((${1:-10} * 10))); do
    ABOUT=$(e2e_about_box)
    [ -n "$ABOUT" ] && { sleep 0.8; return 0; } # first paint
    sleep 0.1
  done
  return 1
}

# The message dialog's window, if one shows (its title is " Scalimo").
e2e_message_dialog() { xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null | head -1; }

# Waits up to $1 seconds (default 10) for a message dialog; sets DIALOG.
e2e_wait_dialog() {
  local i
  DIALOG=""
  for i in $(seq $((${1:-10} * 10))); do
    DIALOG=$(e2e_message_dialog)
    [ -n "$DIALOG" ] && { sleep 0.5; return 0; } # first paint
    sleep 0.1
  done
  return 1
}

# Presses Return on the dialog (its first button has the focus) until it is
# gone; a key sent before the focus settles is lost. The key goes to the
# focused window rather than with --window: xdotool would send the release to
# the closed dialog by another way than the press, and the server would keep
# Return held down, repeating into whatever comes next.
e2e_answer_dialog() {
  local attempt i
  for attempt in 1 2 3; do
    timeout 2 xdotool windowactivate --sync "$DIALOG" >/dev/null 2>&1
    sleep 0.2
    xdotool key Return 2>/dev/null
    for i in $(seq 20); do
      xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null | grep -qx "$DIALOG" || return 0
      sleep 0.1
    done
  done
  return 1
}

# The colour of the dialog's icon, which Qt's style draws 32 pixels square
# at 24,24 of the dialog: "red" (the error icon) when strong red pixels
# outnumber strong blue ones, "blue" (information, question) when it is the
# other way round, "none" when the square has neither.
e2e_dialog_icon_colour() {
  local geo dx dy
  geo=$(geometry_of "$DIALOG")
  dx=${geo#*+}; dx=${dx%+*}; dy=${geo##*+}
  screenshot "$E2E_DIR/dialog.png"
  convert "$E2E_DIR/dialog.png" -crop "32x32+$((dx + 24))+$((dy + 24))" +repage -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 { r = $3; g = $4; b = $5
        if (r >= 160 && g <= 96 && b <= 96) red++
        if (b >= 128 && b > r + 60 && b > g + 20) blue++ }
      END { if (red + blue == 0) print "none"; else if (red > blue) print "red"; else print "blue" }'
}

# An xdg-open first in PATH that only records the addresses it is given, one
# a line, in $E2E_DIR/opened.txt (writable by anyone: the program may run as
# nobody).
e2e_stub_xdg_open() {
  mkdir -p "$E2E_DIR/stub"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$E2E_DIR/opened.txt" >"$E2E_DIR/stub/xdg-open"
  chmod 755 "$E2E_DIR/stub" "$E2E_DIR/stub/xdg-open"
  : >"$E2E_DIR/opened.txt"
  chmod 666 "$E2E_DIR/opened.txt"
  export PATH=$E2E_DIR/stub:$PATH
}

# Waits up to $2 seconds (default 5) for a line of opened.txt equal to $1.
e2e_wait_opened() {
  local i
  for i in $(seq $((${2:-5} * 10))); do
    grep -qxF "$1" "$E2E_DIR/opened.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Types a key on the ruler until the command succeeds, at most three times:
# a key sent before the focus settles is lost.
e2e_ruler_key_until() { # key command...
  local key=$1 attempt
  shift
  for attempt in 1 2 3; do
    e2e_focus_ruler
    xdotool key --window "$RULER" "$key"
    "$@" && return 0
  done
  return 1
}

# A session bus of the test's own, in $XDG_RUNTIME_DIR (made here when
# unset), that activates no service of its own accord: only what the test
# starts answers on it (an installed tray or panel service changes nothing).
e2e_start_bus() {
  export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$E2E_DIR/run}
  mkdir -p "$XDG_RUNTIME_DIR" "$E2E_DIR/bus-services"
  chmod 700 "$XDG_RUNTIME_DIR"
  e2e_bus_conf "$E2E_DIR/bus.conf" session "unix:path=$XDG_RUNTIME_DIR/bus" "$E2E_DIR/bus-services"
  dbus-daemon --nofork --config-file="$E2E_DIR/bus.conf" >"$E2E_DIR/dbus.log" 2>&1 &
  E2E_PIDS+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && return 0; sleep 0.1; done
  echo "the session bus did not start" >&2
  return 1
}

# The first shown window titled exactly $1, within 5 s; its id on standard output.
e2e_find_window() { # title
  local i w
  for i in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
