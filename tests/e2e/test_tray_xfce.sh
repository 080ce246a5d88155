#!/usr/bin/env bash
# Minimise to a real StatusNotifierItem tray: xfce4-panel 4.18's notification
# area (its systray plugin, which is also the bus's StatusNotifierWatcher)
# under xfwm4, on a session bus of the test's own with xfconfd on it and the
# panel's configuration in a private XDG_CONFIG_HOME. The panel shows the
# program's icon; a right-click on it shows the menu the panel reads from the
# bus, with the tray menu's entries (its first entry brings the ruler back);
# a left click brings the ruler back too.
source "$(dirname "$0")/lib.sh"
XFCONFD=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -1)
for c in xfwm4 xfce4-panel dbus-daemon gdbus; do
  command -v "$c" >/dev/null || { echo "$c is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
[ -x "$XFCONFD" ] || { echo "xfconfd is missing (scripts/deps.sh installs xfconf)" >&2; exit 1; }
e2e_start_x 1920x1080 nowm
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
printf '[Internal]\nFirstRun=0\n[General]\nStartupCheck=0\n' >"$INI"
e2e_start_bus || exit 1

wait_until() { # wait_until SECONDS command...
  local n=$(($1 * 10)) i
  shift
  for i in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
on_bus() { # on_bus NAME: true while NAME has an owner on the session bus
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
ruler_shown() { [ -n "$(xdotool search --onlyvisible --name '^Scalimo$' 2>/dev/null)" ]; }
ruler_hidden() { ! ruler_shown; }

# One panel along the top with the notification area alone.
mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="icon-size" type="uint" value="24"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
XML
"$XFCONFD" >"$E2E_DIR/xfconfd.log" 2>&1 &
E2E_PIDS+=($!)
check "xfconfd is on the bus" wait_until 10 on_bus org.xfce.Xfconf
xfwm4 --compositor=off >"$E2E_DIR/xfwm4.log" 2>&1 &
E2E_PIDS+=($!)
wait_until 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
xfce4-panel >"$E2E_DIR/panel.log" 2>&1 &
E2E_PIDS+=($!)
check "the panel's notification area is the StatusNotifierWatcher" wait_until 20 on_bus org.kde.StatusNotifierWatcher
PANEL=$(xdotool search --onlyvisible --class xfce4-panel 2>/dev/null | head -1)
check "the panel shows" test -n "$PANEL"
read -r pw ph px py < <(geometry_of "${PANEL:-0}" | tr 'x+' '  ')
sleep 2 # the panel's first paint
screenshot "$E2E_DIR/before.png"

e2e_run
e2e_focus_ruler
xdotool key ctrl+t
check "Ctrl+T hides the ruler" wait_until 5 ruler_hidden
registered() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems \
    2>/dev/null | grep -q StatusNotifierItem
}
check "its item registers with the panel" wait_until 10 registered

# The icon: the part of the panel that changed, a small box.
ICON=""
icon_drawn() {
  screenshot "$E2E_DIR/after.png"
  ICON=$(compare -metric AE -fuzz 5% "$E2E_DIR/before.png" "$E2E_DIR/after.png" \
    -compose src -highlight-color black -lowlight-color white png:- 2>/dev/null |
    convert - -crop "${pw}x${ph}+${px}+${py}" +repage -negate -trim -format '%w %h %X %Y' info:- 2>/dev/null)
  local w h
  read -r w h _ <<<"$ICON"
  [ -n "$w" ] && [ "$w" -ge 8 ] && [ "$w" -le 40 ] && [ "$h" -ge 8 ] && [ "$h" -le 40 ]
}
check "the panel draws the program's icon" wait_until 10 icon_drawn
read -r iw ih ix iy <<<"$ICON"
cx=$((px + ${ix:-0} + ${iw:-0} / 2))
cy=$((py + ${iy:-0} + ${ih:-0} / 2))
echo "  icon ${iw}x${ih} at $((px + ${ix:-0})),$((py + ${iy:-0}))"

# The panel's menu: a popup window of the panel's own, not one of ours.
MENU=""
panel_menu() {
  local w info
  MENU=""
  for w in $(xwininfo -root -children | awk '/^     0x/ && !/"scalimo"/{print $1}'); do
    info=$(xwininfo -id "$w" 2>/dev/null)
    grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" || continue
    [ "$(awk '/Height:/{print $NF}' <<<"$info")" -ge 40 ] && { MENU=$w; return 0; }
  done
  return 1
}
# With nothing in the item's menu the panel shows a menu of its own (the
# plugin's: properties, move, remove), whose first entry does not bring the
# ruler back.
xdotool mousemove "$cx" "$cy" click 3
check "a right-click on the icon shows a menu" wait_until 5 panel_menu
sleep 0.5
if [ -n "$MENU" ]; then
  screenshot "$E2E_DIR/screen.png"
  convert "$E2E_DIR/screen.png" -crop "$(geometry_of "$MENU")" +repage "$E2E_DIR/menu.png"
  echo "  menu $(geometry_of "$MENU") (its picture: $E2E_DIR/menu.png, kept with E2E_KEEP=1)"
fi
xdotool key --delay 100 Down Return
check "its first entry is the tray menu's: it brings the ruler back" wait_until 5 ruler_shown

e2e_wait_ruler 5
e2e_focus_ruler
xdotool key ctrl+t
check "minimised again" wait_until 5 ruler_hidden
wait_until 10 icon_drawn
xdotool mousemove "$cx" "$cy" click 1
check "a left click on the icon brings the ruler back" wait_until 5 ruler_shown
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 10
e2e_finish
