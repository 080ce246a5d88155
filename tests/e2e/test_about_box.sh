#!/usr/bin/env bash
# The about box shows by itself on the first start (no settings file) over
# the ruler, with a taskbar entry while it is open; OK puts it away. After
# the first exit wrote the settings file it no longer shows by itself, and
# "About..." in the menu brings it back.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini

check "no settings file before the first start" test ! -e "$INI"
e2e_run
check "the about box shows on the first start" e2e_wait_about 10
check "the ruler is there as well" test -n "$RULER"
check "the about box is 572 x 362" bash -c "[[ '$(geometry_of "$ABOUT")' == 572x362+* ]]"
state=$(xprop -id "$ABOUT" _NET_WM_STATE)
check "it has a taskbar entry ($state)" bash -c "! grep -q _NET_WM_STATE_SKIP_TASKBAR <<<'$state'"
check "the ruler keeps none" bash -c "xprop -id $RULER _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR"

# OK at 136,284 (81 x 25) in the box.
geo=$(geometry_of "$ABOUT")
ax=${geo#*+}; ax=${ax%+*}; ay=${geo##*+}
xdotool mousemove $((ax + 176)) $((ay + 296)) click 1
for _ in $(seq 30); do [ -z "$(e2e_about_box)" ] && break; sleep 0.1; done
check "OK puts it away" test -z "$(e2e_about_box)"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the settings file is written" test -s "$INI"

e2e_run
sleep 2 # the box would show with the ruler
check "no about box on the next start" test -z "$(e2e_about_box)"
check "About... from the menu" e2e_menu_keys Up Up Return
check "brings it back" e2e_wait_about 5
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM with the box open" e2e_wait_exit 5
e2e_finish
