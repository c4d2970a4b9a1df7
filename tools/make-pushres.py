#!/usr/bin/env python3
"""Makes the push client's pictures in pushres/: the 72x72 notification icon (a ladybug) and the
ten badge icons 0.png to 9.png (a white digit on a berry disc, 36x36); and the browser build's
app icons web/icons/icon-192.png and icon-512.png (the same ladybug on a moss-green square that
fills the icon, kept inside the middle circle that a phone's round or squircle mask leaves).
Drawn from shapes here, anti-aliased by 4x4 supersampling, written as RGBA PNG with zlib alone:
nothing is downloaded. The notification sound pushres/lb_speak.mp3 is the game's own, copied by
the build.

Usage: tools/make-pushres.py      (from any directory)
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "pushres")
SS = 4  # samples per pixel along each axis


def hexrgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(w, h, shade):
    """shade(x, y) -> (r, g, b, a) or None for a point in picture units; averaged per pixel."""
    out = []
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                out += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)]
            else:
                out += [0, 0, 0, 0]
    return out


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


OUTLINE = hexrgb("#2b1d14") + (1.0,)
RED = hexrgb("#e23b2e") + (1.0,)
BLACK = hexrgb("#1b1b1b") + (1.0,)
WHITE = (255, 255, 255, 1.0)
BERRY = hexrgb("#c2185b") + (1.0,)


def ladybug(x, y):
    # Seen from above: the head at the top, the red wing case with a middle line and six spots.
    cx, cy = 36, 40
    if math.hypot(x - 36, y - 17) < 13:
        d = math.hypot(x - 36, y - 17)
        if math.hypot(x - 31, y - 14) < 3 or math.hypot(x - 41, y - 14) < 3:
            return WHITE
        return OUTLINE if d > 11 else BLACK
    d = math.hypot((x - cx) / 29, (y - cy) / 27)
    if d < 1:
        if d > 0.9:
            return OUTLINE
        if abs(x - cx) < 1.5 and y > 20:
            return OUTLINE
        for sx, sy, r in ((24, 33, 5), (48, 33, 5), (21, 47, 4.5), (51, 47, 4.5), (29, 58, 4), (43, 58, 4)):
            if math.hypot(x - sx, y - sy) < r:
                return BLACK
        if math.hypot(x - 26, y - 24) < 4:
            return (255, 200, 190, 1.0)  # a shine at the top left
        return RED
    return None


# Digits as strokes on a 0..4 by 0..6 grid.
DIGITS = {
    "0": [[(0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0), (0, 1)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 0), (4, 0), (2, 2.6), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": [[(4, 0), (0, 0), (0, 2.6), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "6": [[(3.5, 0), (1, 0), (0, 1.5), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.6), (3, 2.6), (0, 2.8)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 0), (3, 0), (4, 1), (4, 1.8), (3, 2.8), (1, 2.8), (0, 3.8), (0, 5), (1, 6), (3, 6), (4, 5),
           (4, 3.8), (3, 2.8), (1, 2.8), (0, 1.8), (0, 1), (1, 0)]],
    "9": [[(4, 3.2), (1, 3.2), (0, 2.2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 4.5), (2.5, 6), (0.5, 6)]],
}


def badge(digit):
    strokes = DIGITS[digit]
    def shade(x, y):
        d = math.hypot(x - 18, y - 18)
        if d >= 17:
            return None
        gx, gy = (x - 12.4) / 2.8, (y - 9.6) / 2.8  # the digit box, 11 x 17 units, in the middle
        near = min(seg_dist(gx, gy, *a, *b) for s in strokes for a, b in zip(s, s[1:]))
        if near < 0.62:
            return WHITE
        return OUTLINE if d > 15 else BERRY
    return shade


MOSS = hexrgb("#5f8f3a") + (1.0,)


def app_icon(size):
    # The ladybug's 72 units drawn over the middle 60% of the icon: a mask that keeps the middle
    # 80% circle keeps all of her.
    scale = 72 / (size * 0.6)
    off = size * 0.2
    def shade(x, y):
        return ladybug((x - off) * scale, (y - off) * scale) or MOSS
    return shade


def main():
    icons = os.path.join(ROOT, "web", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in (192, 512):
        png(os.path.join(icons, "icon-%d.png" % size), size, size, render(size, size, app_icon(size)))
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "mossglen_72x72.png"), 72, 72, render(72, 72, ladybug))
    for d in "0123456789":
        png(os.path.join(OUT, d + ".png"), 36, 36, render(36, 36, badge(d)))
    print("make-pushres: pushres/mossglen_72x72.png, pushres/0.png ... 9.png, web/icons/icon-192.png and icon-512.png")


if __name__ == "__main__":
    main()
