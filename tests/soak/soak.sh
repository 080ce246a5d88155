#!/usr/bin/env bash
# Soak test: the real program, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, on its own X server with a window manager and
# two monitors, driven by a random but seeded sequence of shortcuts, drags,
# key nudges, double-clicks, menu walks, dialogs and monitor changes.
#
#   tests/soak/soak.sh [SECONDS] [SEED]      (default 600 s, seed 1)
#
# It passes when the sanitizers report nothing, the resident memory at the
# end is within 10 % of the memory after the first minute (half time for runs
# under three minutes; a warm-up first opens every window once), the program
# still answers a shortcut, and the settings file written at exit is complete
# and starts the program again.
set -u
cd "$(dirname "$0")/../.."
DURATION=${1:-600}
SEED=${2:-1}
RANDOM=$SEED

# The sanitizer build, beside the normal one; SCALIMO_SOAK_BINARY runs another
# build instead (for example build/scalimo, to see its memory without the
# sanitizers' own).
BINARY=${SCALIMO_SOAK_BINARY:-}
[ -n "$BINARY" ] || {
  cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCALIMO_BUILD_TESTS=OFF \
    -DSCALIMO_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
    >/dev/null || exit 1
  cmake --build build-soak --target scalimo >/dev/null || { echo "soak build failed" >&2; exit 1; }
  BINARY=$PWD/build-soak/scalimo
}

source tests/e2e/lib.sh
e2e_start_x 3840x1080
xrandr --setmonitor soak-left 1920/508x1080/286+0+0 screen >/dev/null 2>&1
xrandr --setmonitor soak-right 1920/508x1080/286+1920+0 none >/dev/null 2>&1
if command -v trayer >/dev/null; then
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  E2E_PIDS+=($!)
fi
e2e_install "$BINARY"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"

# No quarantine, and freed pages handed back to the system, so that the
# resident memory shows what the program holds: with one the sanitizer's
# allocator keeps freed blocks back and the memory climbs through the run
# (82.7 to 95.3 MB in ten minutes with a 1 MB quarantine, while a normal
# build stays flat). Overflows, double and bad frees, leaks and reads of
# freed blocks not yet handed out again are still reported.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0:allocator_release_to_os_interval_ms=200:log_path=$E2E_DIR/asan
export LSAN_OPTIONS=suppressions=$PWD/tests/soak/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:log_path=$E2E_DIR/ubsan
e2e_run
PID=$E2E_APP_PID
rss() { awk '/^VmRSS/ {print $2}' "/proc/$PID/status" 2>/dev/null; }

pick() { local a=("$@"); echo "${a[$((RANDOM % ${#a[@]}))]}"; }
KEYS=(ctrl+r ctrl+f ctrl+s ctrl+1 ctrl+2 ctrl+d ctrl+p ctrl+b ctrl+c
      ctrl+F1 ctrl+F2 ctrl+F3 ctrl+F4 ctrl+F5 ctrl+F6 ctrl+F7 ctrl+F8 ctrl+F9
      ctrl+shift+F1 ctrl+shift+F2 ctrl+shift+F5 ctrl+shift+F8 ctrl+shift+F9
      Right Left Up Down shift+Right ctrl+Down alt+Up ctrl+shift+Left)
MENU_KEYS=(Down Down Down Up Right Left Right Down Escape)

ruler_centre() { # prints x y of the ruler's middle
  local g
  g=$(xdotool getwindowgeometry --shell "$RULER" 2>/dev/null) || return 1
  eval "$g"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

# The visible windows by name, for the progress lines and a failure.
visible_windows() {
  local w names=""
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    names+="$(xdotool getwindowname "$w" 2>/dev/null)|"
  done
  echo "${names%|}"
}

# Language switches through the menu: Language is the eighth item from the
# bottom; its submenu lists English, then the shipped languages (DE, FR).
switch_language() { # 0 English, 1 the first shipped language, 2 the second
  local keys=(Up Up Up Up Up Up Up Up Right) i x y
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  read -r x y < <(ruler_centre) || return 1
  xdotool mousemove "$x" "$y" click 3
  for i in $(seq 30); do [ -n "$(e2e_popup_menus)" ] && break; sleep 0.1; done
  [ -n "$(e2e_popup_menus)" ] || return 1
  sleep 0.3
  xdotool key --delay 80 "${keys[@]}" Return
  sleep 0.3
}

start=$(date +%s)
# Warm-up: every window, dialog, size and language once, so the memory after
# the first minute includes what their first use takes (fonts, pictures,
# backing stores) and later growth means memory held for good.
e2e_focus_ruler >/dev/null 2>&1
for k in ctrl+p ctrl+b ctrl+F2 ctrl+F3 ctrl+f ctrl+r ctrl+r ctrl+F4 ctrl+p; do
  xdotool key "$k"; sleep 0.3
done
xdotool key ctrl+c; sleep 1; xdotool key Escape; sleep 0.3
e2e_focus_ruler >/dev/null 2>&1
switch_language 1; switch_language 2; switch_language 0
next_report=60
base_at=$((DURATION < 180 ? DURATION / 2 : 60))
base=""
actions=0
monitors_split=1
while [ $(( $(date +%s) - start )) -lt "$DURATION" ]; do
  kill -0 "$PID" 2>/dev/null || break
  [ -z "$base" ] && [ $(( $(date +%s) - start )) -ge "$base_at" ] && base=$(rss)
  RULER=$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null | head -1)
  read -r cx cy < <(ruler_centre) || { sleep 0.1; continue; }
  case $((RANDOM % 9)) in
    0|1|2) e2e_focus_ruler >/dev/null 2>&1; xdotool key "$(pick "${KEYS[@]}")" ;;
    3) xdotool mousemove "$cx" "$cy" mousedown 1 \
         mousemove $((cx + RANDOM % 200 - 100)) $((cy + RANDOM % 200 - 100)) mouseup 1 ;;
    4) xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 80 1 ;;
    5) xdotool mousemove "$cx" "$cy" click 3; sleep 0.2
       for _ in 1 2 3 4 5 6; do xdotool key "$(pick "${MENU_KEYS[@]}")"; done
       xdotool key Escape Escape Escape ;;
    6) # a dialog or message that may be open goes away
       xdotool key Escape ;;
    7) if [ $monitors_split -eq 1 ]; then
         xrandr --delmonitor soak-right >/dev/null 2>&1; monitors_split=0
       else
         xrandr --setmonitor soak-right 1920/508x1080/286+1920+0 none >/dev/null 2>&1; monitors_split=1
       fi ;;
    8) e2e_focus_ruler >/dev/null 2>&1 && switch_language $((RANDOM % 3)) ;;
  esac
  actions=$((actions + 1))
  if [ $(( $(date +%s) - start )) -ge "$next_report" ]; then
    echo "soak: ${next_report}s, $actions actions, VmRSS $(rss) kB, windows: $(visible_windows)"
    next_report=$((next_report + 60))
  fi
  sleep 0.05
done
end_rss=$(rss)

check "the program ran through the soak" kill -0 "$PID"
# Still answers: opaque, then 50 % transparency, seen in the window's opacity.
RULER=$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null | head -1)
e2e_focus_ruler >/dev/null 2>&1
answered=""
for _ in 1 2 3; do
  xdotool key ctrl+shift+F1; sleep 0.3
  xdotool key ctrl+shift+F8; sleep 0.3
  xprop -id "$RULER" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q '= 2155905152' && { answered=1; break; }
done
check "a shortcut still acts after the soak" test -n "$answered"
[ -z "$answered" ] && echo "soak: visible windows: $(visible_windows)" >&2
kill -TERM "$PID" 2>/dev/null
check "SIGTERM ends the program" e2e_wait_exit 20
check "the settings file is complete" test "$(grep -c '^\[' "$INI")" -ge 6
check "the settings file holds the last transparency" grep -qx 'Transparency=50%' "$INI"
# The file parses back: started again from it, the ruler comes back at 50 %.
e2e_start
e2e_wait_ruler 30
check "started again from the settings file, the ruler is at 50 %" \
  eval 'xprop -id "$RULER" _NET_WM_WINDOW_OPACITY 2>/dev/null | grep -q "= 2155905152"'
kill -TERM "$E2E_APP_PID" 2>/dev/null
e2e_wait_exit 20
reports=$(grep -h -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error" "$E2E_DIR"/asan* "$E2E_DIR"/ubsan* 2>/dev/null)
[ -n "$reports" ] && cat "$E2E_DIR"/asan* "$E2E_DIR"/ubsan* 2>/dev/null | head -80 >&2
check "no sanitizer report" test -z "$reports"
echo "soak: $actions actions in ${DURATION}s, seed $SEED; VmRSS ${base:-?} kB after ${base_at}s, ${end_rss:-?} kB at the end"
if [ -n "$base" ] && [ -n "$end_rss" ]; then
  check "memory at the end within 10 % of the figure after ${base_at}s" test "$end_rss" -le $((base * 110 / 100))
else
  fail "memory could not be read"
fi
e2e_finish
