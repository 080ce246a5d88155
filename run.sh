#!/usr/bin/env bash
# Installs what is missing, builds, and starts the ruler. Without a display it
# runs the ruler for a few seconds under Xvfb and saves build/screenshot.png.
set -u
cd "$(dirname "$0")"
source scripts/deps.sh
scalimo_install_missing "${SCALIMO_RUN_PACKAGES[@]}" || { echo "package installation failed" >&2; exit 1; }
scalimo_build_program || { echo "build failed" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ]; then
  exec ./build/scalimo
fi

echo "No DISPLAY: running the ruler under Xvfb for a few seconds."
disp=:$((90 + RANDOM % 100))
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $app $xvfb 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do DISPLAY=$disp xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$disp openbox >/dev/null 2>&1 &
wm=$!
sleep 1
DISPLAY=$disp ./build/scalimo &
app=$!
sleep 4
DISPLAY=$disp import -window root build/screenshot.png
kill -TERM $app 2>/dev/null
wait $app 2>/dev/null
echo "Screenshot saved to build/screenshot.png"
