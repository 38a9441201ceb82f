#!/usr/bin/env python3
"""Writes small media files for the GUI picture and icon controls: a 64x64
24-bit BMP and a 32x32 32-bit ICO, both drawn here (no files from elsewhere).
usage: make_media.py OUTPUT-DIR"""
import struct
import sys
from pathlib import Path


def pixel(x, y, size):
    # A blue square with a yellow diagonal band and a red border.
    if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
        return (220, 30, 30)
    if abs(x - y) < size // 8:
        return (250, 210, 40)
    return (40, 90, 200)


def bmp(size):
    row = (size * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(size)):
        line = bytearray()
        for x in range(size):
            r, g, b = pixel(x, y, size)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def ico(size):
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b = pixel(x, y, size)
            pixels += bytes((b, g, r, 255))
    mask = bytes(((size + 31) // 32) * 4 * size)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + bytes(pixels) + mask
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 22)
    return directory + image


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / 'picture.bmp').write_bytes(bmp(64))
    (out / 'icon.ico').write_bytes(ico(32))


if __name__ == '__main__':
    main()
