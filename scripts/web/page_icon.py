#!/usr/bin/env python3
"""Draws the page's home-screen icon as PNG files: the ball over a plate, on the game's night
blue, within the middle four fifths a launcher may crop to a circle.
    page_icon.py FOLDER   writes icon-192.png and icon-512.png into FOLDER"""
import math
import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (27, 29, 39)
BALL = (249, 214, 92)
PLATE = (232, 232, 236)


def coverage(distance, edge=0.75):
    """How much of a pixel a shape covers whose border is `distance` away (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance / (2 * edge)))


def pixel(x, y, size):
    u, v = (x + 0.5) / size, (y + 0.5) / size
    colour = BACKGROUND
    # The plate: a rounded bar across the lower middle, tilted as a drag would lay it.
    angle = math.radians(-14)
    px, py = u - 0.5, v - 0.70
    along = px * math.cos(angle) + py * math.sin(angle)
    across = -px * math.sin(angle) + py * math.cos(angle)
    out_along, out_across = abs(along) - 0.26, abs(across) - 0.035
    bar = math.hypot(max(out_along, 0), max(out_across, 0)) + min(max(out_along, out_across), 0)
    colour = blend(colour, PLATE, coverage(bar * size))
    ball = coverage((math.hypot(u - 0.5, v - 0.40) - 0.17) * size)
    return blend(colour, BALL, ball)


def blend(under, over, share):
    return tuple(round(a + (b - a) * share) for a, b in zip(under, over))


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x, y, size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder = Path(sys.argv[1])
    for size in (192, 512):
        (folder / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
