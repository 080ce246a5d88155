#!/usr/bin/env bash
# The program in a folder whose name is not UTF-8 (a byte of another
# encoding): it reads the settings file and the language files beside itself
# and writes the settings back there; "Start at Login" refuses with the error
# box, since an entry could not name that folder.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
APPDIR="$E2E_DIR/caf"$'\xe9'" ruler"
e2e_install "$1" "$APPDIR"
INI=$APPDIR/scalimo.ini
ENTRY=$XDG_CONFIG_HOME/autostart/Scalimo.desktop
printf '[General]\nStartupCheck=0\nLanguage=DE\n' >"$INI"

about_box() { xdotool search --onlyvisible --name '^ (About|Info)' 2>/dev/null | head -1; }
e2e_run
sleep 2 # the about box of a first start would show with the ruler
check "the settings file was found: no first-start about box" test -z "$(about_box)"

check "Start at Login chosen" e2e_menu_keys Up Up Up Up Up Up Up Return
check "a message box appears" e2e_wait_dialog 5
check "it is the error box" test "$(e2e_dialog_icon_colour)" = red
check "answered" e2e_answer_dialog
check "no autostart entry" test ! -e "$ENTRY"

kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the settings are written beside the program" grep -q '^\[Behavior\]' "$INI"
check "the German language file was found" grep -qx "Language=DE" "$INI"
check "Start at Login is saved off" grep -qx "AutoStart=0" "$INI"
check "no settings file elsewhere" test ! -e "$XDG_CONFIG_HOME/scalimo/scalimo.ini"
e2e_finish
