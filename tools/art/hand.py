#!/usr/bin/env python3
"""Draws the tutorial's pointing hands into assets/sprites/tutorial/.

hand.png points up and to the left, its fingertip near the picture's
top-left corner; hand_right.png is its mirror image. Both are in the
game's colours: a white hand with a dark outline and a blue cuff, over a
soft shadow. Needs only the standard library:
python3 tools/art/hand.py assets/sprites/tutorial
"""
import os
import math
import struct
import sys
import zlib

SIZE = 256
TILT = math.radians(-30)  # the finger leans this much to the left of straight up
OUTLINE = (0x2B, 0x2B, 0x3A)
SKIN = (0xFF, 0xFF, 0xFF)
SHADE = (0xE4, 0xE6, 0xF0)
CUFF = (0x5B, 0xC0, 0xEB)
STROKE = 7.0


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    if dx == 0 and dy == 0:
        return math.hypot(px - ax, py - ay) - r
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def box(px, py, cx, cy, hx, hy, r):
    qx = abs(px - cx) - hx + r
    qy = abs(py - cy) - hy + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def hand_parts(x, y):
    """Signed distances of the parts at a point of the upright hand (y up)."""
    finger = capsule(x, y, -14, 10, -14, 100, 19)
    fist = box(x, y, 8, -38, 50, 44, 28)
    knuckles = min(capsule(x, y, 14, 4, 14, 4, 17), capsule(x, y, 38, -2, 38, -2, 17),
                   capsule(x, y, 58, -14, 58, -14, 15))
    thumb = capsule(x, y, -34, -26, -4, -28, 17)
    cuff = box(x, y, 8, -96, 46, 20, 8)
    creases = min(capsule(x, y, 26, -6, 26, -30, 0.1), capsule(x, y, 48, -14, 48, -36, 0.1))
    return min(finger, fist, knuckles), thumb, cuff, creases


def paint(pixel, colour, alpha):
    if alpha <= 0:
        return pixel
    r, g, b, a = pixel
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0, 0, 0, 0)
    mix = lambda c, p: (c * alpha + p * a * (1 - alpha)) / out_a
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def render(mirrored=False):
    rows = []
    cos, sin = math.cos(TILT), math.sin(TILT)
    for j in range(SIZE):
        row = bytearray([0])
        for i in range(SIZE):
            # Picture coordinates (origin at the centre, y up), turned back
            # into the upright hand's frame; the hand sits a little low and
            # right so that the fingertip reaches the top-left corner.
            column = SIZE - 1 - i if mirrored else i
            px, py = column - SIZE / 2 + 0.5 - 6, SIZE / 2 - j - 0.5 + 4
            x, y = px * cos - py * sin, px * sin + py * cos
            body, thumb, cuff, creases = hand_parts(x, y)
            sx, sy = x + 5, y + 7  # the shadow, down and to the right
            sbody, sthumb, scuff, _ = hand_parts(sx, sy)
            pixel = (0, 0, 0, 0)
            pixel = paint(pixel, (0x0B, 0x10, 0x26), 0.28 * coverage(min(sbody, sthumb, scuff) - STROKE / 2))
            for d, fill in ((cuff, CUFF), (body, SKIN), (thumb, SHADE)):
                pixel = paint(pixel, OUTLINE, coverage(d - STROKE / 2))
                pixel = paint(pixel, fill, coverage(d + STROKE / 2))
            pixel = paint(pixel, OUTLINE, coverage(creases - 2.5) * (1 if body < 0 else 0))
            r, g, b, a = pixel
            row += bytes((round(r), round(g), round(b), round(a * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) +
                chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_png(os.path.join(folder, "hand.png"), render())
    write_png(os.path.join(folder, "hand_right.png"), render(mirrored=True))
