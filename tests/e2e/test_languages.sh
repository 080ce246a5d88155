#!/usr/bin/env bash
# A first start takes the locale's language. Every shipped language is
# chosen through the Language submenu and English after it: each one changes
# the menu's captions, and English brings the very same menu back. Without a
# font for Japanese and Chinese those two are not offered, and a stored
# choice of one of them starts the program in English.
source "$(dirname "$0")/lib.sh"
e2e_start_x 1920x1080
e2e_install "$1"
INI=$E2E_DIR/app/scalimo.ini
# Shown in this order (file names sorted), after English and a separator.
LANGS=(DE ES FR IT JA NL PL PT-BR RU UK ZH-CN)
check "all ${#LANGS[@]} languages beside the program" \
  test "$(ls "$E2E_DIR/app/Languages"/*.lng | wc -l)" -eq "${#LANGS[@]}"

# A first start (no settings file) takes the language of the locale.
LANG=de_DE.UTF-8 e2e_run
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "a first start in a German locale chooses German" grep -qx "Language=DE" "$INI"

printf '[General]\nStartupCheck=0\nFirstRun=0\n[Internal]\nFirstRun=0\n' >"$INI"

# Up from the bottom of the menu: Exit, About, Support, Browse, Help, Save
# Settings, Start at Login, Language.
TO_LANGUAGE=(Up Up Up Up Up Up Up Up Right)

# Right-clicks the ruler and waits for its menu; sets MENU.
open_menu() {
  local i
  MENU=""
  xdotool mousemove 700 540 click 3
  for i in $(seq 30); do MENU=$(e2e_popup_menus | head -1); [ -n "$MENU" ] && break; sleep 0.1; done
  [ -n "$MENU" ] && sleep 0.2
}
wait_menus_closed() {
  local i
  for i in $(seq 30); do [ -z "$(e2e_popup_menus)" ] && return 0; sleep 0.1; done
  return 1
}

# Opens the menu, takes a digest of its picture into DIGEST, then chooses
# the n-th item below English in the Language submenu (0: English) with the
# keys, or closes the menu when n is empty.
menu_step() {
  local downs=() k
  DIGEST="no menu"
  open_menu || return 1
  DIGEST=$(import -window "$MENU" ppm:- 2>/dev/null | md5sum | cut -d" " -f1)
  if [ -z "${1:-}" ]; then
    xdotool key Escape
  else
    for ((k = 0; k < $1; k++)); do downs+=(Down); done
    xdotool key --delay 40 "${TO_LANGUAGE[@]}"
    sleep 0.2 # the submenu opens
    xdotool key --delay 40 "${downs[@]}" Return
  fi
  wait_menus_closed
}

e2e_run
menu_step 1
english=$DIGEST
check "the English menu shows" test "$english" != "no menu"
declare -A seen=(["$english"]=EN)
for n in "${!LANGS[@]}"; do
  code=${LANGS[$n]}
  menu_step 0 # back to English
  check "$code: the menu's captions change (${seen[$DIGEST]:-new})" test -z "${seen[$DIGEST]:-}"
  seen[$DIGEST]=$code
  [ $((n + 1)) -lt ${#LANGS[@]} ] && next=$((n + 2)) || next=${#LANGS[@]}
  menu_step $next
  check "$code: English brings the same menu back" test "$DIGEST" = "$english"
done
# The last choice is the one kept.
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "the last choice, ${LANGS[-1]}, is stored" grep -qx "Language=${LANGS[-1]}" "$INI"

# Fonts without Japanese and Chinese glyphs: only DejaVu (fontconfig reads
# this configuration instead of the system's; Tahoma is registered by the
# program itself and has none either).
mkdir -p "$E2E_DIR/fc-cache"
cat >"$E2E_DIR/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$E2E_DIR/fc-cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$E2E_DIR/fonts.conf
sed -i 's/^Language=.*/Language=JA/' "$INI"
e2e_run
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "a stored Japanese without its font starts in English" grep -qx "Language=EN" "$INI"
# The ninth language offered is now Ukrainian: Japanese is not among them.
e2e_run
menu_step 9
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "Japanese is not offered without its font" grep -qx "Language=UK" "$INI"
# Chinese, the last file, is not offered either: Down past Ukrainian reaches
# "Download More Languages" (its page opens) rather than a language.
e2e_stub_xdg_open
sed -i 's/^Language=.*/Language=EN/' "$INI"
e2e_run
menu_step 10
check "Chinese is not offered without its font" e2e_wait_opened "http://127.0.0.1:1/download-languages.htm"
kill -TERM "$E2E_APP_PID"
check "ends on SIGTERM" e2e_wait_exit 5
check "English stays chosen" grep -qx "Language=EN" "$INI"
e2e_finish
