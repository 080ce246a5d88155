# Helpers for the tests on a Wayland desktop: a headless sway with XWayland,
# run by an unprivileged user (sway refuses to run as root) in a session bus
# of its own that starts no service. Source after lib.sh; the program runs as that user too.
#   sway_start; sway_install "$1"; sway_run; ...; sway_stop
source "$(dirname "${BASH_SOURCE[0]}")/bus.sh"

SWAY_USER=scalimo-e2e

# Runs a command as the session's user with the session's environment.
as_sway() {
  runuser -u "$SWAY_USER" -- env XDG_RUNTIME_DIR="$SWAY_RUN" WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$SWAYSOCK" \
    DISPLAY="${SWAY_DISPLAY:-}" HOME="$SWAY_HOME" "$@"
}
sm() { as_sway swaymsg "$@"; }

# Starts sway with one 1920 x 1080 output of colour #123456; sets SWAYSOCK
# and SWAY_DISPLAY (XWayland's display).
sway_start() {
  id -u "$SWAY_USER" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER" || return 1
  SWAY_RUN=$E2E_DIR/run
  SWAY_HOME=$E2E_DIR/home
  SWAY_OUT=$E2E_DIR/out # written by the session's programs
  mkdir -p "$SWAY_RUN" "$SWAY_HOME" "$SWAY_OUT"
  chown "$SWAY_USER" "$SWAY_RUN" "$SWAY_HOME" "$SWAY_OUT"
  chmod 700 "$SWAY_RUN"
  cat >"$E2E_DIR/sway.config" <<'CONFIG'
output HEADLESS-1 resolution 1920x1080 bg #123456 solid_color
xwayland enable
CONFIG
  # The session's bus starts no service (its folder of services is empty):
  # an installed portal or tray would change what the test sees.
  mkdir -p "$E2E_DIR/sway-services"
  e2e_bus_conf "$E2E_DIR/sway-bus.conf" session "unix:dir=$SWAY_RUN" "$E2E_DIR/sway-services"
  runuser -u "$SWAY_USER" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$SWAY_HOME" \
    XDG_RUNTIME_DIR="$SWAY_RUN" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    dbus-run-session --config-file="$E2E_DIR/sway-bus.conf" -- sway -c "$E2E_DIR/sway.config" \
    >"$E2E_DIR/sway.log" 2>&1 &
  E2E_PIDS+=($!)
  local i
  SWAYSOCK=""
  for i in $(seq 100); do
    SWAYSOCK=$(ls "$SWAY_RUN"/sway-ipc.*.sock 2>/dev/null | head -1)
    [ -n "$SWAYSOCK" ] && sm -t get_version >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ -n "$SWAYSOCK" ] || { cat "$E2E_DIR/sway.log" >&2; echo "sway did not start" >&2; return 1; }
  sm exec "echo \$DISPLAY >$SWAY_OUT/display" >/dev/null
  for i in $(seq 100); do
    SWAY_DISPLAY=$(cat "$SWAY_OUT/display" 2>/dev/null)
    [ -n "$SWAY_DISPLAY" ] && as_sway xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "XWayland did not start" >&2
  return 1
}

# Ends the session (sway takes XWayland and the programs on it along); also
# when the test ends early.
sway_stop() {
  [ -n "${SWAYSOCK:-}" ] || return 0
  sm exit >/dev/null 2>&1
  SWAYSOCK=""
}
trap 'sway_stop; e2e_cleanup' EXIT

# The program in a folder the session's user may write (its settings file
# lies beside it), started for the first time before.
sway_install() {
  e2e_install "$1"
  printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$E2E_DIR/app/scalimo.ini"
  chown -R "$SWAY_USER" "$E2E_DIR/app"
}

# Starts the program through sway (so it gets the session's environment)
# and waits for the ruler window on XWayland; sets RULER.
sway_run() {
  sm exec "SCALIMO_SITE_URL=http://127.0.0.1:1 $E2E_APP >$SWAY_OUT/app.log 2>&1" >/dev/null
  local i
  RULER=""
  for i in $(seq 100); do
    RULER=$(as_sway xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null | head -1)
    [ -n "$RULER" ] && break
    sleep 0.1
  done
  [ -n "$RULER" ] || { cat "$SWAY_OUT/app.log" >&2; echo "ruler window did not appear" >&2; return 1; }
  sleep 0.5 # first paint
}

# The window of that name in sway's tree: "x y width height floating".
sway_window() {
  sm -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n, floating):
    if n.get("name") == sys.argv[1]:
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"], "floating" if floating else "tiled")
        sys.exit(0)
    for c in n.get("nodes", []):
        walk(c, floating)
    for c in n.get("floating_nodes", []):
        walk(c, True)
walk(json.load(sys.stdin), False)' "$1"
}

# A screenshot of the whole output by grim, as PNG.
sway_screenshot() {
  as_sway grim "$SWAY_OUT/shot.png" && cp "$SWAY_OUT/shot.png" "$1"
}
