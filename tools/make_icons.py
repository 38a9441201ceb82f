#!/usr/bin/env python3
"""Draws the runner's two icons (normal and paused) as .ico files.

Each icon holds a 32x32 and a 16x16 image, 32 bits per pixel with alpha.
Run from the repository root: python3 tools/make_icons.py
"""
import struct

def draw(size, paused):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    blue, orange, white = (0x1E, 0x5A, 0xC8, 255), (0xE0, 0x80, 0x10, 255), (255, 255, 255, 255)
    body = orange if paused else blue
    r = size // 6
    for y in range(size):
        for x in range(size):
            cx = min(x, size - 1 - x); cy = min(y, size - 1 - y)
            if cx + cy >= r - 1 or (cx >= r or cy >= r):
                px[y][x] = body
    s = size / 16.0
    def rect(x0, y0, x1, y1):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                px[y][x] = white
    if paused:
        rect(4, 3, 7, 13); rect(9, 3, 12, 13)
    else:
        # A "W": two outer strokes and two inner strokes meeting at the bottom.
        for i in range(10):
            y = 3 + i
            rect(3 + i * 0.25, y, 4.6 + i * 0.25, y + 1)
            rect(11.4 - i * 0.25, y, 13 - i * 0.25, y + 1)
            if i >= 3:
                rect(5.6 + (i - 3) * 0.35, y, 7.0 + (i - 3) * 0.35, y + 1)
                rect(9.0 - (i - 3) * 0.35, y, 10.4 - (i - 3) * 0.35, y + 1)
    return px

def dib(px):
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''.join(bytes(c for (r, g, b, a) in reversed_row for c in (b, g, r, a))
                    for reversed_row in reversed(px))
    mask_row = ((size + 31) // 32) * 4
    return header + rows + b'\0' * (mask_row * size)

def ico(path, paused):
    images = [dib(draw(n, paused)) for n in (32, 16)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip((32, 16), images):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    open(path, 'wb').write(out + b''.join(images))

ico('src/res/wexlar.ico', False)
ico('src/res/paused.ico', True)
