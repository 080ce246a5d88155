#!/usr/bin/python3
"""A notification area of the tests' own for the StatusNotifierItem protocol,
on the session bus: the watcher that items register with, and a host that
reads an item's menu the way panels do, straight from the exported layout.

  sni_host.py serve LOG     own org.kde.StatusNotifierWatcher (with a host
                            registered) until ended; each item that comes or
                            goes is written to LOG as one JSON line
  sni_host.py items         the registered items, one a line
  sni_host.py labels        the first item's menu: its Menu property, then
                            com.canonical.dbusmenu GetLayout of the whole
                            tree, with no AboutToShow or event before it;
                            one line per shown entry ("-" for a separator,
                            a submenu's entries indented by two blanks)
  sni_host.py activate      Activate(0, 0) on the first item (a left click)
  sni_host.py click LABEL   the "clicked" event on the menu entry LABEL

An item registers by its bus name or by its object path (the sender's name
is then its service); the object path defaults to /StatusNotifierItem."""
import json
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM_IFACE = "org.kde.StatusNotifierItem"
MENU_IFACE = "com.canonical.dbusmenu"
HOST = "org.kde.StatusNotifierHost-sni_host"

XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg type="s" name="service" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg type="s" name="service" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def serve(log_path):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    items = {}  # "service/path" -> the unique name that owns it
    log = open(log_path, "a", buffering=1)

    def emit(signal, value):
        bus.emit_signal(None, WATCHER_PATH, WATCHER, signal, GLib.Variant("(s)", (value,)))

    def on_call(conn, sender, path, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            (arg,) = params.unpack()
            if arg.startswith("/"):
                service, obj = sender, arg
            else:
                service, obj = arg, "/StatusNotifierItem"
            key = service + obj
            items[key] = sender
            log.write(json.dumps({"registered": key, "sender": sender}) + "\n")
            emit("StatusNotifierItemRegistered", key)
        invocation.return_value(None)

    def on_get(conn, sender, path, iface, prop):
        if prop == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", sorted(items))
        if prop == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        if prop == "ProtocolVersion":
            return GLib.Variant("i", 0)
        return None

    def on_owner_changed(conn, sender, path, iface, signal, params):
        name, old, new = params.unpack()
        if new:
            return
        for key, owner in list(items.items()):
            if owner == old or key.startswith(name + "/"):
                del items[key]
                log.write(json.dumps({"unregistered": key}) + "\n")
                emit("StatusNotifierItemUnregistered", key)

    node = Gio.DBusNodeInfo.new_for_xml(XML)
    bus.register_object(WATCHER_PATH, node.interfaces[0], on_call, on_get, None)
    bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                         "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, on_owner_changed)
    loop = GLib.MainLoop()

    def owned(*_):
        log.write(json.dumps({"watcher": True}) + "\n")

    def lost(*_):
        log.write(json.dumps({"watcher": False}) + "\n")
        loop.quit()

    Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE, owned, lost)
    Gio.bus_own_name_on_connection(bus, HOST, Gio.BusNameOwnerFlags.NONE, None, None)
    loop.run()


def call(bus, dest, path, iface, method, args, reply):
    return bus.call_sync(dest, path, iface, method, args, GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 5000, None)


def first_item(bus):
    reply = call(bus, WATCHER, WATCHER_PATH, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")), "(v)")
    items = reply.unpack()[0]
    if not items:
        sys.exit("no item is registered")
    key = items[0]
    slash = key.index("/")
    return key[:slash], key[slash:]


def item_menu(bus):
    service, path = first_item(bus)
    reply = call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (ITEM_IFACE, "Menu")), "(v)")
    return service, reply.unpack()[0]


def layout(bus):
    service, menu = item_menu(bus)
    reply = call(bus, service, menu, MENU_IFACE, "GetLayout", GLib.Variant("(iias)", (0, -1, [])),
                 "(u(ia{sv}av))")
    return service, menu, reply.unpack()[1]


def entries(node, indent=""):
    """(indent, label or "-", id) of each shown entry under node, depth first."""
    _, _, children = node
    for child in children:
        cid, props, _ = child
        if not props.get("visible", True):
            continue
        if props.get("type") == "separator":
            yield indent, "-", cid
        else:
            yield indent, props.get("label", "").replace("_", ""), cid
        if props.get("children-display") == "submenu":
            yield from entries(child, indent + "  ")


def main():
    mode = sys.argv[1]
    if mode == "serve":
        return serve(sys.argv[2])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    if mode == "items":
        reply = call(bus, WATCHER, WATCHER_PATH, "org.freedesktop.DBus.Properties", "Get",
                     GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")), "(v)")
        for key in reply.unpack()[0]:
            print(key)
    elif mode == "labels":
        for indent, label, _ in entries(layout(bus)[2]):
            print(indent + label)
    elif mode == "activate":
        service, path = first_item(bus)
        call(bus, service, path, ITEM_IFACE, "Activate", GLib.Variant("(ii)", (0, 0)), None)
    elif mode == "click":
        service, menu, root = layout(bus)
        for _, label, cid in entries(root):
            if label == sys.argv[2]:
                call(bus, service, menu, MENU_IFACE, "Event",
                     GLib.Variant("(isvu)", (cid, "clicked", GLib.Variant("i", 0), 0)), None)
                return
        sys.exit("no entry " + sys.argv[2])
    else:
        sys.exit("unknown mode " + mode)


main()
