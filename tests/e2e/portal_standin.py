#!/usr/bin/python3
"""A stand-in for xdg-desktop-portal's ScreenCast on the session bus, for the
tests: the documented calls, answered from the command line's script.

  portal_standin.py LOG --node ID[,ID] [--cursor-modes N] [--mode MODE]
                    [--token-accepted T] [--no-screencast]

MODE: ok (the default), decline (the user says no in Start), fail-start,
hang (Start never answers).
Faults a portal or another client of the bus may send:
  --accept-issued       the tokens this portal issued are accepted too
  --error-on-token      a rejected token gets an error reply (as the real
                        portal answers a token that is not a UUID)
  --streams-type T      Start's "streams" as a value of GVariant type T
                        (au, (ua{sv}), a(uu), a(ua{ss}), a(u)), or the
                        stream's "position" of type T when T is ((ii)(ii))
                        or (i)
  --response-type T     every Response of type T instead of (ua{sv})
  --token-size N        the restore token N characters long
  --streams N           the node list repeated to N streams
  --spoof KIND          another connection answers each request first:
                        decline (code 1), wrong-type, token (a cast with
                        RestoreToken=spoofed-token); the portal's own answer
                        follows 300 ms later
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
args.add_argument("--error-on-token", action="store_true")
args.add_argument("--accept-issued", action="store_true")
args.add_argument("--streams-type", default="")
args.add_argument("--response-type", default="")
args.add_argument("--token-size", type=int, default=0)
args.add_argument("--streams", type=int, default=0)
args.add_argument("--spoof", default="")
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
issued = set()
sessions = []  # (connection, handle)


def log(entry):
    with open(opts.log, "a") as f:
        f.write(json.dumps(entry) + "\n")


def plain(options):
    return {k: v for k, v in options.items()}


def request_path(sender, token):
    return "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)


spoofer = None  # another connection to the bus, not the portal's name


def spoof(path):
    global spoofer
    if spoofer is None:
        spoofer = Gio.DBusConnection.new_for_address_sync(
            Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    if opts.spoof == "decline":
        v = GLib.Variant("(ua{sv})", (1, {}))
    elif opts.spoof == "wrong-type":
        v = GLib.Variant("(ua{ss})", (0, {"streams": "x"}))
    else:
        v = GLib.Variant("(ua{sv})", (0, {
            "session_handle": GLib.Variant("s", "/org/freedesktop/portal/desktop/session/x/spoofed"),
            "streams": GLib.Variant("a(ua{sv})", [(int(opts.node.split(",")[0] or 1), {})]),
            "restore_token": GLib.Variant("s", "spoofed-token")}))
    spoofer.emit_signal(None, path, "org.freedesktop.portal.Request", "Response", v)
    spoofer.flush_sync(None)
    log({"spoofed": path})


def respond(conn, path, code, results):
    def emit():
        if opts.response_type:
            v = GLib.Variant(opts.response_type, {"(ua{ss})": (code, {"a": "b"}), "(u)": (code,),
                                                  "(sa{sv})": ("x", {})}[opts.response_type])
        else:
            v = GLib.Variant("(ua{sv})", (code, results))
        conn.emit_signal(None, path, "org.freedesktop.portal.Request", "Response", v)
        return False
    if opts.spoof:
        spoof(path)
        GLib.timeout_add(300, emit)
    else:
        GLib.timeout_add(50, emit)


def odd_streams(node):
    """Start's streams (or a stream's position) of the type --streams-type asks for."""
    t = opts.streams_type
    values = {"au": [node], "(ua{sv})": (node, {}), "a(uu)": [(node, 1)],
              "a(ua{ss})": [(node, {"position": "0,0"})], "a(u)": [(node,)]}
    if t in values:
        return GLib.Variant(t, values[t])
    position = {"((ii)(ii))": ((0, 0), (1, 1)), "(i)": (0,)}[t]
    return GLib.Variant("a(ua{sv})", [(node, {"position": GLib.Variant(t, position),
                                              "size": GLib.Variant("(ii)", (1920, 1080))})])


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
        token = options.get("restore_token")
        rejected = token is not None and token != opts.token_accepted and not (
            opts.accept_issued and token in issued)
        if rejected and opts.error_on_token:
            invocation.return_dbus_error("org.freedesktop.portal.Error.InvalidArgument",
                                         "Restore token is not a valid UUID string")
            return
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        respond(conn, handle, 2 if rejected else 0, {})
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
        nodes = [n for n in opts.node.split(",") if n]
        if opts.streams:
            nodes = (nodes * opts.streams)[:opts.streams]
        for i, node in enumerate(nodes):
            streams.append((int(node), {"position": GLib.Variant("(ii)", (1920 * i, 0)),
                                        "size": GLib.Variant("(ii)", (1920, 1080)),
                                        "source_type": GLib.Variant("u", 1)}))
        tokens += 1
        token = "token-%d-%d" % (os.getpid(), tokens)
        if opts.token_size:
            token = (token + "x" * opts.token_size)[:opts.token_size]
        issued.add(token)
        respond(conn, handle, 0, {"streams": odd_streams(int(nodes[0])) if opts.streams_type
                                  else GLib.Variant("a(ua{sv})", streams),
                                  "restore_token": GLib.Variant("s", token)})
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
