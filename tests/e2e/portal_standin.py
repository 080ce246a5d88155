#!/usr/bin/python3
"""A stand-in for xdg-desktop-portal's ScreenCast on the session bus, for the
tests: the documented calls, answered from the command line's script.

  portal_standin.py LOG --node ID[,ID] [--cursor-modes N] [--mode MODE]
                    [--token-accepted T] [--no-screencast]

MODE: ok (the default), decline (the user says no in Start), fail-start,
hang (Start never answers).
A restore token other than --token-accepted is rejected in SelectSources
(response 2). Streams lie side by side from 0,0, 1920 x 1080 each. Every
call is written to LOG as one JSON line. OpenPipeWireRemote hands over a
connection to $XDG_RUNTIME_DIR/pipewire-0.
SIGUSR1 closes every session made so far: org.freedesktop.portal.Session's
Closed on each session handle (logged as {"closed": handle}); the streams
themselves are left running, as a portal may close before its compositor
stops them."""
import argparse
import json
import os
import signal
import socket
import sys

from gi.repository import Gio, GLib

args = argparse.ArgumentParser()
args.add_argument("log")
args.add_argument("--node", default="")
args.add_argument("--cursor-modes", type=int, default=1 | 2 | 4)
args.add_argument("--mode", default="ok")
args.add_argument("--token-accepted", default="")
args.add_argument("--no-screencast", action="store_true")
opts = args.parse_args()

XML = """
<node>
  <interface name="org.freedesktop.portal.ScreenCast">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SelectSources">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="OpenPipeWireRemote">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="h" name="fd" direction="out"/>
    </method>
    <property name="AvailableSourceTypes" type="u" access="read"/>
    <property name="AvailableCursorModes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
OTHER = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
  </interface>
</node>
"""

tokens = 0
sessions = []  # (connection, handle)


def log(entry):
    with open(opts.log, "a") as f:
        f.write(json.dumps(entry) + "\n")


def plain(options):
    return {k: v for k, v in options.items()}


def request_path(sender, token):
    return "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)


def respond(conn, path, code, results):
    def emit():
        conn.emit_signal(None, path, "org.freedesktop.portal.Request", "Response",
                         GLib.Variant("(ua{sv})", (code, results)))
        return False
    GLib.timeout_add(50, emit)


def on_call(conn, sender, path, interface, method, params, invocation):
    global tokens
    p = params.unpack()
    if method == "CreateSession":
        options = p[0]
        log({"call": method, "options": plain(options)})
        handle = request_path(sender, options.get("handle_token", "t"))
        session = "/org/freedesktop/portal/desktop/session/%s/%s" % (
            sender[1:].replace(".", "_"), options.get("session_handle_token", "s"))
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        sessions.append((conn, session))
        respond(conn, handle, 0, {"session_handle": GLib.Variant("s", session)})
    elif method == "SelectSources":
        options = p[1]
        log({"call": method, "session": p[0], "options": plain(options)})
        handle = request_path(sender, options.get("handle_token", "t"))
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        token = options.get("restore_token")
        respond(conn, handle, 2 if token is not None and token != opts.token_accepted else 0, {})
    elif method == "Start":
        options = p[2]
        log({"call": method, "session": p[0], "options": plain(options)})
        handle = request_path(sender, options.get("handle_token", "t"))
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        if opts.mode == "decline":
            respond(conn, handle, 1, {})
            return
        if opts.mode == "hang":
            return
        if opts.mode == "fail-start":
            respond(conn, handle, 2, {})
            return
        streams = []
        for i, node in enumerate(n for n in opts.node.split(",") if n):
            streams.append((int(node), {"position": GLib.Variant("(ii)", (1920 * i, 0)),
                                        "size": GLib.Variant("(ii)", (1920, 1080)),
                                        "source_type": GLib.Variant("u", 1)}))
        tokens += 1
        respond(conn, handle, 0, {"streams": GLib.Variant("a(ua{sv})", streams),
                                  "restore_token": GLib.Variant("s", "token-%d-%d" % (os.getpid(), tokens))})
    elif method == "OpenPipeWireRemote":
        log({"call": method, "session": p[0]})
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire-0"))
        except OSError as e:
            invocation.return_dbus_error("org.freedesktop.portal.Error.Failed", str(e))
            return
        fds = Gio.UnixFDList.new()
        fds.append(s.fileno())
        s.close()
        invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), fds)
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_property(conn, sender, path, interface, name):
    log({"property": name})
    return GLib.Variant("u", {"AvailableSourceTypes": 1 | 2, "AvailableCursorModes": opts.cursor_modes,
                              "version": 4}[name])


def on_bus(conn, name):
    xml = OTHER if opts.no_screencast else XML
    info = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
    conn.register_object("/org/freedesktop/portal/desktop", info, on_call,
                         None if opts.no_screencast else on_property, None)


def close_sessions():
    while sessions:
        conn, session = sessions.pop(0)
        conn.emit_signal(None, session, "org.freedesktop.portal.Session", "Closed",
                         GLib.Variant("(a{sv})", ({},)))
        conn.flush_sync(None)
        log({"closed": session})
    return True


def on_name(conn, name):
    log({"ready": True})


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda *a: sys.exit(1))
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, close_sessions)
GLib.MainLoop().run()
