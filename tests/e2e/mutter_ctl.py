#!/usr/bin/python3
"""The tests' hands on a headless Mutter (or gnome-shell), through the
compositor's own D-Bus interfaces on the session bus:

  mutter_ctl.py            reads commands on standard input, one a line, and
                           answers each with one line ("ok ..." or "error ...")

  state                    the monitors: JSON [{connector, x, y, scale, width,
                           height, match, layout}] (x, y in the layout's
                           coordinates; width, height in pixels of the
                           monitor's mode; layout 1 logical, 2 physical)
  frame X Y                the monitor under the pixel X, Y of the layout
                           (as X11 clients see it) and the frame's pixels
                           that it covers: "ok CONNECTOR FX0 FY0 FX1 FY1"
                           (from FX0, FY0 up to but without FX1, FY1)
  pointer CONNECTOR X Y    moves the pointer to X, Y in pixels of that
                           monitor's frame (a RemoteDesktop session of its
                           own, kept while this runs)
  at X Y                   moves the pointer to the point X, Y of the layout
  click                    presses and releases the left button where the
                           pointer is
  key NAME                 presses and releases a key (X keysym name: Return,
                           Tab, space) on the RemoteDesktop keyboard
  shot CONNECTOR FILE      one frame of that monitor without the pointer, as
                           PNG; answers "ok WIDTH HEIGHT"
  scale CONNECTOR SCALE    gives the monitor that scale (ApplyMonitorsConfig)
  grant TOKEN CONNECTOR... stores in the permission store that the host's
                           programs may cast those monitors again with the
                           restore token TOKEN, as xdg-desktop-portal-gnome
                           stores it after the dialog
  lookup TOKEN             the permission store's entry for TOKEN: "ok none"
                           or "ok PERMISSIONS DATA" (GVariant text)
  quit

The frames are read with GStreamer's pipewiresrc and pngenc (gst-launch-1.0).
"""
import json
import math
import os
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
CURSOR_HIDDEN, CURSOR_METADATA = 0, 2
MONITOR = 1  # the portal's source type


def call(name, path, iface, method, args=None, reply=None, timeout=10000):
    return bus.call_sync(name, path, iface, method, args,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, timeout, None).unpack()


def mutter(method, args=None, reply=None, path="/org/gnome/Mutter/ScreenCast",
           iface="org.gnome.Mutter.ScreenCast"):
    return call(iface.rsplit(".Session", 1)[0], path, iface, method, args, reply)


def display_state():
    return call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                "org.gnome.Mutter.DisplayConfig", "GetCurrentState")


def monitors():
    serial, mons, logical, props = display_state()
    modes = {}
    for (connector, vendor, product, ser), mlist, mprops in mons:
        for mode in mlist:
            if mode[6].get("is-current"):
                modes[connector] = (mode[1], mode[2], f"{vendor}:{product}:{ser}")
    layout = props.get("layout-mode", 1)
    out = []
    for x, y, scale, rotation, primary, lmons, lprops in logical:
        for (connector, *_rest) in lmons:
            w, h, match = modes[connector]
            out.append({"connector": connector, "x": x, "y": y, "scale": scale, "width": w,
                        "height": h, "primary": primary, "match": match, "layout": layout})
    return out


def to_frame(x, y):
    for m in monitors():
        # In the logical layout a monitor covers its size over its scale.
        k = m["scale"] if m["layout"] == 1 else 1.0
        fx, fy = (x - m["x"]) * k, (y - m["y"]) * k
        if 0 <= fx < m["width"] and 0 <= fy < m["height"]:
            return m["connector"], fx, fy
    raise RuntimeError(f"no monitor at {x},{y}")


def wait_signal(path, iface, member, timeout=10.0):
    """Subscribes, then returns a function that waits for the signal."""
    got = []
    sub = bus.signal_subscribe(None, iface, member, path, None, Gio.DBusSignalFlags.NONE,
                               lambda *a: got.append(a[5].unpack()), )

    def wait():
        ctx = GLib.MainContext.default()
        end = time.monotonic() + timeout
        while not got and time.monotonic() < end:
            ctx.iteration(False) or time.sleep(0.01)
        bus.signal_unsubscribe(sub)
        if not got:
            raise RuntimeError(f"no {member} from {path}")
        return got[0]
    return wait


def record(session_path, connector, cursor):
    """Records a monitor in a screen-cast session and starts it: (stream path, node)."""
    stream = mutter("RecordMonitor", GLib.Variant("(sa{sv})", (connector, {
        "cursor-mode": GLib.Variant("u", cursor)})), "(o)", session_path,
        "org.gnome.Mutter.ScreenCast.Session")[0]
    added = wait_signal(stream, "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded")
    return stream, added


class Pointer:
    """A RemoteDesktop session with one stream per monitor it was asked for."""

    def __init__(self):
        self.rd = None
        self.streams = {}

    def stop(self):
        if self.rd:
            try:
                call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session", "Stop")
            except GLib.Error:
                pass
        self.rd = None
        self.streams = {}

    def start(self, connectors):
        self.stop()
        self.rd = call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                       "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)")[0]
        rd_id = call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.freedesktop.DBus.Properties", "Get",
                     GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session", "SessionId")))[0]
        sc = mutter("CreateSession", GLib.Variant("(a{sv})", ({
            "remote-desktop-session-id": GLib.Variant("s", rd_id)},)), "(o)")[0]
        waits = {}
        for c in connectors:
            stream, waits[c] = record(sc, c, CURSOR_METADATA)
            self.streams[c] = stream
        call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session", "Start")
        for w in waits.values():
            w()

    def key(self, name):
        if not self.rd:
            self.start([m["connector"] for m in monitors()])
        keysym = {"Return": 0xff0d, "Tab": 0xff09, "space": 0x20, "Escape": 0xff1b}[name]
        for down in (True, False):
            call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session",
                 "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down)))
            time.sleep(0.05)

    def click(self):
        for down in (True, False):
            call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session",
                 "NotifyPointerButton", GLib.Variant("(ib)", (0x110, down)))  # BTN_LEFT
            time.sleep(0.05)

    def move(self, connector, x, y):
        if connector not in self.streams:
            self.start([m["connector"] for m in monitors()])
        call("org.gnome.Mutter.RemoteDesktop", self.rd, "org.gnome.Mutter.RemoteDesktop.Session",
             "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (self.streams[connector], x, y)))


def shot(connector, path):
    sc = mutter("CreateSession", GLib.Variant("(a{sv})", ({},)), "(o)")[0]
    try:
        stream, added = record(sc, connector, CURSOR_HIDDEN)
        mutter("Start", None, None, sc, "org.gnome.Mutter.ScreenCast.Session")
        (node,) = added()
        # The stream's size is in the layout's units (logical with a
        # scale); the frame has the monitor's pixels: the PNG tells.
        subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "num-buffers=1",
                        "always-copy=true", "!", "videoconvert", "!", "pngenc", "!",
                        "filesink", f"location={path}"],
                       check=True, timeout=15, stdout=subprocess.DEVNULL)
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                              text=True).stdout.split()
        return int(size[0]), int(size[1])
    finally:
        try:
            mutter("Stop", None, None, sc, "org.gnome.Mutter.ScreenCast.Session")
        except GLib.Error:
            pass


def set_scale(connector, scale):
    serial, mons, logical, props = display_state()
    current = {}
    for (c, *_), mlist, _p in mons:
        for mode in mlist:
            if mode[6].get("is-current"):
                current[c] = mode[0]
    config = []
    for x, y, s, rotation, primary, lmons, _p in logical:
        if any(m[0] == connector for m in lmons):
            s = scale
        config.append((x, y, s, rotation, primary, [(m[0], current[m[0]], {}) for m in lmons]))
    # Method 1: temporary (no confirmation dialog, nothing written to monitors.xml).
    call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig",
         "ApplyMonitorsConfig", GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, config, {})))


STORE = ("org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
         "org.freedesktop.impl.portal.PermissionStore")


def grant(token, connectors):
    matches = {m["connector"]: m["match"] for m in monitors()}
    now = int(time.time() * 1_000_000)
    streams = [(i, MONITOR, GLib.Variant("s", matches[c])) for i, c in enumerate(connectors)]
    data = GLib.Variant("(suv)", ("GNOME", 1, GLib.Variant("(xxa(uuv))", (now, now, streams))))
    # Host programs have the application id "".
    call(*STORE, "Set", GLib.Variant("(sbsa{sas}v)", ("screencast", True, token, {"": ["yes"]}, data)))


def lookup(token):
    try:
        reply = bus.call_sync(*STORE, "Lookup", GLib.Variant("(ss)", ("screencast", token)), None,
                              Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as e:
        if "NotFound" in e.message or "No entry" in e.message:
            return "none"
        raise
    perms, data = reply.get_child_value(0), reply.get_child_value(1)
    return perms.print_(False) + " " + data.print_(True)


def main():
    pointer = Pointer()
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            cmd = words[0]
            if cmd == "quit":
                break
            elif cmd == "state":
                answer = json.dumps(monitors())
            elif cmd == "pointer":
                pointer.move(words[1], float(words[2]), float(words[3]))
                answer = ""
            elif cmd == "frame":
                x, y = int(words[1]), int(words[2])
                c, fx, fy = to_frame(x, y)
                _, fx1, fy1 = to_frame(x + 1 - 1e-9, y + 1 - 1e-9)
                answer = "%s %d %d %d %d" % (c, math.floor(fx), math.floor(fy), math.floor(fx1) + 1,
                                             math.floor(fy1) + 1)
            elif cmd == "at":
                c, fx, fy = to_frame(float(words[1]), float(words[2]))
                pointer.move(c, fx, fy)
                answer = ""
            elif cmd == "click":
                pointer.click()
                answer = ""
            elif cmd == "key":
                pointer.key(words[1])
                answer = ""
            elif cmd == "shot":
                answer = "%d %d" % shot(words[1], words[2])
            elif cmd == "scale":
                set_scale(words[1], float(words[2]))
                pointer.stop()  # the streams end with the old layout
                answer = ""
            elif cmd == "grant":
                grant(words[1], words[2:])
                answer = ""
            elif cmd == "lookup":
                answer = lookup(words[1])
            else:
                raise RuntimeError(f"unknown command {cmd}")
            print(("ok " + answer).strip(), flush=True)
        except Exception as e:  # one answer per line, whatever went wrong
            print("error " + str(e).replace("\n", " "), flush=True)
    pointer.stop()


if __name__ == "__main__":
    main()
