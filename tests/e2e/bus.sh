# The tests' private D-Bus daemons: sourced by lib.sh and by the session
# helpers (wayland.sh, mutter.sh, sway.sh), which bench/cpu.sh sources too.

# Writes a bus configuration to $1: a bus of type $2 (session, system)
# listening on $3, which starts only the services whose files lie in $4 (none
# without it) and lets every client own, send and watch.
e2e_bus_conf() { # file type listen [servicedir]
  {
    printf '<busconfig>\n  <type>%s</type>\n  <listen>%s</listen>\n' "$2" "$3"
    [ -n "${4:-}" ] && printf '  <servicedir>%s</servicedir>\n' "$4"
    printf '  <policy context="default">\n    <allow send_destination="*" eavesdrop="true"/>\n'
    printf '    <allow eavesdrop="true"/>\n    <allow own="*"/>\n  </policy>\n</busconfig>\n'
  } >"$1"
}
