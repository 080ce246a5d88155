#!/usr/bin/env bash
# Exchanges with the X server per pointer step: the real program on a private
# Xvfb with openbox, its connections led through xtrace (Debian's xtrace),
# the pointer moved STEPS times by XTest; the requests sent during the steps
# are counted by kind (QueryPointer, GetImage of one pixel, other GetImage,
# GetProperty) with the replies (each one a round trip, read ahead or waited
# for).
#
#   bench/exchanges.sh BUILD_DIR stick|drag|move [STEPS]
#
# stick: stick to mouse on, the pointer away from the ruler. drag: the
# precise tool shown, magnifier 2 dragged by the point 100,60 of it. move:
# the information line on, the pointer moving over the desktop.
set -u
build=$(cd "$1" && pwd) || exit 1
mode=$2
steps=${3:-50}
for t in Xvfb openbox xtrace xdotool; do
  command -v "$t" >/dev/null || { echo "missing $t" >&2; exit 1; }
done
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
base='[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n'
case $mode in
  stick) ini="[Behavior]\nStickToMouse=1\n$base" ;;
  drag) ini="[Display]\nPMTShow=1\n$base" ;;
  move) ini=$base ;;
  *) echo "mode: stick, drag or move" >&2; exit 1 ;;
esac
d=20
while [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X11-unix/X$((d + 1)) ]; do d=$((d + 2)); done
work=$(mktemp -d /tmp/scalimo-exchanges.XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
Xvfb :$d -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for i in $(seq 50); do [ -e /tmp/.X11-unix/X$d ] && break; sleep 0.1; done
DISPLAY=:$d openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
xtrace -n -k -d :$d -D :$((d + 1)) -o "$work/trace" >/dev/null 2>&1 & pids+=($!)
sleep 0.5
mkdir "$work/app" && cp "$build/scalimo" "$work/app/"
printf "$ini" >"$work/app/scalimo.ini"
DISPLAY=:$d xdotool mousemove 900 300
DISPLAY=:$((d + 1)) "$work/app/scalimo" >/dev/null 2>&1 & pids+=($!)
sleep 4
# Magnifier 2 starts at 867,493 (185 x 95) over the centred ruler.
[ "$mode" = drag ] && { DISPLAY=:$d xdotool mousemove 967 553 mousedown 1; sleep 0.5; }
n0=$(wc -l <"$work/trace")
for i in $(seq "$steps"); do DISPLAY=:$d xdotool mousemove_relative -- 3 1; sleep 0.05; done
sleep 1
n1=$(wc -l <"$work/trace")
[ "$mode" = drag ] && DISPLAY=:$d xdotool mouseup 1
sed -n "$((n0 + 1)),${n1}p" "$work/trace" >"$work/steps"
count() { grep -c "$1" "$work/steps"; }
pixel=$(grep 'Request(73): GetImage' "$work/steps" | grep -c 'width=1 height=1')
image=$(grep 'Request(73): GetImage' "$work/steps" | grep -vc 'width=1 height=1')
echo "$mode, $steps steps: QueryPointer $(count 'Request(38): QueryPointer'), GetImage 1x1 $pixel," \
  "other GetImage $image, GetProperty $(count 'Request(20): GetProperty'), replies $(count 'Reply to')," \
  "requests $(count 'Request(')"
