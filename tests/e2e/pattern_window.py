#!/usr/bin/python3
"""A native Wayland window (GTK 3, GDK_BACKEND=wayland) of known pixels:
undecorated and maximized, its pixel (x, y), counted in logical pixels from
its top left corner (a block of SCALE x SCALE pixels of its buffer), is

  R = x & 255, G = y & 255, B = ((x >> 8) & 15) | (((y >> 8) & 15) << 4)

so that any pixel of a screenshot tells where in the window it lies.

  pattern_window.py READY_FILE

writes "WIDTH HEIGHT SCALE" (logical pixels, buffer scale) to READY_FILE each
time it has drawn a new size.
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

import cairo  # noqa: E402


def pattern(width, height):
    stride = width * 4
    # Cairo's ARGB32 in memory on a little-endian machine: B, G, R, A.
    rows = []
    for high_y in range((height + 255) // 256):
        row = bytearray(stride)
        row[0::4] = bytes((((x >> 8) & 15) | ((high_y & 15) << 4)) for x in range(width))
        row[2::4] = bytes(x & 255 for x in range(width))
        row[3::4] = b"\xff" * width
        rows.append(row)
    data = bytearray(stride * height)
    for y in range(height):
        row = rows[y >> 8]
        row[1::4] = bytes((y & 255,)) * width
        data[y * stride:(y + 1) * stride] = row
    surface = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, width, height, stride)
    return surface, data


class PatternWindow(Gtk.Window):
    def __init__(self, ready):
        super().__init__(title="Scalimo test pattern")
        self.ready = ready
        self.drawn = None
        self.surface = None
        self.set_decorated(False)
        self.set_app_paintable(True)
        self.connect("draw", self.on_draw)
        self.connect("destroy", Gtk.main_quit)
        self.maximize()

    def on_draw(self, widget, cr):
        scale = self.get_scale_factor()
        alloc = self.get_allocation()
        size = (alloc.width, alloc.height, scale)
        if self.drawn != size:
            self.surface, self.data = pattern(size[0], size[1])
        cr.set_source_surface(self.surface, 0, 0)
        cr.get_source().set_filter(cairo.FILTER_NEAREST)
        cr.set_operator(cairo.OPERATOR_SOURCE)
        cr.paint()
        if self.drawn != size:
            self.drawn = size
            with open(self.ready, "w") as f:
                f.write("%d %d %d\n" % size)
        return True


if __name__ == "__main__":
    PatternWindow(sys.argv[1]).show_all()
    Gtk.main()
