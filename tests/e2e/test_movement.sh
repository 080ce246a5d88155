#!/usr/bin/env bash
# Moving the ruler: turning it, dragging it, the cursor keys, the monitor
# shortcuts, the logo link and the information line that follows the pointer.
source "$(dirname "$0")/lib.sh"

# A settings file of its own for every start: no first-start notice and no
# version check.
settings_for() { printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$(dirname "$E2E_APP")/scalimo.ini"; }

geometry() { geometry_of "$RULER"; }

# Waits up to $1 seconds for the ruler's geometry to be $2.
wait_geometry() {
  local i
  for i in $(seq $(($1 * 10))); do
    [ "$(geometry)" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Types the key $2 on the ruler and waits for the geometry $1. A key that
# arrives before the focus settles is lost: it is typed again only while the
# ruler has not changed at all, so a key is never taken twice. Typed through
# the server's keyboard, not sent to the window: the ruler hides while it
# turns or changes monitor, and xdotool would then send the key-ups to the
# window instead, leaving Ctrl and R held down and repeating in the server.
key_to() {
  local before try
  before=$(geometry)
  for try in 1 2 3; do
    e2e_focus_ruler
    xdotool key "$2"
    wait_geometry 3 "$1" && return 0
    [ "$(geometry)" = "$before" ] || return 1
    echo "($2 lost, typed again)"
  done
  return 1
}

# A left-button drag by ($3, $4) from the screen point ($1, $2), in steps.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  for i in $(seq 10); do
    xdotool mousemove $((x + dx * i / 10)) $((y + dy * i / 10))
    sleep 0.05
  done
  xdotool mouseup 1
}

# "x y" of the ruler's top-left corner.
origin() { local g; g=$(geometry); g=${g#*+}; echo "${g%+*} ${g#*+}"; }

# --- one 1920x1080 monitor ----------------------------------------------
e2e_start_x 1920x1080
xsetroot -solid '#123456'
# The desktop's URL opener, recorded instead of run.
mkdir "$E2E_DIR/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$E2E_DIR/opened" >"$E2E_DIR/bin/xdg-open"
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH=$E2E_DIR/bin:$PATH
e2e_install "$1"
settings_for
e2e_run
check "starts centred, three quarters wide ($(geometry))" test "$(geometry)" = 1440x60+240+510

# Ctrl+R turns the ruler about the monitor's centre; again, it comes back.
while read -r key want; do
  key_to "$want" "$key"
  got=$(geometry)
  check "$key gives $want ($got)" test "$got" = "$want"
done <<'EOF'
ctrl+r 60x810+930+135
ctrl+r 1440x60+240+510
EOF

# The cursor keys: the step depends on the modifiers held alone.
while read -r key step; do
  read -r x y < <(origin)
  want=1440x60+$((x + step))+$y
  key_to "$want" "$key"
  got=$(geometry)
  check "$key moves $step px ($got, expected $want)" test "$got" = "$want"
done <<'EOF'
Right 1
shift+Right 5
ctrl+Right 10
alt+Right 20
ctrl+shift+Right 1
EOF

# The information line follows the pointer: its area of the ruler changes
# with every place the pointer goes to, even when only the colour under the
# pointer does (the last two rows; in the last the pointer does not move). Each row's line must differ from all before.
read -r x0 y0 < <(origin)
info_line() { # the line's pixels in the screenshot $1, raw, into $2
  convert "$1" -crop 400x16+$((x0 + 16))+$((y0 + 35)) +repage rgb:"$2"
}
screenshot "$E2E_DIR/info0.png"
info_line "$E2E_DIR/info0.png" "$E2E_DIR/line0.rgb"
n=0
while read -r px py colour what; do
  xsetroot -solid "$colour"
  xdotool mousemove "$px" "$py"
  n=$((n + 1))
  for i in $(seq 20); do
    screenshot "$E2E_DIR/info$n.png"
    info_line "$E2E_DIR/info$n.png" "$E2E_DIR/line$n.rgb"
    new=yes
    for k in $(seq 0 $((n - 1))); do cmp -s "$E2E_DIR/line$k.rgb" "$E2E_DIR/line$n.rgb" && new=""; done
    [ -n "$new" ] && break
    sleep 0.2
  done
  check "the information line changes: $what" test -n "$new"
done <<EOF
100 100 #123456 pointer over the desktop
$((x0 + 700)) $((y0 + 15)) #123456 pointer over the ruler
100 100 #654321 another desktop colour under the same point
100 100 #00ff80 a new colour under the pointer that keeps still
EOF

# Engraved text: in each row of the line, pixels clearly darker (the text)
# and lighter (its highlight, one pixel down and right) than the plain
# gradient of that row, taken far right of the text and left of the logo.
engraving=$(convert "$E2E_DIR/info$n.png" -crop 1240x16+$((x0 + 16))+$((y0 + 35)) +repage \
  -colorspace Gray -depth 8 txt:- | awk -F'[,:() ]+' '
  NR > 1 { v[$2, $1] = $3; if ($1 >= 900) { if (!(($2) in lo) || $3 < lo[$2]) lo[$2] = $3; if ($3 > hi[$2]) hi[$2] = $3 } }
  END { for (k in v) { split(k, p, SUBSEP); if (p[2] < 400) { if (v[k] < lo[p[1]] - 40) d++; if (v[k] > hi[p[1]] + 8) l++ } }
        print d + 0, l + 0 }')
read -r dark light <<<"$engraving"
check "the line shows engraved text ($dark dark, $light light pixels)" test "$dark" -ge 200 -a "$light" -ge 50

# The logo: a drag that starts on it moves the ruler and opens nothing; a
# click opens the product's site, once.
read -r x y < <(origin)
want=1440x60+$((x - 100))+$((y + 200))
drag $((x + 1440 - 70)) $((y + 30)) -100 200
wait_geometry 3 "$want"
check "a drag from the logo moves the ruler ($(geometry), expected $want)" test "$(geometry)" = "$want"
read -r x y < <(origin)
sleep 0.3
xdotool mousemove $((x + 1440 - 70)) $((y + 30)) click 1
for i in $(seq 50); do [ -s "$E2E_DIR/opened" ] && break; sleep 0.1; done
sleep 1 # room for a second call, which must not come
calls=$(cat "$E2E_DIR/opened" 2>/dev/null)
opened_site_once() { [ "$(grep -c . <<<"$calls")" -eq 1 ] && [[ $calls =~ ^https?://[^[:space:]/]+(/[^[:space:]]*)?/$ ]]; }
check "a click on the logo opens the site, the drag did not (${calls//$'\n'/ | })" opened_site_once

# Drags with the left button: the grabbed point stays under the pointer;
# bound to the screen, the ruler stops at the monitor's right edge.
while read -r dx dy rule; do
  read -r x y < <(origin)
  case $rule in
  follows) wx=$((x + dx)) ;;
  edge) wx=$((1920 - 1440)) ;;
  esac
  want=1440x60+$wx+$((y + dy))
  drag $((x + 500)) $((y + 30)) "$dx" "$dy"
  wait_geometry 3 "$want"
  got=$(geometry)
  check "a drag by ($dx, $dy): $rule ($got, expected $want)" test "$got" = "$want"
done <<'EOF'
-150 -300 follows
1000 -100 edge
EOF
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5

# --- two 1920x1080 monitors side by side ------------------------------------
e2e_kill_x
e2e_start_x 3840x1080
xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor right 1920/508x1080/286+1920+0 none >/dev/null
e2e_install "$1" "$E2E_DIR/app2"
settings_for
e2e_run
check "starts on the first monitor ($(geometry))" test "$(geometry)" = 1440x60+240+510
# Each monitor shortcut follows a drag off the centre: the ruler is sized
# for the chosen monitor and centred on it both ways.
while read -r key want; do
  read -r x y < <(origin)
  drag $((x + 500)) $((y + 30)) -100 200
  wait_geometry 3 "1440x60+$((x - 100))+$((y + 200))"
  key_to "$want" "$key"
  got=$(geometry)
  check "$key centres the ruler on its monitor ($got, expected $want)" test "$got" = "$want"
done <<'EOF'
ctrl+2 1440x60+2160+510
ctrl+1 1440x60+240+510
EOF
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
e2e_finish
