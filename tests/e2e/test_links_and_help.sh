#!/usr/bin/env bash
# F1, a site item, a support mail item and the logo reach the desktop's
# opener (an xdg-open stub first in PATH) with the expected addresses; the
# program lies in a folder whose name has spaces and quotes.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
APPDIR="$E2E_DIR/my \"tools\" it's here"
e2e_install "$1" "$APPDIR"
e2e_stub_xdg_open
printf '[General]\nStartupCheck=0\n' >"$APPDIR/scalimo.ini"
e2e_run

# The addresses opened, with %XX decoded.
decoded() { python3 -c 'import sys, urllib.parse; [print(urllib.parse.unquote(l.rstrip("\n"))) for l in sys.stdin]' <"$E2E_DIR/opened.txt"; }
opened_decoded() { # waits up to 5 s for a decoded line equal to $1
  local i
  for i in $(seq 50); do
    decoded | grep -qxF "$1" && return 0
    sleep 0.1
  done
  return 1
}

check "F1 opens the start page beside the program" e2e_ruler_key_until F1 opened_decoded "file://$APPDIR/help/index.htm"

check "the product site item" e2e_menu_keys Up Up Up Up Right Down Down Return
check "it opens the product site (SCALIMO_SITE_URL)" e2e_wait_opened "$SCALIMO_SITE_URL/"

check "the question item" e2e_menu_keys Up Up Up Right Return
check "it opens a mail with the subject" \
  e2e_wait_opened "mailto:support@scalimo.example?Subject=Question%20about%20Scalimo&Body="

# The logo at the ruler's right end: 101 x 38 pixels, 20 from the end.
: >"$E2E_DIR/opened.txt"
xdotool mousemove 1609 540 click 1
check "a click on the logo opens the product site" e2e_wait_opened "$SCALIMO_SITE_URL/"
check "nothing else was opened" test "$(grep -c . "$E2E_DIR/opened.txt")" -eq 1

kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
e2e_finish
