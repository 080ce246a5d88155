#!/usr/bin/env bash
# The real program on GNOME's own compositor: a headless Mutter 43 (last row:
# gnome-shell 43) with XWayland, the real xdg-desktop-portal and
# xdg-desktop-portal-gnome, PipeWire. The program's windows are on XWayland;
# a native Wayland window of known pixels fills the primary monitor; the
# pointer is moved by Mutter's RemoteDesktop interface.
#
# Each row of the table is one session. Its cases, in this order: the pointer
# over the ruler, over the native window, over the native window elsewhere
# (after the ruler: XWayland's last position is stale there), and on a
# second monitor if there is one. For each case the information line must
# read as the same program draws it on X11 (Xvfb, openbox) with the pointer
# at the same place over the colour that the compositor's frame shows there
# (and that colour must be the pattern's over the native window); magnifier 2
# must show the frame's pixels. Rows on the restore token: a stored token is
# sent and restores the cast without the dialog, and a token that is no UUID
# (the portal answers it with an error) is dropped, the portal asked once
# more without it (its dialog accepted by keyboard; while it waits, the line
# must not show XWayland's stale pointer) and the new token stored at exit.
# At every exit the stored token must be in the portal's permission store.
#
# MUTTER_ROWS="1 3" runs only those rows of the table (numbers from 1).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/mutter.sh"

# name | compositor | monitors | scale | token | change of scale while running
ROWS=(
  "scale 1|mutter|1920x1080|1|uuid|"
  "a token that is no UUID|mutter|1920x1080|1|bad|"
  "logical scale 2|mutter|1920x1080|2|uuid|"
  "logical scale 1.5|mutter|1920x1080|1.5|uuid|"
  "two monitors|mutter|1920x1080 1920x1080|1|uuid|"
  "scale 1 then 2 while running|mutter|1920x1080|1|uuid|2"
  "gnome-shell|gnome-shell|1920x1080|1|uuid|"
)
[ -n "${MUTTER_ROWS:-}" ] && { rows=(); for r in $MUTTER_ROWS; do rows+=("${ROWS[$((r - 1))]}"); done; ROWS=("${rows[@]}"); }

SETTINGS=("[Display]" "PMTShow=1")

# --- the X11 reference: the same program on Xvfb and openbox --------------
# Wide enough for the points of two monitors side by side.
e2e_start_x 3840x1080
REF_DISPLAY=$DISPLAY
e2e_install "$1" "$E2E_DIR/ref"
printf '%s\n' "[Internal]" "FirstRun=0" "[General]" "StartupCheck=0" "${SETTINGS[@]}" >"$E2E_DIR/ref/scalimo.ini"
(unset WAYLAND_DISPLAY; exec "$E2E_DIR/ref/scalimo") >"$E2E_DIR/ref.log" 2>&1 &
E2E_PIDS+=($!)
REF_RULER=""
for i in $(seq 100); do
  REF_RULER=$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null | head -1)
  [ -n "$REF_RULER" ] && break
  sleep 0.1
done
[ -n "$REF_RULER" ] || mutter_die "the X11 reference program did not start: $(cat "$E2E_DIR/ref.log")"
# Out of the way of every pointer position below.
xdotool windowmove "$REF_RULER" 0 1000
sleep 0.5
[ "$(geometry_of "$REF_RULER" | cut -d+ -f3)" = 1000 ] || mutter_die "the reference ruler did not move"

# The information line of ruler window $1 on display $2: 500 x 16 pixels
# from 16,35 of the window, raw RGB in file $3.
line_of() { # window display out
  DISPLAY=$2 import -window "$1" "$3.png" 2>/dev/null && convert "$3.png" -crop 500x16+16+35 +repage rgb:"$3"
}
# The X11 program's line for the pointer at X, Y over colour C (#RRGGBB),
# in file $4; once it has held still for 0.4 s.
reference_line() { # x y colour out
  DISPLAY=$REF_DISPLAY xsetroot -solid "$3"
  DISPLAY=$REF_DISPLAY xdotool mousemove "$1" "$2"
  local i
  sleep 0.3
  line_of "$REF_RULER" "$REF_DISPLAY" "$4.a"
  for i in $(seq 20); do
    sleep 0.4
    line_of "$REF_RULER" "$REF_DISPLAY" "$4"
    cmp -s "$4" "$4.a" && return 0
    cp "$4" "$4.a"
  done
  return 1
}
# Waits up to 5 s for the program's line to equal one of the reference
# files.
line_becomes() { # reference...
  local i r
  for i in $(seq 20); do
    line_of "$RULER" "$DISPLAY" "$E2E_DIR/now.rgb" || { sleep 0.25; continue; }
    for r in "$@"; do cmp -s "$E2E_DIR/now.rgb" "$r" && return 0; done
    sleep 0.25
  done
  # What it read instead, and what it should have, for a look.
  convert -size 500x16 -depth 8 rgb:"$E2E_DIR/now.rgb" "$MUTTER_DIR/line-$x-$y.png"
  convert -size 500x16 -depth 8 rgb:"$1" "$MUTTER_DIR/line-$x-$y-wanted.png"
  echo "the line read: $MUTTER_DIR/line-$x-$y.png, wanted: $MUTTER_DIR/line-$x-$y-wanted.png" >&2
  return 1
}

# How many pixels of the program's line are text: darker by 40 than the
# brightest of their row at its far end, where no text reaches.
line_text_pixels() {
  DISPLAY=$DISPLAY import -window "$RULER" "$E2E_DIR/text.png" 2>/dev/null
  convert "$E2E_DIR/text.png" -crop 1240x16+16+35 +repage -colorspace Gray -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 { v[$2, $1] = $3; if ($1 >= 900) { if (!(($2) in lo) || $3 < lo[$2]) lo[$2] = $3 } }
    END { for (k in v) { split(k, p, SUBSEP); if (p[2] < 400 && v[k] < lo[p[1]] - 40) d++ } print d + 0 }'
}

# --- one row: a session, the program in it, the cases ---------------------
run_row() { # name compositor monitors scale token change
  local name=$1 compositor=$2 monitors=$3 scale=$4 token=$5 change=$6
  echo "--- $name"
  local opts=(--monitors "$monitors")
  [ "$compositor" = gnome-shell ] && opts+=(--shell)
  [ "$scale" != 1 ] || [ -n "$change" ] && opts+=(--fractional)
  mutter_start "${opts[@]}"
  local first=${MUTTER_CONNECTORS%% *}
  if [ "$scale" != 1 ]; then
    mutter_ctl scale "$first" "$scale" || mutter_die "$name: Mutter refused scale $scale: $MCTL_REPLY"
    mutter_ctl state
    MUTTER_STATE=$MCTL_REPLY
  fi
  mutter_start_portal
  check "$name: the portal offers the cursor as metadata (modes $MUTTER_CURSOR_MODES)" test $((MUTTER_CURSOR_MODES & 4)) -eq 4
  mutter_start_pattern
  local stored
  case $token in
  uuid)
    stored=$(cat /proc/sys/kernel/random/uuid)
    # shellcheck disable=SC2086
    mutter_ctl grant "$stored" $MUTTER_CONNECTORS || mutter_die "$name: the permission store refused: $MCTL_REPLY"
    ;;
  bad) stored=not-a-uuid ;;
  esac
  mutter_install "$BIN" "${SETTINGS[@]}" "[Wayland]" "RestoreToken=$stored"
  mutter_run

  if [ "$token" = bad ]; then
    # The portal rejects the token; the program should ask once more
    # without one, which shows the dialog; Return takes its default (one
    # monitor is offered, chosen) and Share.
    wait_calls 2 SelectSources
    local sent
    sent=$(mutter_portal_calls | grep -cx "SelectSources restore_token=$stored")
    check "$name: the token was sent: $(mutter_portal_calls | tr '\n' ',')" test "$sent" -eq 1
    local asked_again
    asked_again=$(mutter_portal_calls | grep -c '^SelectSources$')
    check "$name: the portal is asked once more, without a token ($asked_again times)" test "$asked_again" -eq 1
    # While the dialog waits there is no cast: over the native window the
    # pointer is hidden from XWayland, and the line shows no position (not
    # XWayland's last one).
    mutter_ctl at $((PATTERN_X0 + 100)) $((PATTERN_Y0 + 200))
    sleep 1
    local dark
    dark=$(line_text_pixels)
    check "$name: no cast yet: no stale position in the line ($dark text pixels)" test "$dark" -eq 0
    [ "$asked_again" -ge 1 ] && accept_dialog && pass "$name: the dialog is accepted, the cast opened"
  else
    wait_calls 1 OpenPipeWireRemote
    check "$name: the stored token was sent: $(mutter_portal_calls | tr '\n' ',')" \
      test "$(mutter_portal_calls | grep -c "^SelectSources restore_token=$stored\$")" -eq 1
    check "$name: restored without a dialog: the cast was opened" \
      test "$(mutter_portal_calls | grep -c '^OpenPipeWireRemote$')" -eq 1
  fi
  check "$name: the program reads the cast (PipeWire loaded)" \
    bash -c "for i in \$(seq 50); do grep -q libpipewire /proc/$E2E_PROG_PID/maps && exit 0; sleep 0.1; done; exit 1"

  run_cases "$name"
  if [ -n "$change" ]; then
    mutter_ctl scale "$first" "$change" || fail "$name: Mutter refused scale $change: $MCTL_REPLY"
    mutter_ctl state
    MUTTER_STATE=$MCTL_REPLY
    local i
    for i in $(seq 20); do
      sleep 0.5
      mutter_shots "$MUTTER_DIR/pattern" && pattern_origin "$MUTTER_DIR/pattern" && break
    done
    [ "$i" -lt 20 ] || fail "$name: the pattern window is not whole after the change"
    run_cases "$name, after scale $change"
  fi

  kill -TERM "$E2E_APP_PID"
  check "$name: ends on SIGTERM" e2e_wait_exit 5
  local written
  written=$(mutter_ini_token)
  [ "$token" = bad ] && check "$name: the rejected token is not written back" test "$written" != "$stored"
  check "$name: a restore token is stored at exit ($written)" \
    bash -c "grep -qxE '[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}' <<<'$written'"
  if mutter_ctl lookup "$written" && [ "$MCTL_REPLY" != none ]; then
    pass "$name: the permission store holds it: $MCTL_REPLY"
  else
    fail "$name: the permission store does not hold the stored token ($MCTL_REPLY)"
  fi
  grep -iE "error|fatal|critical" "$E2E_DIR/app.log" | grep -v 'only over X11 windows' | head -3 | while read -r l; do
    echo "note: $name: the program said: $l"
  done
  mutter_stop
}

# Waits up to 10 s for N calls of the portal's method M.
wait_calls() { # n method
  local i
  for i in $(seq 100); do
    [ "$(mutter_portal_calls | grep -c "^$2\\b")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# The portal's dialog (xdg-desktop-portal-gnome 43): once Start is asked, it
# shows with "Remember this selection" checked (persist mode 2) and no
# monitor chosen; Tab goes to that box, Tab to the monitor's row (which
# chooses it), Tab to Cancel, Tab to Share, and Return presses it. The keys
# come from Mutter's RemoteDesktop keyboard; the dialog has the focus.
accept_dialog() {
  local k
  wait_calls 1 Start || { fail "no Start after the second SelectSources"; return 1; }
  sleep 2 # drawn and focused
  for k in Tab Tab Tab Tab Return; do
    mutter_ctl key "$k" || { fail "no key $k: $MCTL_REPLY"; return 1; }
    sleep 0.3
  done
  wait_calls 1 OpenPipeWireRemote && return 0
  mutter_shots "$MUTTER_DIR/dialog"
  fail "the portal's dialog was not accepted (see $MUTTER_DIR/dialog-*.png)"
}

run_cases() { # name
  local name=$1 rx ry rw rh cases=() c x y what colour expected
  read -r rw rh rx ry < <(geometry_of "$RULER" | tr 'x+' '  ')
  # Even positions: at a scale of 1.5 a frame pixel holds just one pattern
  # pixel at even positions only.
  cases+=("the ruler|$(((rx + rw - 300) / 2 * 2))|$(((ry + rh - 10) / 2 * 2))")
  cases+=("the native window|$((PATTERN_X0 + 100))|$((PATTERN_Y0 + 200))")
  cases+=("the native window again|$((PATTERN_X0 + 300))|$((PATTERN_Y0 + (ry - PATTERN_Y0) / 2 / 2 * 2))")
  local second
  second=$(/usr/bin/python3 -c 'import json, sys
m = json.loads(sys.argv[1])
if len(m) > 1: print(int(m[1]["x"]) + 200, int(m[1]["y"]) + 300)' "$MUTTER_STATE")
  [ -n "$second" ] && cases+=("the second monitor|${second% *}|${second#* }")
  for c in "${cases[@]}"; do
    IFS='|' read -r what x y <<<"$c"
    mutter_ctl at "$x" "$y" || { fail "$name: no pointer at $x,$y: $MCTL_REPLY"; continue; }
    sleep 0.5
    mutter_shots "$MUTTER_DIR/frame" || { fail "$name: no frame: $MCTL_REPLY"; continue; }
    colour=$(frame_colour "$MUTTER_DIR/frame" "$x" "$y")
    if [[ $what == "the native window"* ]]; then
      expected=$(pattern_colour "$x" "$y")
      check "$name: the frame shows the pattern at $x,$y ($colour, pattern $expected)" test "$colour" = "$expected"
    fi
    # With a scale the pixel covers several of the frame's: the line may
    # give the colour of any of them.
    local refs=() k=0
    for colour in $(frame_colours "$MUTTER_DIR/frame" "$x" "$y"); do
      k=$((k + 1))
      reference_line "$x" "$y" "$colour" "$E2E_DIR/ref$k.rgb" || fail "$name: the X11 reference line does not settle"
      refs+=("$E2E_DIR/ref$k.rgb")
    done
    check "$name: pointer over $what at $x,$y: the line reads as on X11 over $(frame_colours "$MUTTER_DIR/frame" "$x" "$y" | sed 's/ / or /g')" \
      line_becomes "${refs[@]}"
  done
  check_magnifier "$name"
}

# Magnifier 2 (zoom 5): its blocks of 5 from 5,5 of its window show the
# pixels from 18 left and above its corner, in the frames. Not next to the
# crosshair's lines (8 from that corner): with a scale the compositor's
# filtering spreads them over their neighbours, differently from frame to
# frame.
check_magnifier() { # name
  local mag mx my i j bad=0 seen="" sx sy got want
  mag=$(xdotool search --onlyvisible --name '^Scalimo Magnifier 2$' 2>/dev/null | head -1)
  [ -n "$mag" ] || { fail "$1: no magnifier 2"; return; }
  read -r _ _ mx my < <(geometry_of "$mag" | tr 'x+' '  ')
  import -window "$mag" "$MUTTER_DIR/mag.png" 2>/dev/null || { fail "$1: no picture of magnifier 2"; return; }
  mutter_shots "$MUTTER_DIR/frame"
  for i in 1 4 12 15; do
    for j in 1 4 12 15; do
      # At a scale of 1.5 only even positions are whole frame pixels.
      sx=$(((mx - 18 + i) / 2 * 2)) sy=$(((my - 18 + j) / 2 * 2))
      i=$((sx - mx + 18)) j=$((sy - my + 18))
      got=$(pixel_of "$MUTTER_DIR/mag.png" $((5 + 5 * i + 2)) $((5 + 5 * j + 2)))
      want=$(frame_colours "$MUTTER_DIR/frame" "$sx" "$sy")
      [[ " $want " == *" $got "* ]] || { bad=$((bad + 1)); seen="$seen $sx,$sy:$got/$want"; }
    done
  done
  check "$1: magnifier 2 at $mx,$my shows the frame's pixels (mismatches:${seen:- none})" test "$bad" -eq 0
}

BIN=$1
for row in "${ROWS[@]}"; do
  IFS='|' read -r name compositor monitors scale token change <<<"$row"
  # A row that cannot start its session fails alone; the others still run.
  (E2E_FAILS=0; trap mutter_stop EXIT; run_row "$name" "$compositor" "$monitors" "$scale" "$token" "$change"; exit $((E2E_FAILS > 0)))
  rc=$?
  echo "--- $name: $([ "$rc" -eq 0 ] && echo passed || echo "FAILED (exit status $rc)")"
  [ "$rc" -eq 0 ] || E2E_FAILS=$((E2E_FAILS + 1))
done
e2e_finish
