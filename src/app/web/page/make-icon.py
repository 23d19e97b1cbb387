#!/usr/bin/env python3
"""make-icon.py SIZE OUT.png: draws the page's home-screen icon, a ball flying at a stack of
crates under the game's sky, as an RGBA PNG of SIZE x SIZE pixels (standard library only).
The picture keeps to the middle four fifths, so a launcher that rounds or masks the icon
cuts nothing that matters."""
import math
import struct
import sys
import zlib

SKY_TOP = (0x61, 0xa3, 0xed)
SKY_LOW = (0xbd, 0xde, 0xf5)
GROUND = (0x6d, 0xb3, 0x4a)
WOOD = (0xc8, 0x8a, 0x4b)
WOOD_EDGE = (0x8a, 0x55, 0x27)
BALL = (0xe0, 0x3b, 0x33)
SHINE = (0xff, 0xd7, 0xcf)


def colour_at(u, v):
    """The icon's colour at (u, v), both from 0 to 1, v downward."""
    colour = tuple(SKY_TOP[i] + (SKY_LOW[i] - SKY_TOP[i]) * v for i in range(3))
    if v > 0.78:
        colour = GROUND
    # Three crates, two side by side and one on top.
    for (x0, y0) in ((0.50, 0.54), (0.70, 0.54), (0.60, 0.30)):
        size = 0.24
        if x0 <= u <= x0 + size - 0.01 and y0 <= v <= y0 + size:
            inner = min(u - x0, x0 + size - 0.01 - u, v - y0, y0 + size - v)
            diagonal = abs((u - x0) - (v - y0)) < 0.025
            colour = WOOD_EDGE if inner < 0.022 or diagonal else WOOD
    # The ball, with a soft shine, flying in from the left.
    dx, dy = u - 0.27, v - 0.42
    if dx * dx + dy * dy <= 0.14 ** 2:
        shine = max(0.0, 1.0 - math.hypot(u - 0.23, v - 0.37) / 0.09)
        colour = tuple(BALL[i] + (SHINE[i] - BALL[i]) * shine * shine for i in range(3))
    # Its trail.
    elif 0.08 < u < 0.14 and abs(v - 0.42 - (0.14 - u) * 0.3) < 0.015:
        colour = (255, 255, 255)
    return colour


def draw(size, samples=3):
    rows = []
    for y in range(size):
        row = bytearray([0])  # no filter
        for x in range(size):
            total = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(int(round(t / samples ** 2)) for t in total) + b"\xff"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or not 16 <= int(sys.argv[1]) <= 1024:
        sys.exit("usage: make-icon.py SIZE OUT.png (SIZE from 16 to 1024)")
    size = int(sys.argv[1])
    with open(sys.argv[2], "wb") as out:
        out.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
