#!/usr/bin/env python3
"""Writes small media files for the GUI picture, icon and animation controls,
all drawn here (no files from elsewhere): a 64x64 24-bit BMP, a 32x32 32-bit
ICO, a 64x64 GIF and JPEG of flat colour blocks (exact colours to read back),
and an uncompressed 32x32 AVI of four frames.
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


def quadrant(x, y, size):
    # Four flat quadrants, each colour a whole number of 8x8 blocks, so a
    # JPEG of it needs no detail and every format keeps exact colours.
    colours = ((200, 40, 40), (40, 160, 60), (40, 60, 200), (230, 200, 40))
    return colours[(2 if y >= size // 2 else 0) + (1 if x >= size // 2 else 0)]


def gif(size):
    palette = [(200, 40, 40), (40, 160, 60), (40, 60, 200), (230, 200, 40)]
    indices = [palette.index(quadrant(x, y, size)) for y in range(size) for x in range(size)]
    # LZW with a 2-bit alphabet: a clear code before every two pixels keeps
    # the code width at 3 bits, so no dictionary needs building here.
    clear, end = 4, 5
    codes = []
    for i in range(0, len(indices), 2):
        codes.append(clear)
        codes.extend(indices[i:i + 2])
    codes.append(end)
    bits = 0
    count = 0
    packed = bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            packed.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        packed.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(packed), 255):
        chunk = packed[i:i + 255]
        blocks += bytes((len(chunk),)) + chunk
    screen = struct.pack('<6sHHBBB', b'GIF89a', size, size, 0x81, 0, 0)
    colour_table = b''.join(bytes(c) for c in palette)
    image = struct.pack('<BHHHHB', 0x2C, 0, 0, size, size, 0)
    return screen + colour_table + image + bytes((2,)) + blocks + b'\x00;'


def jpeg(size):
    # Baseline JPEG, 4:4:4, every 8x8 block flat: each block is its DC term
    # alone (quantiser 1) and an end-of-block code.
    def segment(marker, body):
        return struct.pack('>BBH', 0xFF, marker, len(body) + 2) + body

    def category(value):
        return abs(value).bit_length()

    # Table 0 (DC): categories 0..11, each a 4-bit code. Table 1 (AC): only
    # end-of-block, a 1-bit code.
    dc_counts = bytes((0, 0, 0, 12) + (0,) * 12)
    dht = (bytes((0x00,)) + dc_counts + bytes(range(12)) +
           bytes((0x11,)) + bytes((1,) + (0,) * 15) + bytes((0,)))
    dqt = bytes((0,)) + bytes((1,) * 64)
    sof = struct.pack('>BHHB', 8, size, size, 3) + b''.join(bytes((c, 0x11, 0)) for c in (1, 2, 3))
    sos = bytes((3,)) + b''.join(bytes((c, 0x01)) for c in (1, 2, 3)) + bytes((0, 63, 0))
    out_bits = []

    def put(value, length):
        for i in reversed(range(length)):
            out_bits.append((value >> i) & 1)

    previous = [0, 0, 0]
    for by in range(0, size, 8):
        for bx in range(0, size, 8):
            r, g, b = quadrant(bx, by, size)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
                   0.5 * r - 0.418688 * g - 0.081312 * b + 128)
            for c in range(3):
                dc = round(8 * (ycc[c] - 128))
                diff = dc - previous[c]
                previous[c] = dc
                cat = category(diff)
                put(cat, 4)
                if cat:
                    put(diff if diff > 0 else diff + (1 << cat) - 1, cat)
                put(0, 1)  # end of block
    while len(out_bits) % 8:
        out_bits.append(1)
    scan = bytearray()
    for i in range(0, len(out_bits), 8):
        byte = int(''.join(map(str, out_bits[i:i + 8])), 2)
        scan.append(byte)
        if byte == 0xFF:
            scan.append(0)
    return (b'\xff\xd8' + segment(0xDB, dqt) + segment(0xC0, sof) + segment(0xC4, dht) +
            segment(0xDA, sos) + bytes(scan) + b'\xff\xd9')


def avi(size, frames):
    # One uncompressed 24-bit video stream; frame n is flat grey at 60 * n + 40.
    row = (size * 3 + 3) & ~3
    frame_bytes = row * size

    def chunk(tag, body):
        return tag + struct.pack('<I', len(body)) + body + (b'\x00' if len(body) % 2 else b'')

    def riff_list(kind, tag, body):
        return kind + struct.pack('<I', len(body) + 4) + tag + body

    avih = struct.pack('<IIIIIIIIII4I', 100000, frame_bytes * 10, 0, 0x10, frames, 0, 1,
                       frame_bytes, size, size, 0, 0, 0, 0)
    strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'vids', b'DIB ', 0, 0, 0, 0, 1, 10, 0, frames,
                       frame_bytes, 0xFFFFFFFF, 0, 0, 0, size, size)
    strf = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 24, 0, frame_bytes, 0, 0, 0, 0)
    header = riff_list(b'LIST', b'hdrl', chunk(b'avih', avih) +
                       riff_list(b'LIST', b'strl', chunk(b'strh', strh) + chunk(b'strf', strf)))
    movi_body = b''
    index = b''
    for n in range(frames):
        grey = 60 * n + 40
        data = (bytes((grey,)) * (size * 3) + bytes(row - size * 3)) * size
        index += struct.pack('<4sIII', b'00db', 0x10, 4 + len(movi_body), len(data))
        movi_body += chunk(b'00db', data)
    movi = riff_list(b'LIST', b'movi', movi_body)
    return riff_list(b'RIFF', b'AVI ', header + movi + chunk(b'idx1', index))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / 'picture.bmp').write_bytes(bmp(64))
    (out / 'icon.ico').write_bytes(ico(32))
    (out / 'picture.gif').write_bytes(gif(64))
    (out / 'picture.jpg').write_bytes(jpeg(64))
    (out / 'clip.avi').write_bytes(avi(32, 4))


if __name__ == '__main__':
    main()
