#!/usr/bin/env python3
"""Draws the program's four icons and writes them as ICO files into Images/.

Quarn.ico    the product icon: a water droplet with a small globe grid
Check.ico    a green check mark (accepted input step)
Point.ico    an orange arrow pointing right (the next input step)
W95Info.ico  a blue "i" in a white disc (information)

Each icon is one 32x32 image in 32-bit BGRA with an alpha channel, plus the
1-bit mask older readers expect. The shapes are described as distance tests
and sampled 4x4 per pixel, so the edges come out smooth.

The product icon also goes to the desktop menu, into packaging/: quarn.svg,
the same droplet as a drawing, and quarn.png, the droplet rendered at
128x128 pixels.

Standard library only; run it from anywhere:  python3 scripts/make-icons.py
"""

import math
import os
import struct
import zlib

SIZE = 32
SUB = 4  # samples per pixel edge


# --- small geometry helpers -------------------------------------------------

def dist_segment(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def inside_polygon(px, py, pts):
    """Even-odd test of point p against a closed polygon."""
    inside = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > py) != (y2 > py):
            x = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < x:
                inside = not inside
    return inside


def dist_polygon_edge(px, py, pts):
    n = len(pts)
    return min(dist_segment(px, py, *pts[i], *pts[(i + 1) % n]) for i in range(n))


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(3))


# --- the four drawings: each maps a sample point to (r, g, b, a) or None ---

def droplet_outline():
    """The droplet as a polygon: the tip, then the round body's visible arc."""
    cx, cy, r = 16.0, 20.0, 10.5
    tx, ty = 16.0, 1.5
    # The tangents from the tip touch the circle this far from straight up.
    theta0 = math.acos(r / (cy - ty))
    pts = [(tx, ty)]
    steps = 48
    for i in range(steps + 1):
        # Angles measured from straight up, clockwise, round the bottom.
        a = theta0 + (2 * math.pi - 2 * theta0) * i / steps
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


DROPLET = droplet_outline()


def droplet(x, y):
    cx, cy, r = 16.0, 20.0, 10.5
    if not inside_polygon(x, y, DROPLET):
        return None
    if dist_polygon_edge(x, y, DROPLET) < 1.2:
        return (10, 40, 110, 255)
    # Body: a vertical blue gradient with a small globe grid on the round part.
    t = max(0.0, min(1.0, (y - 2) / 28.0))
    colour = mix((120, 190, 255), (20, 80, 190), t)
    grid = (230, 245, 255)
    if math.hypot(x - cx, y - cy) < r - 2.2:
        for lat in (-4.0, 4.0):
            if abs((y - cy) - lat) < 0.5:
                colour = mix(colour, grid, 0.6)
        ex = (x - cx) / (r * 0.45)
        ey = (y - cy) / (r - 2.2)
        if abs(math.hypot(ex, ey) - 1.0) < 0.07:
            colour = mix(colour, grid, 0.6)
        if abs(x - cx) < 0.5:
            colour = mix(colour, grid, 0.6)
    # A highlight on the upper left.
    if math.hypot(x - 11.0, y - 14.5) < 2.4:
        colour = mix(colour, (255, 255, 255), 0.75)
    return colour + (255,)


def check_mark(x, y):
    pts = [(6.0, 17.0), (13.0, 24.5), (27.0, 7.0)]
    d = min(dist_segment(x, y, *pts[0], *pts[1]), dist_segment(x, y, *pts[1], *pts[2]))
    if d <= 2.2:
        t = max(0.0, min(1.0, (y - 6) / 20.0))
        return mix((90, 210, 90), (20, 140, 40), t) + (255,)
    if d <= 3.4:
        return (10, 80, 20, 255)
    return None


ARROW = [(3.0, 12.0), (17.0, 12.0), (17.0, 5.0), (29.5, 16.0),
         (17.0, 27.0), (17.0, 20.0), (3.0, 20.0)]


def arrow(x, y):
    if not inside_polygon(x, y, ARROW):
        return None
    if dist_polygon_edge(x, y, ARROW) < 1.3:
        return (140, 60, 0, 255)
    t = max(0.0, min(1.0, (y - 5) / 22.0))
    return mix((255, 200, 60), (240, 120, 10), t) + (255,)


def info(x, y):
    cx, cy, r = 16.0, 16.0, 14.0
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return None
    if d > r - 1.4:
        return (20, 60, 160, 255)
    # The letter: a dot and a stem with a small foot.
    blue = (30, 90, 210, 255)
    if math.hypot(x - 16.0, y - 8.5) <= 2.3:
        return blue
    if 14.0 <= x <= 18.0 and 12.0 <= y <= 24.5:
        return blue
    if 12.5 <= x <= 19.5 and 22.5 <= y <= 24.5:
        return blue
    if 12.5 <= x <= 18.0 and 12.0 <= y <= 13.8:
        return blue
    shade = mix((255, 255, 255), (215, 230, 250), max(0.0, (y - 4) / 26.0))
    return shade + (255,)


# --- rasterising and the ICO container --------------------------------------

def render(shape, size=SIZE):
    """Returns `size` rows (top first) of (r, g, b, a) pixels; the shapes are
    drawn on a 32-unit square, scaled to `size` pixels."""
    rows = []
    n = SUB * SUB
    scale = SIZE / size
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = shape((px + (sx + 0.5) / SUB) * scale, (py + (sy + 0.5) / SUB) * scale)
                    if c is None:
                        continue
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                alpha = acc[3] / n
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                            round(acc[2] / acc[3]), round(alpha * 255)))
        rows.append(row)
    return rows


def ico_bytes(rows):
    xor = bytearray()
    for row in reversed(rows):  # bitmaps are stored bottom row first
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = bytearray()
    for row in reversed(rows):
        bits = 0
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - i)
        mask += struct.pack(">I", bits)  # 32 pixels make exactly one 4-byte row
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


def png_bytes(rows):
    """A PNG file of 8-bit RGBA pixels, rows top first."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def droplet_svg():
    """The product icon as a drawing: the same outline, gradient, globe grid
    and highlight as droplet(), on the same 32-unit square. Plain shapes only
    (no clipping), which every SVG reader draws alike."""
    cx, cy, r = 16.0, 20.0, 10.5
    outline = " ".join("%s%.3f,%.3f" % ("M" if i == 0 else "L", x, y)
                       for i, (x, y) in enumerate(DROPLET)) + " Z"
    inner = r - 2.2
    half = math.sqrt(inner * inner - 4.0 * 4.0)  # half the latitude lines' length
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 32 32">
  <title>QUARN</title>
  <defs>
    <linearGradient id="body" x1="0" y1="2" x2="0" y2="30" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#78beff"/>
      <stop offset="1" stop-color="#1450be"/>
    </linearGradient>
  </defs>
  <path d="{outline}" fill="url(#body)" stroke="#0a286e" stroke-width="1.2" stroke-linejoin="round"/>
  <g stroke="#e6f5ff" stroke-opacity="0.6" stroke-width="1" fill="none">
    <line x1="{cx - half:.3f}" y1="{cy - 4}" x2="{cx + half:.3f}" y2="{cy - 4}"/>
    <line x1="{cx - half:.3f}" y1="{cy + 4}" x2="{cx + half:.3f}" y2="{cy + 4}"/>
    <line x1="{cx}" y1="{cy - inner:.1f}" x2="{cx}" y2="{cy + inner:.1f}"/>
    <ellipse cx="{cx}" cy="{cy}" rx="{r * 0.45:.3f}" ry="{inner:.1f}"/>
  </g>
  <circle cx="11" cy="14.5" r="2.4" fill="#ffffff" fill-opacity="0.75"/>
</svg>
"""


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    packaging = os.path.join(root, "packaging")
    os.makedirs(packaging, exist_ok=True)
    for name, data in (("quarn.svg", droplet_svg().encode("utf-8")),
                       ("quarn.png", png_bytes(render(droplet, 128)))):
        path = os.path.join(packaging, name)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.normpath(path))

    out = os.path.join(root, "Images")
    os.makedirs(out, exist_ok=True)
    for name, shape in (("Quarn.ico", droplet), ("Check.ico", check_mark),
                        ("Point.ico", arrow), ("W95Info.ico", info)):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(ico_bytes(render(shape)))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
