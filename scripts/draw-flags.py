#!/usr/bin/env python3
"""Draws the flags of the Language submenu as 16 x 16 BMP files.

    scripts/draw-flags.py [FOLDER]

writes CODE.bmp for each language below into FOLDER (resources/Languages by
default), in the format of the other flags there: uncompressed 24-bit
bottom-up BMP with a BITMAPINFOHEADER and no resolution, 822 bytes. The
pictures are drawn from simple shapes, each pixel the mean of 8 x 8 samples,
so the same script always writes the same bytes (the unit test of the
languages runs it into a temporary folder and compares). The outermost
pixels are a grey frame, the colour of the built-in English flag's frame:
on the white menu a flag's white parts would otherwise merge with it.
"""

import math
import os
import struct
import sys

SIZE = 16
SAMPLES = 8  # per pixel side
FRAME = (120, 120, 120)


def rgb(hex_colour):
    return tuple(int(hex_colour[i : i + 2], 16) for i in (0, 2, 4))


def bands(colours, weights, vertical=False):
    """Stripes across (vertical=False) or side by side, in proportions of weights."""
    total = sum(weights)
    edges = []
    acc = 0
    for w in weights:
        acc += w
        edges.append(acc * SIZE / total)

    def paint(x, y):
        pos = x if vertical else y
        for colour, edge in zip(colours, edges):
            if pos < edge:
                return colour
        return colours[-1]

    return paint


def star_contains(cx, cy, radius, x, y, turn=0.0):
    """Inside a five-pointed star with one point at angle turn from straight up."""
    points = []
    for k in range(10):
        r = radius if k % 2 == 0 else radius * 0.382
        a = turn + k * math.pi / 5
        points.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def spain(x, y):
    red, yellow = rgb("AA151B"), rgb("F1BF00")
    if 4.5 <= x < 7.5 and 6 <= y < 10:  # the arms, as a small shield
        return rgb("AD1519") if 5 <= x < 7 and 6.5 <= y < 9.5 else rgb("C8A020")
    return bands([red, yellow, red], [1, 2, 1])(x, y)


def brazil(x, y):
    green, yellow, blue, white = rgb("009C3B"), rgb("FFDF00"), rgb("002776"), rgb("FFFFFF")
    cx = cy = SIZE / 2
    if math.hypot(x - cx, y - cy) <= 3.3:
        # the band across the globe
        if abs((y - cy) + 0.35 * (x - cx) - 0.3) < 0.45:
            return white
        return blue
    if abs(x - cx) / 7.2 + abs(y - cy) / 5.2 <= 1:
        return yellow
    return green


def japan(x, y):
    return rgb("BC002D") if math.hypot(x - SIZE / 2, y - SIZE / 2) <= 4.8 else rgb("FFFFFF")


def china(x, y):
    red, yellow = rgb("EE1C25"), rgb("FFFF00")
    # Grid of the flag (30 x 20 units) at 0.8 pixel a unit, from the hoist.
    u = 0.8
    if star_contains(5 * u, 5 * u, 3 * u, x, y):
        return yellow
    for sx, sy in ((10, 2), (12, 4), (12, 7), (10, 9)):
        turn = math.atan2(5 - sy, 5 - sx) + math.pi / 2  # a point towards the big star
        if star_contains(sx * u, sy * u, 1.25 * u, x, y, turn):
            return yellow
    return red


FLAGS = {
    "DE": bands([rgb("000000"), rgb("DD0000"), rgb("FFCE00")], [5, 6, 5]),
    "FR": bands([rgb("0055A4"), rgb("FFFFFF"), rgb("EF4135")], [5, 6, 5], vertical=True),
    "ES": spain,
    "IT": bands([rgb("009246"), rgb("FFFFFF"), rgb("CE2B37")], [5, 6, 5], vertical=True),
    "PT-BR": brazil,
    "NL": bands([rgb("AE1C28"), rgb("FFFFFF"), rgb("21468B")], [5, 6, 5]),
    "PL": bands([rgb("FFFFFF"), rgb("DC143C")], [1, 1]),
    "RU": bands([rgb("FFFFFF"), rgb("0039A6"), rgb("D52B1E")], [5, 6, 5]),
    "UK": bands([rgb("0057B7"), rgb("FFD700")], [1, 1]),
    "JA": japan,
    "ZH-CN": china,
}


def pixel(paint, px, py):
    if px in (0, SIZE - 1) or py in (0, SIZE - 1):
        return FRAME
    total = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = paint(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            for i in range(3):
                total[i] += colour[i]
    n = SAMPLES * SAMPLES
    return tuple((c + n // 2) // n for c in total)


def bmp(paint):
    rows = []
    for py in reversed(range(SIZE)):  # bottom-up
        row = bytearray()
        for px in range(SIZE):
            r, g, b = pixel(paint, px, py)
            row += bytes((b, g, r))
        rows.append(bytes(row))  # 48 bytes: already a multiple of 4
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "resources", "Languages")
    os.makedirs(folder, exist_ok=True)
    for code, paint in FLAGS.items():
        with open(os.path.join(folder, code + ".bmp"), "wb") as f:
            f.write(bmp(paint))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
