#!/usr/bin/env python3
"""Writes an 8-bit RGBA PNG (not interlaced) as a 32-bit BMP with alpha:
BITMAPV4HEADER, BI_BITFIELDS, rows from the top.

    scripts/logo-bmp.py resources/logo.png resources/logo.bmp

The program shows resources/logo.bmp, made from resources/logo.png with this
script: Qt reads a BMP with code it already uses for the language flags,
where a PNG brings libpng and zlib in at start-up. Run it again after
changing the PNG; tst_pictures checks that the two hold the same pixels.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f'{path}: only 8-bit RGBA without interlacing is handled')
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[x] = (line[x] + predictor) & 0xFF
            elif kind != 0:
                sys.exit(f'{path}: unknown row filter {kind}')
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def write_bmp(path, width, height, rows):
    pixels = bytearray()
    for line in rows:  # RGBA -> BGRA
        for x in range(0, len(line), 4):
            r, g, b, a = line[x:x + 4]
            pixels += bytes((b, g, r, a))
    info = struct.pack('<IiiHHIIiiII', 108, width, -height, 1, 32, 3, len(pixels), 3937, 3937, 0, 0)
    info += struct.pack('<IIII', 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += struct.pack('<I', 0x73524742) + bytes(36) + bytes(12)  # sRGB, no end points or gamma
    offset = 14 + len(info)
    head = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
    open(path, 'wb').write(head + info + pixels)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_bmp(sys.argv[2], *read_png(sys.argv[1]))
