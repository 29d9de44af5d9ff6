#!/usr/bin/env python3
"""Draws the three flow diagram backgrounds and writes them into Images/.

L1diag.svg  the four compartments alone (a closed system at equilibrium)
L2diag.svg  the compartments with their losses by reaction and advection
L3diag.svg  the compartments with the emissions into them, the transfers
            between them and their losses

The drawings use the diagram window's own grid: one unit is one twip of the
8985 x 6375 twip window, so every box and arrow lies under the label the
window puts there (see gui/graphics/DiagramSheet.cpp). Arrowheads are drawn
as triangles, not SVG markers, which Qt's SVG renderer does not read.
Standard library only; run it from anywhere:  python3 scripts/make-diagrams.py
"""

import math
import os

WIDTH, HEIGHT = 8985, 6375

# Compartment boxes: left, top, right, bottom, fill, outline, name.
BOXES = {
    "air": (3500, 620, 6680, 1650, "#e4f1fb", "#4f86b5", "AIR"),
    "water": (5250, 2650, 7450, 3850, "#cfe2f5", "#2d6aa3", "WATER"),
    "soil": (1500, 2450, 4000, 3500, "#f1e5c9", "#94753d", "SOIL"),
    "sediment": (5150, 4550, 7500, 5800, "#e2d8c3", "#76654a", "SEDIMENT"),
}

EMISSION = "#c8510a"
TRANSFER = "#1f4e9c"
REACTION = "#b0302a"
ADVECTION = "#2e7d32"

STROKE = 34
HEAD_LENGTH = 150
HEAD_WIDTH = 120

# Emissions: polylines ending in the compartment they feed.
EMISSIONS = [
    [(1950, 1180), (3500, 1180)],                 # into air, under its label
    [(4420, 3968), (5250, 3650)],                 # into water, from the label's end
    [(1200, 2100), (1200, 2980), (1500, 2980)],   # into soil, beside both places of its label
    [(4250, 5020), (5150, 5020)],                 # into sediment, under its label
]

# Transfers between compartments, each beside its label.
TRANSFERS = [
    [(5650, 1650), (5650, 2650)],   # air to water
    [(4350, 1650), (3900, 2450)],   # air to soil
    [(6380, 2650), (6380, 1650)],   # water to air
    [(6250, 3850), (6250, 4550)],   # water to sediment
    [(3500, 2450), (3850, 1650)],   # soil to air
    [(4000, 3100), (5250, 3100)],   # soil to water
    [(6600, 4550), (6600, 3850)],   # sediment to water
]

# Losses out of the system, under or over their labels.
ADVECTIONS = [
    [(6680, 800), (8150, 800)],     # air
    [(7450, 2720), (8850, 2720)],   # water
    [(7500, 4640), (8750, 4640)],   # sediment (burial)
]
REACTIONS = [
    [(6680, 1290), (8150, 1290)],   # air
    [(7450, 3320), (8650, 3320)],   # water
    [(2300, 3500), (2300, 3820)],   # soil
    [(7500, 5480), (8750, 5480)],   # sediment
]


def arrow(points, colour, dashed=False):
    """A polyline with a filled triangular head at its last point."""
    (x1, y1), (x2, y2) = points[-2], points[-1]
    length = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    # The shaft stops where the head begins, so a dashed shaft does not show through it.
    bx, by = x2 - ux * HEAD_LENGTH, y2 - uy * HEAD_LENGTH
    shaft = points[:-1] + [(bx, by)]
    path = " ".join(f"{x:.0f},{y:.0f}" for x, y in shaft)
    dash = ' stroke-dasharray="110,70"' if dashed else ""
    px, py = -uy * HEAD_WIDTH / 2, ux * HEAD_WIDTH / 2
    head = f"{x2:.0f},{y2:.0f} {bx + px:.0f},{by + py:.0f} {bx - px:.0f},{by - py:.0f}"
    return (f'  <polyline points="{path}" fill="none" stroke="{colour}" stroke-width="{STROKE}"{dash}/>\n'
            f'  <polygon points="{head}" fill="{colour}"/>\n')


def boxes():
    out = []
    for left, top, right, bottom, fill, outline, name in BOXES.values():
        out.append(f'  <rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" rx="70" '
                   f'fill="{fill}" stroke="{outline}" stroke-width="30"/>\n')
        # The compartment's name in its lower left corner, clear of the labels.
        out.append(f'  <text x="{left + 90}" y="{bottom - 80}" font-family="sans-serif" font-size="150" '
                   f'font-weight="bold" fill="{outline}">{name}</text>\n')
    return "".join(out)


def key(entries):
    """What the arrows mean, inside the dotted frame at the lower left (120, 3360, 1215 x 2895)."""
    out = ['  <text x="727" y="3600" font-family="sans-serif" font-size="150" font-weight="bold" '
           'text-anchor="middle" fill="#333333">Key</text>\n']
    y = 3950
    for text, colour, dashed in entries:
        out.append(f'  <text x="260" y="{y}" font-family="sans-serif" font-size="140" fill="#333333">{text}</text>\n')
        out.append(arrow([(260, y + 200), (1200, y + 200)], colour, dashed))
        y += 560
    return "".join(out)


def closed_note():
    lines = ["Closed system", "at equilibrium:", "no flows"]
    return "".join(
        f'  <text x="727" y="{3900 + i * 200}" font-family="sans-serif" font-size="140" text-anchor="middle" '
        f'fill="#333333">{line}</text>\n' for i, line in enumerate(lines))


def drawing(level):
    parts = [boxes()]
    if level == 1:
        parts.append(closed_note())
    if level >= 2:
        parts += [arrow(p, ADVECTION) for p in ADVECTIONS]
        parts += [arrow(p, REACTION, dashed=True) for p in REACTIONS]
    if level == 3:
        parts += [arrow(p, EMISSION) for p in EMISSIONS]
        parts += [arrow(p, TRANSFER) for p in TRANSFERS]
        parts.append(key([("Emission", EMISSION, False), ("Transfer", TRANSFER, False),
                          ("Reaction", REACTION, True), ("Advection", ADVECTION, False)]))
    elif level == 2:
        parts.append(key([("Reaction", REACTION, True), ("Advection", ADVECTION, False)]))
    titles = {1: "Level I: the four compartments", 2: "Level II: losses by reaction and advection",
              3: "Level III: emissions, transfers and losses"}
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">\n'
            f'  <title>{titles[level]}</title>\n'
            + "".join(parts) + "</svg>\n")


def main():
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Images")
    for level in (1, 2, 3):
        with open(os.path.join(images, f"L{level}diag.svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(drawing(level))


if __name__ == "__main__":
    main()
