#!/usr/bin/env bash
# CPU use, start-up time and memory of the real program on a private X server
# (Xvfb 1920x1080x24 with openbox), compared with a bare Qt window.
#
#   bench/cpu.sh [BUILD_DIR]        (default: $SCALIMO_BUILD_DIR, else build/)
#
# Needs BUILD_DIR/scalimo and, from bench/, scalimo_bare_window and
# scalimo_wait_window:
#   cmake --build build --target scalimo scalimo_bare_window scalimo_wait_window
#
# Environment:
#   SCALIMO_BENCH_SECONDS  length of each CPU measurement (default 30)
#   SCALIMO_BENCH_SETTLE   seconds between the window showing and a CPU
#                          measurement starting (default 2)
#   SCALIMO_BENCH_STARTS   timed starts of each program (default 7)
#   SCALIMO_BENCH_KEEP     non-empty: keep the work folder (logs, settings)
#   SCALIMO_BENCH_SCENARIOS  the CPU scenarios to run (default "a b c d e f y z
#                          k l": k and l are KRuler's; w and v below)
#   SCALIMO_BENCH_ROUNDS   rounds of the CPU scenarios: the whole list runs
#                          again, so the programs take turns; each figure
#                          is the median of its rounds, the rounds listed
#                          under the results (default 1)
#   SCALIMO_BENCH_MENUS    menu openings counted per program and round
#                          (default 40)
#   SCALIMO_BENCH_MENU_ROUNDS  rounds of menu openings, the programs taking
#                          turns; the median is reported (default 3)
#   SCALIMO_BENCH_BEFORE   another build folder (an earlier version) whose
#                          scalimo runs in the same run beside this one:
#                          each of the scenarios a-f right after this
#                          build's, its menu openings, alternating starts and
#                          its memory, in a "before" column
#
# Wake-ups: the voluntary and involuntary context switches of all the
# program's threads (/proc/PID/task/*/status) over the measured wall time,
# per second. The pointer moves by XTest (xdotool mousemove_relative), which
# makes raw motion as a real mouse does.
# CPU: utime + stime of the program's process from /proc/PID/stat over the
# measured wall time, as % of one core. Those are counted in clock ticks
# (10 ms) by sampling, so a program that runs in short bursts reads a few
# ticks more or less from run to run; the run time the scheduler keeps in
# nanoseconds (/proc/PID/task/*/schedstat) is given beside it. Scenarios y and
# z are the floor: the bare window with timers that do nothing at the ruler's
# intervals (40 ms for the information line; 40 and 20 ms when the ruler also
# sticks to the pointer). Each scenario runs in a fresh copy of
# the program folder with its own settings file, so only the ruler starts.
# The pointer mover is one xdotool process running a generated script; its
# own CPU is not counted.
# Start-up: from just before the fork to the window being mapped, seen on one
# X connection by scalimo_wait_window; each program is started once untimed
# first (warm file cache), then the timed starts alternate between the two.
# Memory: VmRSS (and its anonymous, file-backed and shared parts) 3 s after
# the start; for each CPU scenario also VmRSS at the end of its measurement.
#
# Scenarios w and v, not in the default list, run the program as on a
# Wayland session (WAYLAND_DISPLAY set; Xvfb stands in for XWayland): it
# reads the screen and the pointer from a screen cast, as in
# tests/e2e/test_wayland_cast.sh, whose helpers (tests/e2e/wayland.sh) start
# a session bus of their own, pipewire and wireplumber, the tests' producer
# (tests/e2e/cast_producer.c, built with cc: one 1920x1080 BGRx stream at 25
# frames a second, the most the program takes, with cursor metadata) and
# the stand-in ScreenCast portal (python3 with gi). They need Debian's
# pipewire, pipewire-bin, wireplumber, libpipewire-0.3-dev, dbus and
# python3-gi; no daemon of the system and no root. w is scenario a on that
# path (the cast's cursor still at 960,540), v scenario b (the cast's cursor
# led along b's path every 20 ms; the producer sends it with its next
# frame). They run after the others, e.g.
#   SCALIMO_BENCH_SCENARIOS="a w v" SCALIMO_BENCH_SECONDS=20 bench/cpu.sh build
#
# Scenarios m and n, not in the default list either, run the program on a
# real GNOME compositor: a headless Mutter 43 (software GL) with XWayland,
# the real xdg-desktop-portal and xdg-desktop-portal-gnome, PipeWire, and a
# native window of known pixels filling the screen under the ruler, all
# started by the end-to-end helpers (tests/e2e/mutter.sh; Debian's mutter,
# xdg-desktop-portal-gnome, gir1.2-gtk-3.0, python3-gi-cairo,
# gstreamer1.0-plugins-good). The cast is allowed beforehand in the
# portal's permission store, so no dialog shows. m is scenario a there (the
# pointer parked at 960,540 by Mutter's RemoteDesktop interface), n scenario
# b (the pointer led along b's path every 20 ms through RemoteDesktop; the
# mover's CPU and Mutter's are not counted). Mutter needs /tmp/.X11-unix at
# mode 1777 (made so when this runs as root). E.g.
#   SCALIMO_BENCH_SCENARIOS="a b m n" SCALIMO_BENCH_SECONDS=20 bench/cpu.sh build
#
# Start-ups: each row of START_SCENARIOS below is timed, alternating with the
# bare window and the before build's same row; only the starts run with e.g.
#   SCALIMO_BENCH_SCENARIOS=" " SCALIMO_BENCH_MENU_ROUNDS=0 SCALIMO_BENCH_STARTS=9 bench/cpu.sh build
set -u

# --- the scenarios ----------------------------------------------------------------
# One CPU scenario a row, run in this order:
#   key       its letter in SCALIMO_BENCH_SCENARIOS and in the results
#   program   scalimo; bare: the bare window with timers that do nothing;
#             kruler: KRuler at the middle of the screen
#   settings  what the settings file holds besides make_folder's defaults:
#             Section/Key=value, comma-separated; - for none
#   moves     still: nothing (the pointer parked at 960,540); pointer: the
#             pointer led along the path below every 20 ms; drag: magnifier 2
#             dragged every 20 ms; cast: the screen cast's cursor led along
#             the path; mutter: Mutter's pointer led along it
#   session   x11: the private X server; wayland: the stand-in screen cast
#             (scenarios w, v below); mutter: headless Mutter (m, n)
#   timers    the bare window's timers, in ms (program bare only); - for none
#   results   the scenario's line in the results table
# The x11 rows of scalimo also run with the before build (SCALIMO_BENCH_BEFORE).
CPU_SCENARIOS=(
  # key|program|settings|moves|session|timers|results
  "a|scalimo|-|still|x11|-|default start, pointer still"
  "b|scalimo|-|pointer|x11|-|default, pointer moving every 20 ms"
  "c|scalimo|Behavior/StickToMouse=1|still|x11|-|stick-to-mouse, pointer still"
  "d|scalimo|Behavior/StickToMouse=1|pointer|x11|-|stick-to-mouse, pointer moving every 20 ms"
  "e|scalimo|Display/PMTShow=1|still|x11|-|precise tool shown, pointer still"
  "f|scalimo|Display/PMTShow=1|drag|x11|-|precise tool shown, magnifier 2 dragged every 20 ms"
  "z|bare|-|still|x11|40|floor: bare window, a 40 ms timer that does nothing"
  "y|bare|-|still|x11|40 20|floor: bare window, 40 and 20 ms timers that do nothing"
  "k|kruler|-|still|x11|-|KRuler, pointer still"
  "l|kruler|-|pointer|x11|-|KRuler, pointer moving every 20 ms across it"
  "w|scalimo|-|still|wayland|-|Wayland path: default start, the screen cast's pointer still"
  "v|scalimo|-|cast|wayland|-|Wayland path: default, the screen cast's pointer moving every 20 ms"
  "m|scalimo|-|still|mutter|-|headless Mutter, the real portal's cast: default start, pointer still"
  "n|scalimo|-|mutter|mutter|-|headless Mutter, the real portal's cast: pointer moving every 20 ms"
)
# One start-up a row: a name, the settings (as above), what the results say
# of it. The first row is the default start, the one of the main results
# table; each is timed to the window mapped and to its first frame.
START_SCENARIOS=(
  # name|settings|results
  "hidden|-|default start (the scale hidden)"
  "shown|Display/Scale=1|the scale shown"
)
declare -A sc_program sc_settings sc_moves sc_session sc_timers sc_results
sc_keys=()
for row in "${CPU_SCENARIOS[@]}"; do
  IFS='|' read -r k prog set mv ses tim res <<<"$row"
  sc_keys+=("$k")
  sc_program[$k]=$prog sc_settings[$k]=$set sc_moves[$k]=$mv sc_session[$k]=$ses sc_timers[$k]=$tim sc_results[$k]=$res
done
declare -A st_settings st_results
st_names=()
for row in "${START_SCENARIOS[@]}"; do
  IFS='|' read -r n set res <<<"$row"
  st_names+=("$n")
  st_settings[$n]=$set st_results[$n]=$res
done

# The private X server is an X11 session also when this runs in a terminal
# of a Wayland session (the program would take the Wayland path).
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-${SCALIMO_BUILD_DIR:-$here/../build}}" 2>/dev/null && pwd) || {
  echo "no build folder: ${1:-${SCALIMO_BUILD_DIR:-$here/../build}}" >&2; exit 1; }
seconds=${SCALIMO_BENCH_SECONDS:-30}
settle=${SCALIMO_BENCH_SETTLE:-2}
starts=${SCALIMO_BENCH_STARTS:-7}
scenarios=${SCALIMO_BENCH_SCENARIOS:-a b c d e f y z k l}
menus=${SCALIMO_BENCH_MENUS:-40}
menu_rounds=${SCALIMO_BENCH_MENU_ROUNDS:-3}
rounds=${SCALIMO_BENCH_ROUNDS:-1}

app_bin=$build/scalimo
before=""
if [ -n "${SCALIMO_BENCH_BEFORE:-}" ]; then
  before=$(cd "$SCALIMO_BENCH_BEFORE" 2>/dev/null && pwd) && [ -x "$before/scalimo" ] ||
    { echo "no scalimo in SCALIMO_BENCH_BEFORE=$SCALIMO_BENCH_BEFORE" >&2; exit 1; }
fi
bare_bin=$build/bench/scalimo_bare_window
waiter=$build/bench/scalimo_wait_window
for f in "$app_bin" "$bare_bin" "$waiter"; do
  [ -x "$f" ] || { echo "missing $f; build it with:" >&2
    echo "  cmake --build $build --target scalimo scalimo_bare_window scalimo_wait_window" >&2; exit 1; }
done
# The desktop's own ruler, measured beside Scalimo where it does the same
# work (Debian's kruler; installed here when missing and we may).
if ! command -v kruler >/dev/null && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends kruler >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends kruler >/dev/null 2>&1; }
fi
kruler_bin=$(command -v kruler || true)
KRULER_TITLE="KRuler — KDE Screen Ruler"
for t in Xvfb openbox xdotool xprop xsetroot getconf awk; do
  command -v "$t" >/dev/null || { echo "missing $t (scripts/deps.sh installs it)" >&2; exit 1; }
done

APP_TITLE=Scalimo
BARE_TITLE="Scalimo bare window"
tck=$(getconf CLK_TCK)
work=$(mktemp -d /tmp/scalimo-bench.XXXXXX)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# KRuler keeps its settings in the home folder: a fresh one, its defaults.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
pids=()

cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  if [ -n "${SCALIMO_BENCH_KEEP:-}" ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ns() { date +%s%N; }
# utime + stime of a process, in clock ticks.
cpu_ticks() {
  local s
  s=$(cat "/proc/$1/stat" 2>/dev/null) || { echo -1; return; }
  s=${s##*) }
  set -- $s
  echo $(( ${12} + ${13} ))
}
# Run time of all the process's threads, in ns, as the scheduler counts it.
run_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d\n", t }'
}
# Context switches (voluntary and involuntary) of all the process's threads:
# how often they woke.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { printf "%d\n", s }'
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }
median() { # [printf format] ; numbers on stdin, separated by spaces or lines
  tr ' ' '\n' | grep -v '^$' | sort -g | awk -v f="${1:-%.1f}" '{ v[NR] = $1 }
    END { if (NR % 2) printf f, v[(NR + 1) / 2]; else printf f, (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# A shown window by its title; KRuler's (with a dash xdotool's pattern does
# not match) by its class, the largest one.
window_of() {
  if [ "$1" = "$KRULER_TITLE" ]; then
    local w best="" area=0 a
    for w in $(xdotool search --onlyvisible --class kruler 2>/dev/null); do
      a=$(xwininfo -id "$w" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w * h}')
      [ "${a:-0}" -gt "$area" ] && { area=$a; best=$w; }
    done
    echo "$best"
  else
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
  fi
}
window_pos() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'; }

# --- the X server and the window manager --------------------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
# One colour under every window: the first frame is the first pixel of a
# window that differs from it.
xsetroot -solid '#123456'

echo "# Scalimo CPU, start-up and memory benchmark"
echo
echo "- program: $app_bin"
[ -n "$before" ] && echo "- before: $before/scalimo"
echo "- KRuler: ${kruler_bin:-not installed} $( [ -n "$kruler_bin" ] && dpkg-query -W -f='${Version}' kruler 2>/dev/null)"
echo "- display $DISPLAY (Xvfb 1920x1080x24, openbox); clock ticks/s: $tck; cores: $(nproc)"
echo "- CPU measurements: ${seconds} s each, starting ${settle} s after the window showed"
echo "- load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# --- program folders ----------------------------------------------------------
# A folder with its own copy of the program and a settings file that keeps
# every default except: the first-start notice already seen, no version check
# (no network here), and what $settings and $extra_settings say
# (Section/Key=value, comma-separated; - for nothing).
settings_file() {
  { printf '%s\n' Behavior/StickToMouse=0 Display/PMTShow=0 Internal/FirstRun=0 General/StartupCheck=0
    printf '%s\n' "${settings:--}" "${extra_settings:--}" | tr ',' '\n'; } |
    awk '$0 == "-" || $0 == "" { next }
      { s = $0; sub(/\/.*/, "", s); kv = substr($0, length(s) + 2); k = kv; sub(/=.*/, "", k)
        if (!(s in seen)) { seen[s] = 1; order[++n] = s }
        if (!((s, k) in val)) keys[s] = keys[s] SUBSEP k
        val[s, k] = kv }
      END { for (i = 1; i <= n; i++) { s = order[i]; printf "[%s]\n", s
          m = split(substr(keys[s], 2), ks, SUBSEP); for (j = 1; j <= m; j++) print val[s, ks[j]] } }'
}
make_folder() { # name; the program of the build folder $from (default: the one measured)
  local dir=$work/$1 src=${from:-$build}
  mkdir -p "$dir"
  cp "$src/scalimo" "$dir/scalimo"
  for d in Languages help; do [ -d "$src/$d" ] && cp -r "$src/$d" "$dir/"; done
  settings_file >"$dir/settings.template"
  cp "$dir/settings.template" "$dir/scalimo.ini"
  echo "$dir"
}

# Starts a program under the waiter, kept running; sets RUN_PID, RUN_MS and
# RUN_WAITER. False when its window did not show.
start_kept() { # title log program...
  local title=$1 log=$2
  shift 2
  "$waiter" -k -t 30 "$title" "$@" >"$log.wait" 2>"$log" &
  RUN_WAITER=$!
  pids+=($RUN_WAITER)
  RUN_PID="" RUN_MS=""
  local line=""
  for _ in $(seq 600); do
    line=$(head -1 "$log.wait" 2>/dev/null)
    [ -n "$line" ] && break
    kill -0 "$RUN_WAITER" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$line" ] || { echo "window \"$title\" did not show:" >&2; cat "$log" >&2; return 1; }
  read -r RUN_MS RUN_PID <<<"$line"
}
stop_kept() {
  kill -TERM "$RUN_PID" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$RUN_WAITER" 2>/dev/null || break; sleep 0.05; done
  kill -KILL "$RUN_PID" 2>/dev/null
  wait "$RUN_WAITER" 2>/dev/null
}

# The pointer's path: across the whole ruler and past both ends, above and
# below it (the default ruler is 1440x60 at 240,510), one point every 20 ms.
moves=$(( (seconds + settle + 10) * 50 ))
# Moved by XTest (mousemove_relative), as a real mouse moves it: the server
# reports raw motion; xdotool's mousemove warps the pointer, which a real
# mouse never does. XTest's relative motion is not accelerated.
awk -v n="$moves" 'BEGIN { px = 960; py = 540; print "mousemove 960 540"; for (i = 0; i < n; i++) {
  t = i * 6.283185 / 150; x = int(960 + 800 * sin(t)); y = int(540 + 70 * sin(3 * t))
  printf "mousemove_relative -- %d %d\nsleep 0.02\n", x - px, y - py; px = x; py = y } }' >"$work/mover.xdo"
# The drag of a magnifier: grabbed at 100,60 of the second (the small
# magnifiers start at 867,493, over the middle of the ruler), then led round
# an ellipse above the ruler, one point every 20 ms.
awk -v n="$moves" 'BEGIN { print "mousemove 967 553"; print "mousedown 1"; px = 967; py = 553; for (i = 0; i < n; i++) {
  t = i * 6.283185 / 150; x = int(967 + 600 * sin(t)); y = int(353 + 200 * cos(t))
  printf "mousemove_relative -- %d %d\nsleep 0.02\n", x - px, y - py; px = x; py = y } }' >"$work/drag.xdo"

# --- CPU scenarios ------------------------------------------------------------
declare -A cpu_pct cpu_sec wall_sec followed run_pct rss_end wake_rate
# With move 3 the pointer is the screen cast's (scenarios w and v): its
# cursor metadata led along the pointer's path.
# A row of CPU_SCENARIOS by its key; key- is the row run with the before build.
cpu_scenario() { # key
  local key=$1 row=${1%-} move dir mover="" win pos_a pos_b script=$work/mover.xdo title=$APP_TITLE
  case ${sc_moves[$row]} in
  still) move=0 ;; pointer) move=1 ;; drag) move=2 ;; cast) move=3 ;; mutter) move=4 ;;
  *) echo "scenario $row: no such movement: ${sc_moves[$row]}" >&2; return 1 ;;
  esac
  if [[ $key == *- ]]; then
    dir=$(from=$before settings=${sc_settings[$row]} make_folder "cpu-$row-before")
  else
    dir=$(settings=${sc_settings[$row]} make_folder "cpu-$key")
  fi
  xdotool mousemove 960 540
  if [ "${sc_program[$row]}" = bare ]; then
    title=$BARE_TITLE
    SCALIMO_BARE_TIMERS=${sc_timers[$row]} start_kept "$title" "$dir/app.log" "$bare_bin" || return 1
  else
    start_kept "$title" "$dir/app.log" "$dir/scalimo" || return 1
  fi
  sleep "$settle"
  win=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
  if [ "$move" = 2 ]; then
    win=$(xdotool search --onlyvisible --name "^Scalimo Magnifier 2\$" 2>/dev/null | head -1)
    script=$work/drag.xdo
  fi
  if [ "$move" = 3 ]; then
    /usr/bin/python3 "$work/cursor_mover.py" "$CURSOR_FILE" "$moves" &
    mover=$!
    pids+=($mover)
    sleep 0.2
  elif [ "$move" = 4 ]; then
    /usr/bin/python3 "$work/rd_mover.py" "$moves" 2>/dev/null | /usr/bin/python3 "$here/../tests/e2e/mutter_ctl.py" >/dev/null 2>&1 &
    mover=$!
    pids+=($mover)
    sleep 0.2
  elif [ "$move" != 0 ]; then
    xdotool "$script" 2>"$work/mover.log" &
    mover=$!
    pids+=($mover)
    sleep 0.2
  fi
  pos_a=$(window_pos "$win")
  local t_a c_a t_b c_b r_a r_b w_a w_b
  t_a=$(now_ns); c_a=$(cpu_ticks "$RUN_PID"); r_a=$(run_ns "$RUN_PID"); w_a=$(wakeups "$RUN_PID")
  sleep "$seconds"
  t_b=$(now_ns); c_b=$(cpu_ticks "$RUN_PID"); r_b=$(run_ns "$RUN_PID"); w_b=$(wakeups "$RUN_PID")
  pos_b=$(window_pos "$win")
  rss_end[$key]=$(status_kb "$RUN_PID" VmRSS)
  local cast_read=1
  [ -n "${WAYLAND_DISPLAY:-}" ] && ! grep -q libpipewire "/proc/$RUN_PID/maps" 2>/dev/null && cast_read=""
  [ -n "$mover" ] && { kill "$mover" 2>/dev/null; wait "$mover" 2>/dev/null; }
  [ "$move" = 2 ] && xdotool mouseup 1
  stop_kept
  [ -n "$cast_read" ] || { echo "scenario $key: the program did not read the screen cast" >&2; return 1; }
  if [ "$c_a" -lt 0 ] || [ "$c_b" -lt 0 ]; then echo "scenario $key: the program ended early" >&2; return 1; fi
  wall_sec[$key]=$(awk -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  cpu_sec[$key]=$(awk -v t="$((c_b - c_a))" -v k="$tck" 'BEGIN { printf "%.2f", t / k }')
  cpu_pct[$key]=$(awk -v t="$((c_b - c_a))" -v k="$tck" -v a="$t_a" -v b="$t_b" \
    'BEGIN { printf "%.2f", 100 * t / k / ((b - a) / 1e9) }')
  run_pct[$key]=$(awk -v r="$((r_b - r_a))" -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.2f", 100 * r / (b - a) }')
  wake_rate[$key]=$(awk -v w="$((w_b - w_a))" -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.1f", w / ((b - a) / 1e9) }')
  if [ "$move" != 0 ]; then
    [ "$pos_a" != "$pos_b" ] && followed[$key]="moved ($pos_a -> $pos_b)" || followed[$key]="stayed at $pos_a"
  else
    followed[$key]="-"
  fi
  echo "scenario $key: ${cpu_pct[$key]} % of one core (${cpu_sec[$key]} s CPU in ${wall_sec[$key]} s; scheduler: ${run_pct[$key]} %; ${wake_rate[$key]} wake-ups/s); moved window: ${followed[$key]}; VmRSS at the end: ${rss_end[$key]} kB"
}

# The screen cast of scenarios w and v: started for the first of them,
# stopped after the last, the environment as before.
cast_up=""
cast_setup() {
  [ -n "$cast_up" ] && return 0
  local t rc
  for t in dbus-daemon pipewire wireplumber pw-dump cc pkg-config /usr/bin/python3; do
    command -v "$t" >/dev/null || { echo "scenarios w, v: missing $t (scripts/deps.sh installs it)" >&2; return 1; }
  done
  cast_saved_runtime=$XDG_RUNTIME_DIR
  cast_saved_bus=${DBUS_SESSION_BUS_ADDRESS-unset}
  E2E_DIR=$work/cast
  mkdir -p "$E2E_DIR"
  E2E_PIDS=()
  # shellcheck source=../tests/e2e/wayland.sh
  source "$here/../tests/e2e/wayland.sh"
  CAST_PRODUCER_FPS=25 cast_start_session && cast_start_portal
  rc=$?
  pids+=("${E2E_PIDS[@]}")
  cast_up=1
  [ $rc -eq 0 ] || { echo "scenarios w, v: the cast did not start (logs: $E2E_DIR)" >&2; cast_teardown; return 1; }
  # The cast's cursor along the pointer's path of scenario b, one point
  # every 20 ms, each written whole.
  cat >"$work/cursor_mover.py" <<'PY'
import math, os, sys, time
path, n = sys.argv[1], int(sys.argv[2])
start = time.monotonic()
for i in range(n):
    t = i * 6.283185 / 150
    with open(path + ".new", "w") as f:
        f.write("%d %d\n" % (960 + 800 * math.sin(t), 540 + 70 * math.sin(3 * t)))
    os.replace(path + ".new", path)
    time.sleep(max(0.0, start + (i + 1) * 0.02 - time.monotonic()))
PY
}
cast_teardown() {
  [ -n "$cast_up" ] || return 0
  local p
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${E2E_PIDS[@]}"; do wait "$p" 2>/dev/null; done
  export XDG_RUNTIME_DIR=$cast_saved_runtime
  if [ "$cast_saved_bus" = unset ]; then unset DBUS_SESSION_BUS_ADDRESS; else export DBUS_SESSION_BUS_ADDRESS=$cast_saved_bus; fi
  cast_up=""
}
wayland_scenario() { # key
  cast_setup || return 1
  echo "960 540" >"$CURSOR_FILE"
  export WAYLAND_DISPLAY=wayland-standin
  cpu_scenario "$1"
  unset WAYLAND_DISPLAY
}

# The Mutter session of scenarios m and n: started for the first of them and
# kept to the end; the environment of the others as it was. What the
# session's helpers export is kept apart and given to m and n only.
MUTTER_ENV="XDG_RUNTIME_DIR HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
  GSETTINGS_BACKEND NO_AT_BRIDGE LIBGL_ALWAYS_SOFTWARE DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  WAYLAND_DISPLAY DISPLAY XAUTHORITY"
env_save() { # prefix
  local v
  for v in $MUTTER_ENV; do
    if [ -n "${!v+x}" ]; then printf -v "$1_$v" '%s' "${!v}"; else printf -v "$1_$v" '%s' $'\x01'; fi
  done
}
env_load() { # prefix
  local v n
  for v in $MUTTER_ENV; do
    n=$1_$v
    if [ "${!n}" = $'\x01' ]; then unset "$v"; else export "$v=${!n}"; fi
  done
}
mutter_up=""
mutter_setup() {
  [ -n "$mutter_up" ] && return 0
  mutter_up=1
  env_save plain
  E2E_DIR=$work/mutter
  mkdir -p "$E2E_DIR"
  E2E_PIDS=()
  # shellcheck source=../tests/e2e/mutter.sh
  source "$here/../tests/e2e/mutter.sh"
  # The helpers end the whole run when a part of the session cannot start.
  mutter_start
  pids+=("${E2E_PIDS[@]}")
  mutter_start_portal
  mutter_start_pattern
  pids+=("${E2E_PIDS[@]}")
  mutter_token=$(cat /proc/sys/kernel/random/uuid)
  mutter_ctl grant "$mutter_token" "${MUTTER_CONNECTORS%% *}" ||
    { echo "scenarios m, n: the permission store refused: $MCTL_REPLY" >&2; env_load plain; return 1; }
  env_save mutter
  env_load plain
  # Mutter's pointer along the pointer's path of scenario b, one point
  # every 20 ms.
  cat >"$work/rd_mover.py" <<'PY'
import math, sys, time
n = int(sys.argv[1])
start = time.monotonic()
for i in range(n):
    t = i * 6.283185 / 150
    print("at %d %d" % (960 + 800 * math.sin(t), 540 + 70 * math.sin(3 * t)), flush=True)
    time.sleep(max(0.0, start + (i + 1) * 0.02 - time.monotonic()))
PY
}
mutter_scenario() { # key
  mutter_setup || return 1
  env_load mutter
  mutter_ctl at 960 540
  extra_settings=Wayland/RestoreToken=$mutter_token cpu_scenario "$1"
  env_load plain
}

# KRuler at the middle of the screen, the pointer still beside it (k) or led
# across its whole length and past both ends, above and below it, one point
# every 20 ms (l): the same work as scenarios a and b.
kruler_scenario() { # key
  local key=$1 move=0 win geo w h x y mover="" t_a c_a t_b c_b r_a r_b
  [ "${sc_moves[$key]}" = pointer ] && move=1
  [ -n "$kruler_bin" ] || { echo "scenario $key: KRuler is not installed" >&2; return 1; }
  xdotool mousemove 960 900
  start_kept "$KRULER_TITLE" "$work/kruler-$key.log" "$kruler_bin" || return 1
  win=$(window_of "$KRULER_TITLE")
  [ -n "$win" ] || { echo "scenario $key: no KRuler window" >&2; stop_kept; return 1; }
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w, h}')
  x=$(( (1920 - w) / 2 )); y=$(( (1080 - h) / 2 ))
  xdotool windowmove "$win" "$x" "$y"
  sleep "$settle"
  if [ "$move" = 1 ]; then
    awk -v n="$moves" -v cx=$((x + w / 2)) -v cy=$((y + h / 2)) -v ax=$((w / 2 + 100)) -v ay=$((h / 2 + 10)) \
      'BEGIN { px = cx; py = cy; printf "mousemove %d %d\n", cx, cy; for (i = 0; i < n; i++) { t = i * 6.283185 / 150
        x = int(cx + ax * sin(t)); y = int(cy + ay * sin(3 * t))
        printf "mousemove_relative -- %d %d\nsleep 0.02\n", x - px, y - py; px = x; py = y } }' >"$work/kmover.xdo"
    xdotool "$work/kmover.xdo" 2>"$work/mover.log" &
    mover=$!
    pids+=($mover)
    sleep 0.2
  fi
  local w_a w_b
  t_a=$(now_ns); c_a=$(cpu_ticks "$RUN_PID"); r_a=$(run_ns "$RUN_PID"); w_a=$(wakeups "$RUN_PID")
  sleep "$seconds"
  t_b=$(now_ns); c_b=$(cpu_ticks "$RUN_PID"); r_b=$(run_ns "$RUN_PID"); w_b=$(wakeups "$RUN_PID")
  wake_rate[$key]=$(awk -v w="$((w_b - w_a))" -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.1f", w / ((b - a) / 1e9) }')
  rss_end[$key]=$(status_kb "$RUN_PID" VmRSS)
  [ -n "$mover" ] && { kill "$mover" 2>/dev/null; wait "$mover" 2>/dev/null; }
  stop_kept
  wall_sec[$key]=$(awk -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  cpu_sec[$key]=$(awk -v t="$((c_b - c_a))" -v k="$tck" 'BEGIN { printf "%.2f", t / k }')
  cpu_pct[$key]=$(awk -v t="$((c_b - c_a))" -v k="$tck" -v a="$t_a" -v b="$t_b" \
    'BEGIN { printf "%.2f", 100 * t / k / ((b - a) / 1e9) }')
  run_pct[$key]=$(awk -v r="$((r_b - r_a))" -v a="$t_a" -v b="$t_b" 'BEGIN { printf "%.2f", 100 * r / (b - a) }')
  followed[$key]="-"
  echo "scenario $key (KRuler): ${cpu_pct[$key]} % of one core (${cpu_sec[$key]} s CPU in ${wall_sec[$key]} s; scheduler: ${run_pct[$key]} %; ${wake_rate[$key]} wake-ups/s)"
}

echo "## CPU"
run_scenario() { # key
  local key=$1
  [[ " $scenarios " == *" $key "* ]] || return 0
  case ${sc_program[$key]}/${sc_session[$key]} in
  kruler/*) kruler_scenario "$key" ;;
  */wayland) wayland_scenario "$key" ;;
  */mutter) mutter_scenario "$key" ;;
  bare/*) cpu_scenario "$key" ;;
  *)
    cpu_scenario "$key"
    # The earlier build's same scenario right after it, for a side-by-side figure.
    [ -n "$before" ] && cpu_scenario "$key-"
    ;;
  esac
}
for k in $scenarios; do
  [ -n "${sc_program[$k]:-}" ] || echo "no scenario $k in CPU_SCENARIOS; left out" >&2
done
# Each round runs the whole list; a scenario's figures of each round are kept
# and its median reported.
declare -A pct_rounds run_rounds sec_rounds wake_rounds
for round in $(seq "$rounds"); do
  [ "$rounds" -gt 1 ] && echo "round $round of $rounds"
  for k in "${!cpu_pct[@]}"; do unset "cpu_pct[$k]"; done
  for k in "${sc_keys[@]}"; do run_scenario "$k"; done
  for k in "${!cpu_pct[@]}"; do
    pct_rounds[$k]+="${cpu_pct[$k]} " run_rounds[$k]+="${run_pct[$k]} " sec_rounds[$k]+="${cpu_sec[$k]} "
    wake_rounds[$k]+="${wake_rate[$k]} "
  done
done
cast_teardown
for k in "${!pct_rounds[@]}"; do
  cpu_pct[$k]=$(median %.2f <<<"${pct_rounds[$k]}")
  run_pct[$k]=$(median %.2f <<<"${run_rounds[$k]}")
  cpu_sec[$k]=$(median %.2f <<<"${sec_rounds[$k]}")
  wake_rate[$k]=$(median %.1f <<<"${wake_rounds[$k]}")
done
echo

# --- CPU per opening of the popup menu -------------------------------------------
# The program's CPU time over $menus openings (a right-click on the window,
# the menu shown for 0.3 s, Escape, 0.3 s), less what the same time costs it
# with no menu opened, divided by the openings. From one round to the next
# the figure moves by a millisecond or more on this machine, so the programs
# take turns for several rounds and the median is reported.
declare -A menu_ms menu_run_ms menu_all menu_run_all
menu_cost() { # key title program... ; the window is right-clicked 200 px from its left edge
  local key=$1 title=$2 win x y c_a c_b idle_a idle_b r_a r_b ridle_a ridle_b i
  shift 2
  # Each round starts from the same settings.
  local dir
  dir=$(dirname "$1")
  [ -f "$dir/settings.template" ] && cp "$dir/settings.template" "$dir/scalimo.ini"
  xdotool mousemove 960 900
  start_kept "$title" "$work/menu-$key.log" "$@" || return 1
  sleep "$settle"
  win=$(window_of "$title")
  [ -n "$win" ] || { echo "menu $key: no window" >&2; stop_kept; return 1; }
  read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Height:/{h=$NF} END{print x + 200, y + int(h / 2)}')
  xdotool mousemove "$x" "$y"
  sleep 0.5
  idle_a=$(cpu_ticks "$RUN_PID") ridle_a=$(run_ns "$RUN_PID")
  sleep "$(awk -v n="$menus" 'BEGIN { printf "%.1f", n * 0.6 }')"
  idle_b=$(cpu_ticks "$RUN_PID") ridle_b=$(run_ns "$RUN_PID")
  c_a=$(cpu_ticks "$RUN_PID") r_a=$(run_ns "$RUN_PID")
  for i in $(seq "$menus"); do
    xdotool click 3
    sleep 0.3
    xdotool key Escape
    sleep 0.3
  done
  c_b=$(cpu_ticks "$RUN_PID") r_b=$(run_ns "$RUN_PID")
  stop_kept
  local ms run
  ms=$(awk -v t="$((c_b - c_a - (idle_b - idle_a)))" -v k="$tck" -v n="$menus" \
    'BEGIN { printf "%.1f", 1000 * t / k / n }')
  run=$(awk -v t="$((r_b - r_a - (ridle_b - ridle_a)))" -v n="$menus" 'BEGIN { printf "%.2f", t / 1e6 / n }')
  menu_all[$key]+="$ms "
  menu_run_all[$key]+="$run "
  echo "menu $key: $ms ms of CPU per opening (scheduler: $run ms; $menus openings)"
}
echo "## Menu"
mdir=$(make_folder menu)
[ -n "$before" ] && mbdir=$(from=$before make_folder menu-before)
for round in $(seq "$menu_rounds"); do
  echo "round $round"
  menu_cost app "$APP_TITLE" "$mdir/scalimo"
  [ -n "$before" ] && menu_cost before "$APP_TITLE" "$mbdir/scalimo"
  [ -n "$kruler_bin" ] && menu_cost kruler "$KRULER_TITLE" "$kruler_bin"
done
for key in "${!menu_all[@]}"; do
  menu_ms[$key]=$(median <<<"${menu_all[$key]}")
  menu_run_ms[$key]=$(median <<<"${menu_run_all[$key]}")
  echo "menu $key, median of $menu_rounds rounds: ${menu_ms[$key]} ms (scheduler: ${menu_run_ms[$key]} ms; rounds: ${menu_run_all[$key]})"
done
echo

# --- start-up time --------------------------------------------------------------
# Each row of START_SCENARIOS in a folder of its own (and the before build's),
# timed in turns with the bare window: to the window mapped, then to its
# first frame.
echo "## Start-up"
declare -A st_dir st_before_dir
for n in "${st_names[@]}"; do
  st_dir[$n]=$(settings=${st_settings[$n]} make_folder "startup-$n")
  [ -n "$before" ] && st_before_dir[$n]=$(from=$before settings=${st_settings[$n]} make_folder "startup-$n-before")
done
sdir=${st_dir[${st_names[0]}]}
bsdir=${st_before_dir[${st_names[0]}]:-}
# A program folder's settings as at its first start (nothing for the others).
fresh_settings() { [ -f "$(dirname "$1")/settings.template" ] && cp "$(dirname "$1")/settings.template" "$(dirname "$1")/scalimo.ini"; }
timed_start() { # title program -> prints ms
  local out
  fresh_settings "$2"
  out=$("$waiter" -t 30 "$1" "$2" 2>>"$work/start.log") || { echo "start of $2 failed" >&2; return 1; }
  echo "${out%% *}"
}
# The first frame: from just before the fork to the first pixel of the window
# that differs from the root's colour, read back every millisecond.
first_frame() { # title program... -> prints ms
  local out title=$1
  shift
  fresh_settings "$1"
  out=$("$waiter" -f -t 30 "$title" "$@" 2>>"$work/start.log") || { echo "first frame of $1 failed" >&2; return 1; }
  echo "${out%% *}"
}
# Times of each start-up by measure (ms, mapped; ff, first frame) and
# program (app, before; the bare window as "bare" under any name).
declare -A st_times
timed_start "$BARE_TITLE" "$bare_bin" >/dev/null
for n in "${st_names[@]}"; do
  timed_start "$APP_TITLE" "${st_dir[$n]}/scalimo" >/dev/null
  [ -n "$before" ] && timed_start "$APP_TITLE" "${st_before_dir[$n]}/scalimo" >/dev/null
done
for i in $(seq "$starts"); do
  line="start $i:"
  for n in "${st_names[@]}"; do
    t=$(timed_start "$APP_TITLE" "${st_dir[$n]}/scalimo"); st_times[ms,app,$n]+="$t " line+=" Scalimo ($n) $t ms,"
    if [ -n "$before" ]; then
      t=$(timed_start "$APP_TITLE" "${st_before_dir[$n]}/scalimo"); st_times[ms,before,$n]+="$t " line+=" before ($n) $t ms,"
    fi
  done
  t=$(timed_start "$BARE_TITLE" "$bare_bin"); st_times[ms,bare]+="$t "
  echo "$line bare window $t ms"
done
kruler_ff=() kruler_ms=()
[ -n "$kruler_bin" ] && timed_start "$KRULER_TITLE" "$kruler_bin" >/dev/null
for i in $(seq "$starts"); do
  line="first frame $i:"
  for n in "${st_names[@]}"; do
    t=$(first_frame "$APP_TITLE" "${st_dir[$n]}/scalimo"); st_times[ff,app,$n]+="$t " line+=" Scalimo ($n) $t ms,"
    if [ -n "$before" ]; then
      t=$(first_frame "$APP_TITLE" "${st_before_dir[$n]}/scalimo"); st_times[ff,before,$n]+="$t " line+=" before ($n) $t ms,"
    fi
  done
  t=$(first_frame "$BARE_TITLE" "$bare_bin"); st_times[ff,bare]+="$t "
  line+=" bare window $t ms"
  if [ -n "$kruler_bin" ]; then
    kruler_ff+=("$(first_frame "$KRULER_TITLE" "$kruler_bin")")
    kruler_ms+=("$(timed_start "$KRULER_TITLE" "$kruler_bin")")
    line+=", KRuler ${kruler_ff[-1]} ms (mapped ${kruler_ms[-1]} ms)"
  fi
  echo "$line"
done
range() { tr ' ' '\n' | grep -v '^$' | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo "–" hi }'; }
first=${st_names[0]}
app_ff_med=$(median <<<"${st_times[ff,app,$first]}")
bare_ff_med=$(median <<<"${st_times[ff,bare]}")
kruler_ff_med=$( [ -n "$kruler_bin" ] && printf '%s\n' "${kruler_ff[@]}" | median)
kruler_med=$( [ -n "$kruler_bin" ] && printf '%s\n' "${kruler_ms[@]}" | median)
app_med=$(median <<<"${st_times[ms,app,$first]}")
bare_med=$(median <<<"${st_times[ms,bare]}")
app_rng=$(range <<<"${st_times[ms,app,$first]}")
bare_rng=$(range <<<"${st_times[ms,bare]}")
before_med=$( [ -n "$before" ] && median <<<"${st_times[ms,before,$first]}")
before_ff_med=$( [ -n "$before" ] && median <<<"${st_times[ff,before,$first]}")
echo

# --- memory, 3 s after the start ------------------------------------------------
declare -A rss anon file shmem cpu3
memory_of() { # key title program
  local key=$1
  fresh_settings "$3"
  start_kept "$2" "$work/mem-$key.log" "$3" || return 1
  sleep "$(awk -v ms="$RUN_MS" 'BEGIN { s = 3 - ms / 1000; printf "%.3f", (s > 0 ? s : 0) }')"
  rss[$key]=$(status_kb "$RUN_PID" VmRSS)
  anon[$key]=$(status_kb "$RUN_PID" RssAnon)
  file[$key]=$(status_kb "$RUN_PID" RssFile)
  shmem[$key]=$(status_kb "$RUN_PID" RssShmem)
  cpu3[$key]=$(awk -v t="$(cpu_ticks "$RUN_PID")" -v k="$tck" 'BEGIN { printf "%.2f", t / k }')
  stop_kept
}
memory_of app "$APP_TITLE" "$sdir/scalimo"
memory_of bare "$BARE_TITLE" "$bare_bin"
[ -n "$before" ] && memory_of before "$APP_TITLE" "$bsdir/scalimo"
[ -n "$kruler_bin" ] && memory_of kruler "$KRULER_TITLE" "$kruler_bin"

mib() { awk -v kb="$1" 'BEGIN { printf "%.1f MiB", kb / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo "- load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "## Results"
echo
echo "| CPU scenario ($seconds s, pointer parked at 960,540 when still) | % of one core | wake-ups/s | CPU s / wall s | scheduler's run time, % | window while the pointer moved | VmRSS at the end |"
echo "|---|---|---|---|---|---|---|"
for k in "${sc_keys[@]}"; do
  moved=${followed[$k]:--}
  [ "${sc_program[$k]}" = kruler ] || [ "${sc_session[$k]}" != x11 ] && moved=-
  echo "| $k. ${sc_results[$k]} | ${cpu_pct[$k]:--} | ${wake_rate[$k]:--} | ${cpu_sec[$k]:--} / ${wall_sec[$k]:--} | ${run_pct[$k]:--} | $moved | ${rss_end[$k]:+$(mib "${rss_end[$k]}")} |"
done
if [ "$rounds" -gt 1 ]; then
  echo
  echo "Each figure above is the median of $rounds rounds; the rounds, % of one core (scheduler's count):"
  echo
  for k in $(printf '%s\n' "${!pct_rounds[@]}" | sort); do
    echo "- $k: ${pct_rounds[$k]% } (${run_rounds[$k]% })"
  done
fi
# The Wayland path against the same work on X11.
for pair in w:a v:b m:a n:b; do
  k=${pair%:*} x=${pair#*:}
  [ -n "${cpu_pct[$x]:-}" ] && [ -n "${cpu_pct[$k]:-}" ] &&
    echo && echo "Scenario $k costs $(ratio "${cpu_pct[$k]}" "${cpu_pct[$x]}") x the CPU of scenario $x."
done
[ -n "${cpu_pct[a]:-}" ] && [ -n "${cpu_pct[e]:-}" ] &&
  echo && echo "Precise tool shown and still costs $(awk -v a="${cpu_pct[a]}" -v e="${cpu_pct[e]}" 'BEGIN { printf "%.2f", e - a }') % of one core above scenario a."
echo
echo "| measure | Scalimo | bare window | ratio | KRuler |"
echo "|---|---|---|---|---|"
echo "| first frame on screen, median of $starts | $app_ff_med ms | $bare_ff_med ms | $(ratio "$app_ff_med" "$bare_ff_med") | ${kruler_ff_med:--} ms |"
echo "| start to window mapped, median of $starts (min–max) | $app_med ms ($app_rng) | $bare_med ms ($bare_rng) | $(ratio "$app_med" "$bare_med") | ${kruler_med:--} ms |"
echo "| CPU per opening of the popup menu (scheduler's count) | ${menu_ms[app]:--} ms (${menu_run_ms[app]:--}) | - | - | ${menu_ms[kruler]:--} ms (${menu_run_ms[kruler]:--}) |"
echo "| VmRSS 3 s after start | $(mib "${rss[app]:-0}") | $(mib "${rss[bare]:-0}") | $(ratio "${rss[app]:-0}" "${rss[bare]:-0}") | $(mib "${rss[kruler]:-0}") |"
echo "| of which anonymous | $(mib "${anon[app]:-0}") | $(mib "${anon[bare]:-0}") | $(ratio "${anon[app]:-0}" "${anon[bare]:-0}") | - |"
echo "| of which file-backed | $(mib "${file[app]:-0}") | $(mib "${file[bare]:-0}") | $(ratio "${file[app]:-0}" "${file[bare]:-0}") | - |"
echo "| of which shared memory | $(mib "${shmem[app]:-0}") | $(mib "${shmem[bare]:-0}") | $(ratio "${shmem[app]:-0}" "${shmem[bare]:-0}") | - |"
echo "| CPU time in the first 3 s | ${cpu3[app]:--} s | ${cpu3[bare]:--} s | $(ratio "${cpu3[app]:-0}" "${cpu3[bare]:-0}") | - |"
if [ -n "$before" ]; then
  echo
  echo "Before (${before}) and after ($build), side by side in this run:"
  echo
  echo "| measure | before | after | after / before |"
  echo "|---|---|---|---|"
  for k in "${sc_keys[@]}"; do
    [ -n "${cpu_pct[$k-]:-}" ] && [ -n "${cpu_pct[$k]:-}" ] &&
      echo "| scenario $k, % of one core (scheduler's) | ${cpu_pct[$k-]} (${run_pct[$k-]}) | ${cpu_pct[$k]} (${run_pct[$k]}) | $(ratio "${run_pct[$k]}" "${run_pct[$k-]}") |" &&
      echo "| scenario $k, wake-ups/s | ${wake_rate[$k-]:--} | ${wake_rate[$k]:--} | $(ratio "${wake_rate[$k]:-0}" "${wake_rate[$k-]:-0}") |"
  done
  echo "| first frame on screen, median of $starts | $before_ff_med ms | $app_ff_med ms | $(ratio "$app_ff_med" "$before_ff_med") |"
  echo "| start to window mapped, median of $starts | $before_med ms | $app_med ms | $(ratio "$app_med" "$before_med") |"
  echo "| CPU per menu opening (scheduler's) | ${menu_ms[before]:--} ms (${menu_run_ms[before]:--}) | ${menu_ms[app]:--} ms (${menu_run_ms[app]:--}) | $(ratio "${menu_run_ms[app]:-0}" "${menu_run_ms[before]:-0}") |"
  echo "| VmRSS 3 s after start | $(mib "${rss[before]:-0}") | $(mib "${rss[app]:-0}") | $(ratio "${rss[app]:-0}" "${rss[before]:-0}") |"
fi
echo
echo "Start-up by settings, median of $starts alternating starts (min–max), ms:"
echo
echo "| start-up | to | Scalimo | bare window | Scalimo / bare |${before:+ before | before / bare |}"
echo "|---|---|---|---|---|${before:+---|---|}"
for n in "${st_names[@]}"; do
  for m in ff ms; do
    [ $m = ff ] && to="first frame" || to="window mapped"
    a=$(median <<<"${st_times[$m,app,$n]}") b=$(median <<<"${st_times[$m,bare]}")
    row="| $n: ${st_results[$n]} | $to | $a ($(range <<<"${st_times[$m,app,$n]}")) | $b ($(range <<<"${st_times[$m,bare]}")) | $(ratio "$a" "$b") |"
    if [ -n "$before" ]; then
      p=$(median <<<"${st_times[$m,before,$n]}")
      row+=" $p ($(range <<<"${st_times[$m,before,$n]}")) | $(ratio "$p" "$b") |"
    fi
    echo "$row"
  done
done
