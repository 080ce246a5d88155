#!/usr/bin/env bash
# The settings file beside the executable: created with every default on the
# first exit, read back on the next start, and a failed write reported with
# the old file left intact.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini

# First start in an empty folder; Alt+F4 is the shortcut of "Exit".
check "no settings file before the first start" test ! -e "$INI"
e2e_run
e2e_focus_ruler
xdotool key --window "$RULER" alt+F4 2>/dev/null # the key-up may find the window gone
check "Alt+F4 ends the program" e2e_wait_exit 5
check "settings file written" test -s "$INI"
check "six sections in order" test "$(grep '^\[' "$INI" | tr -d '\r' | tr '\n' ' ')" = \
  "[Behavior] [Display] [Internal] [General] [Monitors] [Custom] "
for kv in StickToMouse=0 AxisLocked=0 BoundToScreen=1 DoubleClick=LockAxis Size=75% Rotate=0 Scale=0 \
          Units=px Resolution=72dpi ScaleUp=1 ScaleRight=1 NoOffset=0 PMTShow=0 PMTLocked=0 PMTSize=Small \
          PMTZoomLevel=5x PMTTransparency=0 PMTMinimize=1 Transparency=20% Color=0 ShowUnitsAndRes=1 \
          ShowMouse=1 ShowRGB=1 ShowHints=1 Embossed=1 HideLogo=0 Minimized=0 FirstRun=1 Language=EN \
          Count=1 ManualCfg=0 ActiveMon=1 M1L=0 M1T=0 M1W=1920 M1H=1080 M2L=0 M2W=0 M4H=0 \
          UnitName=Kilometers UnitAbbr=km UTMNumerator=1000 UTMDenominator=1 MagNumerator=1 \
          MagDenominator=100000 Resolution=150 Size=640 SizePx=1 Transparency=60 Highlight=-1 \
          Shadow=-16777216 ShowAdvanced=1 SaveSettingsOnExit=1 AutoStart=0 StartupCheck=1; do
  grep -qx "$kv" "$INI" || fail "default $kv missing"
done
pass "every default written"

# A key edited by hand is applied at the next start: half the screen, the
# Green scheme (shadow 008000 at the edges).
sed -i 's/^Size=75%/Size=50%/; s/^Color=0/Color=4/' "$INI"
echo "; a note of the user's" >> "$INI"
e2e_run
check "50% size applied" test "$(geometry_of "$RULER")" = "960x60+480+510"
screenshot "$E2E_DIR/shot.png"
check "Green scheme's highlight darkened in the middle" test "$(pixel_of "$E2E_DIR/shot.png" 700 540)" = "#51D851"
kill -TERM "$E2E_APP_PID"
check "SIGTERM ends the program" e2e_wait_exit 5
check "the user's note survives" grep -q "^; a note of the user's" "$INI"
check "edited values kept" grep -qx "Color=4" "$INI"

# A folder the user may not write to: the message names the file, the old file
# stays as it was. Root may write anywhere, so this part runs as nobody.
sed -i 's/^Size=50%/Size=75%/' "$INI"
chmod 644 "$INI"
chmod 555 "$E2E_DIR/app"
before=$(sha256sum "$INI")
if [ "$(id -u)" -eq 0 ]; then
  E2E_RUNAS=(runuser -u nobody -- env HOME=/tmp XDG_RUNTIME_DIR=/tmp DISPLAY="$DISPLAY")
fi
e2e_run
dialog=""
for attempt in 1 2 3; do # a key that arrives before the focus settles is lost: ask again
  e2e_focus_ruler
  xdotool key --window "$RULER" alt+F4 2>/dev/null
  for _ in $(seq 30); do
    dialog=$(xdotool search --onlyvisible --name '^ Scalimo$' 2>/dev/null | head -1)
    [ -n "$dialog" ] && break 2
    sleep 0.1
  done
done
check "a message dialog appears" test -n "$dialog"

# Before anything activates it, the message is above the ruler. openbox lists
# the client windows (the ids xdotool gives, printed in hex) bottom to top.
stacking_rank() { # line of window $1 in the stacking list, bottom first; empty if absent
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do echo $((id)); done | grep -nx "$1" | cut -d: -f1
}
dialog_above() {
  local d r
  d=$(stacking_rank "$dialog")
  r=$(stacking_rank "$RULER")
  [ -n "$d" ] && [ -n "$r" ] && [ "$d" -gt "$r" ]
}
for _ in $(seq 20); do dialog_above && break; sleep 0.1; done
check "the dialog is above the ruler in the stacking order" dialog_above
# The error icon (Qt's style: a red disc with a white cross) is drawn at 24,24
# in the dialog, 32 pixels square; the dialog is centred on the ruler, so the
# icon is seen only if the dialog is on top. Red is in neither the ruler's
# Green scheme nor the dialog's grey.
red() { # file x y: a strong red
  local c
  c=$(pixel_of "$1" "$2" "$3")
  [ $((16#${c:1:2})) -ge 192 ] && [ $((16#${c:3:2})) -le 64 ] && [ $((16#${c:5:2})) -le 64 ]
}
icon_seen() { # file: red around the centre, white cross at the centre
  local f=$1 x=$((dx + 24)) y=$((dy + 24))
  red "$f" $((x + 4)) $((y + 15)) && red "$f" $((x + 27)) $((y + 15)) &&
    red "$f" $((x + 15)) $((y + 3)) && red "$f" $((x + 15)) $((y + 27)) &&
    [ "$(pixel_of "$f" $((x + 15)) $((y + 15)))" = "#FFFFFF" ]
}
geo=$(geometry_of "$dialog")
dx=${geo#*+}; dx=${dx%+*}; dy=${geo##*+}
for _ in $(seq 20); do # the first paint may come after the mapping
  screenshot "$E2E_DIR/message.png"
  icon_seen "$E2E_DIR/message.png" && break
  sleep 0.1
done
check "the dialog's error icon is on the screen (dialog at $geo)" icon_seen "$E2E_DIR/message.png"
check "the program waits for the answer" kill -0 "$E2E_APP_PID"
# Answered with a click on OK (the one button, at the bottom of the column
# on the right): after its Alt+F4 binding openbox may still hold the keyboard
# (another client's grab was refused while a typed Return went nowhere).
dw=${geo%%x*}; dh=${geo#*x}; dh=${dh%%+*}
for attempt in 1 2 3 4 5; do
  xdotool mousemove $((dx + dw - 8 - 20)) $((dy + dh - 8 - 12)) click 1 2>/dev/null
  e2e_wait_exit 2 && break
done
check "the program then ends after OK" bash -c "! kill -0 $E2E_APP_PID 2>/dev/null"
check "the old file is untouched" test "$(sha256sum "$INI")" = "$before"
check "no temporary file left behind" test "$(ls -A "$E2E_DIR/app" | grep -v -e '^scalimo$' -e '^scalimo.ini$' -e Languages -e help)" = ""
chmod 755 "$E2E_DIR/app"
e2e_finish
