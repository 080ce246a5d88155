# Helpers for the tests on GNOME's own compositor: a headless Mutter 43 (or
# gnome-shell 43) with XWayland, the real xdg-desktop-portal and
# xdg-desktop-portal-gnome, PipeWire and WirePlumber, all on a session bus of
# the test's own whose service folder holds only the portal's three services.
# The tests' hands are mutter_ctl.py (Mutter's RemoteDesktop, ScreenCast and
# DisplayConfig interfaces: pointer, frames, scale, the permission store) and
# a native window of known pixels (pattern_window.py). Source after lib.sh
# (the session's functions need only E2E_DIR and the array E2E_PIDS, so that
# bench/cpu.sh uses them too).
#   mutter_start [options]; mutter_start_portal; mutter_install "$1"; mutter_run; ...
#
# Runs as root (CI; Mutter 43 and gnome-shell 43 run as root) or as any
# user; the program runs as the same user. Mutter starts XWayland only when
# /tmp/.X11-unix has mode 1777: as root that is mended, otherwise the
# session fails with a message.
source "$(dirname "${BASH_SOURCE[0]}")/bus.sh"

E2E_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Fails the test with a message (a component that cannot start is a failure,
# never a skip).
mutter_die() { echo "FAIL: $*" >&2; exit 1; }

# Starts the session: bus, PipeWire, WirePlumber, the compositor, XWayland
# and the tests' pointer. Options:
#   --monitors "1920x1080 1920x1080"   virtual monitors (default one 1920x1080)
#   --fractional                        Mutter's scale-monitor-framebuffer
#                                       feature (logical layout, any scale)
#   --shell                             gnome-shell instead of mutter (with a
#                                       private system bus)
# Sets WAYLAND_DISPLAY, DISPLAY, XAUTHORITY; MUTTER_CONNECTORS (Meta-0 ...).
mutter_start() {
  local monitors="1920x1080" fractional="" shell=""
  MUTTER_SHELL=""
  while [ $# -gt 0 ]; do
    case $1 in
    --monitors) monitors=$2; shift ;;
    --fractional) fractional=1 ;;
    --shell) shell=1 MUTTER_SHELL=1 ;;
    *) mutter_die "mutter_start: unknown option $1" ;;
    esac
    shift
  done
  # Each session in a folder of its own (also when started in a subshell):
  # its runtime folder, logs, frames.
  MUTTER_DIR=$(mktemp -d "$E2E_DIR/session.XXXXXX") || mutter_die "no folder for the session"
  chmod 755 "$MUTTER_DIR"
  MUTTER_PORTAL_LOG=$MUTTER_DIR/portal-calls.log # dbus-monitor of the ScreenCast portal's calls
  local t
  for t in dbus-daemon dbus-monitor dbus-update-activation-environment pipewire wireplumber gst-launch-1.0 \
    /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gnome /usr/libexec/xdg-permission-store; do
    command -v "$t" >/dev/null || mutter_die "missing $t (scripts/deps.sh installs it)"
  done
  if [ -n "$shell" ]; then command -v gnome-shell >/dev/null || mutter_die "missing gnome-shell"
  else command -v mutter >/dev/null || mutter_die "missing mutter"; fi
  /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); from gi.repository import Gtk; import cairo' 2>/dev/null ||
    mutter_die "python3-gi with GTK 3 and cairo missing (gir1.2-gtk-3.0, python3-gi-cairo)"
  # Mutter starts XWayland only when /tmp/.X11-unix may be written by
  # everyone (mode 1777, as the system makes it); an X server started by
  # root before may have left it 755.
  if [ -d /tmp/.X11-unix ] && [ -z "$(find /tmp/.X11-unix -maxdepth 0 -perm -1777)" ]; then
    [ "$(id -u)" -eq 0 ] && chmod 1777 /tmp/.X11-unix
    [ -n "$(find /tmp/.X11-unix -maxdepth 0 -perm -1777)" ] ||
      mutter_die "/tmp/.X11-unix is not mode 1777: XWayland cannot start"
  fi

  export XDG_RUNTIME_DIR=$MUTTER_DIR/run HOME=$MUTTER_DIR/home XDG_DATA_HOME=$MUTTER_DIR/data
  export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
  export GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 LIBGL_ALWAYS_SOFTWARE=1
  export XDG_CONFIG_HOME=$MUTTER_DIR/config
  mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
  chmod 700 "$XDG_RUNTIME_DIR"
  # Only the portal, its GNOME backend and the permission store can be
  # started on this bus; nothing installed besides answers in their place.
  mkdir -p "$MUTTER_DIR/services"
  local s
  for s in org.freedesktop.portal.Desktop:/usr/libexec/xdg-desktop-portal \
    org.freedesktop.impl.portal.desktop.gnome:/usr/libexec/xdg-desktop-portal-gnome \
    org.freedesktop.impl.portal.PermissionStore:/usr/libexec/xdg-permission-store; do
    printf '[D-BUS Service]\nName=%s\nExec=%s\n' "${s%%:*}" "${s#*:}" >"$MUTTER_DIR/services/${s%%:*}.service"
  done
  e2e_bus_conf "$MUTTER_DIR/bus.conf" session "unix:path=$XDG_RUNTIME_DIR/bus" "$MUTTER_DIR/services"
  MUTTER_PIDS=()
  dbus-daemon --nofork --config-file="$MUTTER_DIR/bus.conf" >"$MUTTER_DIR/dbus.log" 2>&1 &
  mutter_keep $!
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/bus" ] || mutter_die "the session bus did not start: $(cat "$MUTTER_DIR/dbus.log")"
  # Every call to the ScreenCast portal, for the checks on what was asked.
  dbus-monitor --session "interface='org.freedesktop.portal.ScreenCast'" >"$MUTTER_PORTAL_LOG" 2>&1 &
  mutter_keep $!

  pipewire >"$MUTTER_DIR/pipewire.log" 2>&1 &
  mutter_keep $!
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || mutter_die "pipewire did not start: $(tail -5 "$MUTTER_DIR/pipewire.log")"
  wireplumber >"$MUTTER_DIR/wireplumber.log" 2>&1 &
  mutter_keep $!

  if [ -n "$fractional" ]; then
    # The keyfile backend (GSETTINGS_BACKEND=keyfile) reads this file.
    gsettings set org.gnome.mutter experimental-features "['scale-monitor-framebuffer']" ||
      mutter_die "gsettings could not set Mutter's experimental features"
  fi
  local args=(--headless --wayland) m
  for m in $monitors; do args+=(--virtual-monitor "$m"); done
  MUTTER_LOG=$MUTTER_DIR/compositor.log
  if [ -n "$shell" ]; then
    mutter_start_system_bus
    gnome-shell "${args[@]}" >"$MUTTER_LOG" 2>&1 &
  else
    mutter "${args[@]}" >"$MUTTER_LOG" 2>&1 &
  fi
  MUTTER_PID=$!
  mutter_keep $!
  export WAYLAND_DISPLAY=wayland-0
  DISPLAY=""
  for i in $(seq 300); do
    kill -0 "$MUTTER_PID" 2>/dev/null || break
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$MUTTER_LOG" | head -1)
    XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    [ -n "$DISPLAY" ] && [ -n "$XAUTHORITY" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] &&
      DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY xdpyinfo >/dev/null 2>&1 && break
    DISPLAY=""
    sleep 0.1
  done
  [ -n "$DISPLAY" ] || mutter_die "the compositor or its XWayland did not start: $(tail -20 "$MUTTER_LOG")"
  export DISPLAY XAUTHORITY
  # The portal's backend draws its dialog on this display; xdg-desktop-portal
  # picks the backend by the desktop's name.
  dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    XDG_DATA_HOME HOME GSETTINGS_BACKEND NO_AT_BRIDGE ||
    mutter_die "could not pass the display to the bus's services"

  coproc MUTTER_CTL { exec /usr/bin/python3 "$E2E_SRC/mutter_ctl.py" 2>>"$MUTTER_DIR/mutter_ctl.log"; }
  mutter_keep "$MUTTER_CTL_PID"
  # Plain descriptors: a coprocess's own are closed in subshells, and the
  # helpers below run in command substitutions.
  exec {MCTL_TO}>&"${MUTTER_CTL[1]}" {MCTL_FROM}<&"${MUTTER_CTL[0]}"
  mutter_ctl state || mutter_die "Mutter's D-Bus interfaces do not answer: $MCTL_REPLY"
  MUTTER_STATE=$MCTL_REPLY
  MUTTER_CONNECTORS=$(mutter_monitor_field '["connector"]')
  # A pointer device now, as a desktop with a mouse has: XWayland's seat
  # gets its pointer from it.
  mutter_ctl pointer "${MUTTER_CONNECTORS%% *}" 8 8 || mutter_die "no RemoteDesktop pointer: $MCTL_REPLY"
}

# A process of the session: ended by mutter_stop, or at the test's end.
mutter_keep() { MUTTER_PIDS+=("$1"); E2E_PIDS+=("$1"); }

# Ends the session (the program first, if it runs), so that the next one
# starts afresh; the bus's services end with their bus.
mutter_stop() {
  [ -n "${E2E_APP_PID:-}" ] && kill -TERM "$E2E_APP_PID" 2>/dev/null && e2e_wait_exit 5
  mutter_stop_session
}
# The session alone (the benchmark has no program of lib.sh's).
mutter_stop_session() {
  if [ -n "${MUTTER_CTL_PID:-}" ]; then
    echo quit >&"$MCTL_TO" 2>/dev/null
    exec {MCTL_TO}>&- {MCTL_FROM}<&-
  fi
  local running=" $(jobs -p | tr '\n' ' ') " p i
  for p in "${MUTTER_PIDS[@]}"; do [[ $running == *" $p "* ]] && kill "$p" 2>/dev/null; done
  for p in "${MUTTER_PIDS[@]}"; do
    for i in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    [[ $running == *" $p "* ]] && kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  MUTTER_PIDS=()
  unset MUTTER_CTL_PID
  # XWayland (Mutter's child) ends after it; the next session's would
  # otherwise find its display number taken.
  local xpid=""
  [ -n "${DISPLAY:-}" ] && xpid=$(tr -dc 0-9 2>/dev/null <"/tmp/.X${DISPLAY#:}-lock")
  if [ -n "$xpid" ] && [ "$(cat "/proc/$xpid/comm" 2>/dev/null)" = Xwayland ] &&
    [ "$(stat -c %u "/proc/$xpid")" = "$(id -u)" ]; then
    for i in $(seq 50); do kill -0 "$xpid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$xpid" 2>/dev/null && kill -KILL "$xpid"
  fi
}

# gnome-shell wants a system bus (accounts, login manager): a private one
# that answers nothing but the bus itself.
mutter_start_system_bus() {
  e2e_bus_conf "$MUTTER_DIR/system-bus.conf" system "unix:path=$XDG_RUNTIME_DIR/system_bus"
  dbus-daemon --nofork --config-file="$MUTTER_DIR/system-bus.conf" >"$MUTTER_DIR/system-bus.log" 2>&1 &
  mutter_keep $!
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system_bus
  local i
  for i in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/system_bus" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/system_bus" ] || mutter_die "the private system bus did not start"
}

# One command to mutter_ctl.py; its answer (less "ok ") in MCTL_REPLY. True
# when it answered ok.
mutter_ctl() {
  echo "$*" >&"$MCTL_TO"
  local line=""
  read -r -t 60 line <&"$MCTL_FROM"
  MCTL_REPLY=${line#ok}
  MCTL_REPLY=${MCTL_REPLY# }
  [ "${line%% *}" = ok ]
}

# A field of every monitor of the last state, one a line (python subscript).
mutter_monitor_field() { # '["connector"]'
  /usr/bin/python3 -c 'import json, sys
for m in json.loads(sys.argv[1]): print(m'"$1"')' "$MUTTER_STATE" | tr '\n' ' ' | sed 's/ $//'
}

# The portal: its GNOME backend first, until it serves the ScreenCast
# interface (it does once it has seen Mutter's; the portal asks it at its
# own start for the cursor modes), then the portal itself. Fails the test
# when either does not come up.
mutter_start_portal() {
  local i
  for i in $(seq 100); do
    gdbus introspect --session -d org.freedesktop.impl.portal.desktop.gnome -o /org/freedesktop/portal/desktop \
      2>/dev/null | grep -q 'interface org.freedesktop.impl.portal.ScreenCast' && break
    sleep 0.1
  done
  [ "$i" -lt 100 ] || mutter_die "xdg-desktop-portal-gnome serves no ScreenCast interface"
  MUTTER_CURSOR_MODES=""
  for i in $(seq 100); do
    MUTTER_CURSOR_MODES=$(gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
      -m org.freedesktop.DBus.Properties.Get org.freedesktop.portal.ScreenCast AvailableCursorModes 2>/dev/null |
      sed -n 's/.*uint32 \([0-9]*\).*/\1/p')
    [ -n "$MUTTER_CURSOR_MODES" ] && break
    sleep 0.1
  done
  [ -n "$MUTTER_CURSOR_MODES" ] || mutter_die "xdg-desktop-portal serves no ScreenCast interface"
}

# The native window of known pixels, maximized on the primary monitor;
# waits until a frame shows it and sets PATTERN_X0, PATTERN_Y0 (where its
# pixel 0,0 lies, in the layout's coordinates, as X11 clients count them)
# and PATTERN_UNIT (how many of those one of its pixels covers: the scale in
# Mutter's physical layout, else 1).
mutter_start_pattern() {
  local i
  rm -f "$MUTTER_DIR/pattern.ready"
  GDK_BACKEND=wayland /usr/bin/python3 "$E2E_SRC/pattern_window.py" "$MUTTER_DIR/pattern.ready" \
    >"$MUTTER_DIR/pattern.log" 2>&1 &
  mutter_keep $!
  for i in $(seq 100); do [ -s "$MUTTER_DIR/pattern.ready" ] && break; sleep 0.1; done
  [ -s "$MUTTER_DIR/pattern.ready" ] || mutter_die "the pattern window did not draw: $(cat "$MUTTER_DIR/pattern.log")"
  for i in $(seq 20); do
    # gnome-shell starts in its overview: leave it.
    [ -n "$MUTTER_SHELL" ] && gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
      -m org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive "<false>" >/dev/null
    mutter_shots "$MUTTER_DIR/pattern" && pattern_origin "$MUTTER_DIR/pattern" && return 0
    sleep 0.3
  done
  mutter_die "no frame shows the pattern window ($(cat "$MUTTER_DIR/pattern.ready"))"
}

# One frame of every monitor, without the pointer: PREFIX-CONNECTOR.png.
mutter_shots() { # prefix
  local c
  for c in $MUTTER_CONNECTORS; do mutter_ctl shot "$c" "$1-$c.png" || return 1; done
}

# The colours (#RRGGBB, each once) of the frames PREFIX-*.png under the
# pixel X, Y of the layout: one, or with a scale several frame pixels that
# a program may take for it.
frame_colours() { # prefix x y
  mutter_ctl frame "$2" "$3" || return 1
  local c x0 y0 x1 y1
  read -r c x0 y0 x1 y1 <<<"$MCTL_REPLY"
  convert "$1-$c.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -depth 8 txt:- |
    sed -n 's/.* #\([0-9A-F]\{6\}\).*/#\1/p' | sort -u | tr '\n' ' ' | sed 's/ $//'
}
# The colour at the top left of those: the one for the layout's pixel in
# Mutter's physical layout or without a scale.
frame_colour() { # prefix x y
  mutter_ctl frame "$2" "$3" || return 1
  local c x0 y0 x1 y1
  read -r c x0 y0 x1 y1 <<<"$MCTL_REPLY"
  convert "$1-$c.png" -format "%[hex:p{$x0,$y0}]" info:- | sed 's/^/#/' | cut -c1-7
}

# The colour (#RRGGBB) the pattern has at the point X, Y of the layout.
pattern_colour() { # x y
  local x=$((($1 - PATTERN_X0) / PATTERN_UNIT)) y=$((($2 - PATTERN_Y0) / PATTERN_UNIT))
  printf '#%02X%02X%02X\n' $((x & 255)) $((y & 255)) $((((x >> 8) & 15) | (((y >> 8) & 15) << 4)))
}

# Reads from the frames PREFIX-*.png where the pattern's pixel 0,0 lies:
# the pixel at 400,200 tells which of the pattern's it is. False unless
# the pixels around agree (the window is there, each of its pixels whole).
pattern_origin() { # prefix
  local c r g b px py x y
  PATTERN_UNIT=1
  [ "$(mutter_monitor_field '["layout"]' | cut -d' ' -f1)" = 2 ] &&
    PATTERN_UNIT=$(mutter_monitor_field '["scale"]' | cut -d' ' -f1 | cut -d. -f1)
  c=$(frame_colour "$1" 400 200) || return 1
  r=$((16#${c:1:2})) g=$((16#${c:3:2})) b=$((16#${c:5:2}))
  px=$(((b & 15) << 8 | r)) py=$(((b >> 4) << 8 | g))
  PATTERN_X0=$((400 - px * PATTERN_UNIT)) PATTERN_Y0=$((200 - py * PATTERN_UNIT))
  for x in 390 410 652; do
    for y in 190 210 334; do
      [ "$(frame_colour "$1" "$x" "$y")" = "$(pattern_colour "$x" "$y")" ] || return 1
    done
  done
}

# The program in a fresh folder, first start done, no version check; extra
# settings lines may follow as arguments ("[Section]" "Key=value" ...).
mutter_install() {
  e2e_install "$1"
  MUTTER_INI=$E2E_DIR/app/scalimo.ini
  printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$MUTTER_INI"
  shift
  [ $# -gt 0 ] && printf '%s\n' "$@" >>"$MUTTER_INI"
  return 0
}

# The program on XWayland of the Wayland session; waits for its ruler.
mutter_run() {
  e2e_start
  e2e_wait_ruler 20 || { cat "$E2E_DIR/app.log" >&2; mutter_die "ruler window did not appear"; }
}

# The ScreenCast portal's method calls so far, one a line: "Method" or
# "Method restore_token=TOKEN" (from dbus-monitor's log).
mutter_portal_calls() {
  awk '/^method call/ && /interface=org.freedesktop.portal.ScreenCast/ {
         if (m != "") print m t; m = $0; sub(/.*member=/, "", m); t = ""; want = 0; next }
       /^(method|signal|error)/ { if (m != "") print m t; m = ""; t = ""; next }
       /string "restore_token"/ { want = 1; next }
       want && /string "/ { v = $0; sub(/.*string "/, "", v); sub(/".*/, "", v); t = " restore_token=" v; want = 0 }
       END { if (m != "") print m t }' "$MUTTER_PORTAL_LOG"
}

# The restore token in the program's settings file, or nothing.
mutter_ini_token() { sed -n 's/^RestoreToken=//p' "$MUTTER_INI" | tr -d '\r'; }
