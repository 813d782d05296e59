# SPDX-License-Identifier: GPL-3.0-or-later
"""Glasses (Lu1..Lu15) on the Lu layer's canvas, over the eyes.

The eyes are centred near (66, 46) and (137, 46) here. Temples run out to
the head's edge, 10 px in from either side of the canvas. Frames are a
colour stroke over a wider dark stroke, so they keep a dark outline on any
head.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, WHITE, circle, f, heart_d, line, mirror_pts, oval_pts, path, pts_d, rect,
                      smooth, star_points)

W, H = geometry.canvas("Lu")
GX = geometry.head_in("Lu").cx   # the head's middle
GY = 46                          # the eyes' height
LENS_L, LENS_R = 66, 137
GOLD = "#e0ac1c"


def framed(d, colour, w, fill="none"):
    """A frame line in colour, outlined in ink."""
    return [path(d, fill, INK, w + 3), path(d, "none", colour, w)]


def circle_d(cx, cy, r):
    return (f"M{f(cx - r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)} "
            f"A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)} Z")


def round_rect_d(cx, cy, w, h, r):
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    return (f"M{f(x0 + r)} {f(y0)} L{f(x1 - r)} {f(y0)} Q{f(x1)} {f(y0)} {f(x1)} {f(y0 + r)} "
            f"L{f(x1)} {f(y1 - r)} Q{f(x1)} {f(y1)} {f(x1 - r)} {f(y1)} L{f(x0 + r)} {f(y1)} "
            f"Q{f(x0)} {f(y1)} {f(x0)} {f(y1 - r)} L{f(x0)} {f(y0 + r)} Q{f(x0)} {f(y0)} {f(x0 + r)} {f(y0)} Z")


def temples(x_left, x_right, y, colour, w=3):
    d = f"M{f(x_left)} {f(y)} L10 {f(y - 3)} M{f(x_right)} {f(y)} L{f(W - 10)} {f(y - 3)}"
    return framed(d, colour, w)


def glasses_round():
    r = 22
    d = circle_d(LENS_L, GY, r) + " " + circle_d(LENS_R, GY, r)
    bridge = f"M{f(LENS_L + r)} {f(GY - 4)} Q{f(GX)} {f(GY - 14)} {f(LENS_R - r)} {f(GY - 4)}"
    return (temples(LENS_L - r, LENS_R + r, GY - 6, "#4a4a4a", 2)
            + framed(d + " " + bridge, "#4a4a4a", 2))


def glasses_square():
    w, h = 52, 38
    d = round_rect_d(LENS_L, GY, w, h, 6) + " " + round_rect_d(LENS_R, GY, w, h, 6)
    bridge = f"M{f(LENS_L + w / 2)} {f(GY - 7)} Q{f(GX)} {f(GY - 12)} {f(LENS_R - w / 2)} {f(GY - 7)}"
    return (temples(LENS_L - w / 2, LENS_R + w / 2, GY - 12, "#222222", 4)
            + framed(d + " " + bridge, "#2a2a2a", 5))


def aviator_d(cx, side):
    """A teardrop lens whose heavy end hangs towards the cheek."""
    out = -side   # +1 when the outer side is to the right
    x_in, x_out = cx + side * -1 * 0 - out * 24, cx + out * 24

    def p(x, y):
        return f"{f(x)} {f(y)}"

    return (f"M{p(x_in, GY - 17)} "
            f"C{p(cx - out * 4, GY - 21)} {p(x_out + out * 2, GY - 22)} {p(x_out, GY - 8)} "
            f"C{p(x_out - out * 1, GY + 10)} {p(cx + out * 8, GY + 24)} {p(cx - out * 6, GY + 22)} "
            f"C{p(x_in - out * 2, GY + 20)} {p(x_in - out * 3, GY - 5)} {p(x_in, GY - 17)} Z")


def glasses_aviator():
    lenses = []
    for cx, side in ((LENS_L, 1), (LENS_R, -1)):
        d = aviator_d(cx, side)
        lenses.append(path(d, "#2c3848", None))
        shine = (f"M{f(cx - 14)} {f(GY - 6)} L{f(cx - 4)} {f(GY - 16)} L{f(cx + 2)} {f(GY - 16)} "
                 f"L{f(cx - 14)} {f(GY + 1)} Z")
        lenses.append(path(shine, "#7d93ad", None))
        lenses += framed(d, GOLD, 2.5)
    bridge = (f"M{f(LENS_L + 21)} {f(GY - 16)} L{f(LENS_R - 21)} {f(GY - 16)} "
              f"M{f(LENS_L + 22)} {f(GY - 7)} Q{f(GX)} {f(GY - 12)} {f(LENS_R - 22)} {f(GY - 7)}")
    return temples(LENS_L - 24, LENS_R + 24, GY - 12, GOLD, 2.5) + framed(bridge, GOLD, 2.5) + lenses


def glasses_star():
    items = temples(LENS_L - 26, LENS_R + 26, GY - 8, "#ff2fa0", 3)
    for cx in (LENS_L, LENS_R):
        star = pts_d(star_points(cx, GY, 33, 17), closed=True)
        hole = pts_d(oval_pts(cx, GY + 1, 14, 14, 40), closed=True)
        items.append(path(star + " " + hole, "#ff2fa0", INK, 2.5, evenodd=True))
        for k in range(5):
            a = math.radians(-90 + 72 * k)
            items.append(circle(cx + 23 * math.cos(a), GY + 23 * math.sin(a), 2.2, "#fff05a", None))
    items += framed(f"M{f(LENS_L + 16)} {f(GY - 2)} L{f(LENS_R - 16)} {f(GY - 2)}", "#ff2fa0", 3.5)
    return items


def glasses_browline():
    w, h = 50, 36
    top_colour = "#1f3f80"
    items = temples(LENS_L - w / 2, LENS_R + w / 2, GY - 12, top_colour, 3)
    for cx in (LENS_L, LENS_R):
        items += framed(round_rect_d(cx, GY + 1, w, h, 12), "#9aa4ae", 1.5)
        x0, x1, y0 = cx - w / 2, cx + w / 2, GY + 1 - h / 2
        bar = (f"M{f(x0 - 1)} {f(y0 + 13)} L{f(x0 - 1)} {f(y0 + 7)} Q{f(x0)} {f(y0 - 2)} {f(x0 + 12)} {f(y0 - 2)} "
               f"L{f(x1 - 12)} {f(y0 - 2)} Q{f(x1)} {f(y0 - 2)} {f(x1 + 1)} {f(y0 + 7)} L{f(x1 + 1)} {f(y0 + 13)} "
               f"Q{f(x1 - 4)} {f(y0 + 6)} {f(x1 - 14)} {f(y0 + 5)} L{f(x0 + 14)} {f(y0 + 5)} "
               f"Q{f(x0 + 4)} {f(y0 + 6)} {f(x0 - 1)} {f(y0 + 13)} Z")
        items.append(path(bar, top_colour, INK, 2.5))
        items.append(line(x0 + 12, y0 + 1, x0 + 20, y0 + 1, "#6d8fd0", 2))
    items += framed(f"M{f(LENS_L + w / 2)} {f(GY - 13)} Q{f(GX)} {f(GY - 19)} {f(LENS_R - w / 2)} {f(GY - 13)}",
                    top_colour, 3)
    return items


def glasses_monocle():
    cx, r = LENS_R, 21
    chain = []
    pts = [(cx + r * 0.7 + t * 20, GY + r * 0.75 + 12 * t ** 1.4) for t in [i / 5 for i in range(6)]]
    for x, y in pts[1:]:
        chain.append(circle(x, y, 2.6, "none", INK, 4))
        chain.append(circle(x, y, 2.6, "none", GOLD, 2))
    return chain + framed(circle_d(cx, GY, r), GOLD, 3.5)


def glasses_3d():
    card = "#f4f4f0"
    outer = (f"M36 {f(GY - 21)} L167 {f(GY - 21)} Q172 {f(GY - 21)} 172 {f(GY - 16)} L172 {f(GY + 14)} "
             f"Q172 {f(GY + 22)} 164 {f(GY + 22)} L116 {f(GY + 22)} Q{f(GX)} {f(GY + 8)} 87 {f(GY + 22)} "
             f"L39 {f(GY + 22)} Q31 {f(GY + 22)} 31 {f(GY + 14)} L31 {f(GY - 16)} Q31 {f(GY - 21)} 36 {f(GY - 21)} Z")
    items = temples(32, 171, GY - 12, card, 4)
    items.append(path(outer, card, INK, 3))
    items.append(path(round_rect_d(LENS_L, GY, 46, 30, 5), "#e8202a", INK, 2.5))
    items.append(path(round_rect_d(LENS_R, GY, 46, 30, 5), "#19c3e6", INK, 2.5))
    items.append(line(LENS_L - 14, GY - 7, LENS_L - 6, GY - 11, "#ff8d90", 2.5))
    items.append(line(LENS_R - 14, GY - 7, LENS_R - 6, GY - 11, "#a6f0ff", 2.5))
    return items


def glasses_ski():
    strap = (f"M4 {f(GY - 14)} L199 {f(GY - 14)} L199 {f(GY + 4)} L4 {f(GY + 4)} Z")
    x0, x1, y0, y1 = 34, 169, GY - 25, GY + 24
    frame = (f"M{f(x0 + 16)} {f(y0)} L{f(x1 - 16)} {f(y0)} Q{f(x1)} {f(y0)} {f(x1)} {f(y0 + 18)} "
             f"L{f(x1)} {f(y1 - 14)} Q{f(x1)} {f(y1)} {f(x1 - 18)} {f(y1)} L{f(GX + 16)} {f(y1)} "
             f"Q{f(GX)} {f(y1 - 14)} {f(GX - 16)} {f(y1)} L{f(x0 + 18)} {f(y1)} Q{f(x0)} {f(y1)} {f(x0)} {f(y1 - 14)} "
             f"L{f(x0)} {f(y0 + 18)} Q{f(x0)} {f(y0)} {f(x0 + 16)} {f(y0)} Z")
    lx0, lx1, ly0, ly1 = x0 + 7, x1 - 7, y0 + 7, y1 - 7
    lens = (f"M{f(lx0 + 12)} {f(ly0)} L{f(lx1 - 12)} {f(ly0)} Q{f(lx1)} {f(ly0)} {f(lx1)} {f(ly0 + 12)} "
            f"L{f(lx1)} {f(ly1 - 9)} Q{f(lx1)} {f(ly1)} {f(lx1 - 12)} {f(ly1)} L{f(GX + 12)} {f(ly1)} "
            f"Q{f(GX)} {f(ly1 - 11)} {f(GX - 12)} {f(ly1)} L{f(lx0 + 12)} {f(ly1)} Q{f(lx0)} {f(ly1)} {f(lx0)} {f(ly1 - 9)} "
            f"L{f(lx0)} {f(ly0 + 12)} Q{f(lx0)} {f(ly0)} {f(lx0 + 12)} {f(ly0)} Z")
    items = [path(strap, "#2b6cd6", INK, 3)]
    for x in range(14, 36, 7):
        items.append(line(x, GY - 12, x, GY + 2, "#ffd21f", 2.5))
        items.append(line(W - x, GY - 12, W - x, GY + 2, "#ffd21f", 2.5))
    items += [path(frame, "#3a3f47", INK, 3),
              path(lens, "#ff8a1a", INK, 2),
              path(f"M{f(lx0 + 10)} {f(ly1 - 4)} L{f(lx0 + 40)} {f(ly0 + 2)} L{f(lx0 + 54)} {f(ly0 + 2)} "
                   f"L{f(lx0 + 24)} {f(ly1 - 4)} Z", "#ffc870", None),
              path(f"M{f(lx0 + 62)} {f(ly0 + 2)} L{f(lx0 + 68)} {f(ly0 + 2)} L{f(lx0 + 44)} {f(ly1 - 8)} "
                   f"L{f(lx0 + 38)} {f(ly1 - 8)} Z", "#ffc870", None)]
    return items


def lens_pair(outline_left):
    """The outline of the lens on the viewer's left and its mirror image
    across the head's middle, as point lists."""
    return outline_left, mirror_pts(outline_left, GX)


def glasses_cat_eye():
    # Lenses rounded below, their upper outer corners swept up into wings
    # tipped with a rhinestone.
    frame = "#c4213e"
    left = [(LENS_L + 23, GY - 13), (LENS_L + 2, GY - 16), (LENS_L - 20, GY - 19),
            (LENS_L - 32, GY - 27, True), (LENS_L - 26, GY - 6), (LENS_L - 19, GY + 11),
            (LENS_L - 2, GY + 18), (LENS_L + 15, GY + 14), (LENS_L + 23, GY + 1)]
    lenses = [smooth(o) for o in lens_pair(left)]
    bridge = f"M{f(LENS_L + 23)} {f(GY - 8)} Q{f(GX)} {f(GY - 15)} {f(LENS_R - 23)} {f(GY - 8)}"
    items = temples(LENS_L - 26, LENS_R + 26, GY - 14, frame, 3)
    items += framed(" ".join(lenses) + " " + bridge, frame, 4.5)
    for s in (-1, 1):
        x = GX + s * (GX - LENS_L + 27)
        items.append(circle(x, GY - 21, 3, "#bff4ff", INK, 2))
        items.append(circle(GX + s * (GX - LENS_L + 16), GY - 17, 2, "#bff4ff", INK, 2))
    return items


def glasses_heart():
    # Heart-shaped sunglasses: a thick pink frame round dark red lenses.
    frame, glass, shine = "#ff4f8b", "#8c1238", "#d0577c"
    items = temples(LENS_L - 26, LENS_R + 26, GY - 10, frame, 3)
    for cx in (LENS_L, LENS_R):
        d = heart_d(cx, GY + 1, 28)
        items += framed(d, frame, 5, glass)
        items.append(path(f"M{f(cx - 19)} {f(GY - 5)} Q{f(cx - 18)} {f(GY - 16)} {f(cx - 7)} {f(GY - 16)} "
                          f"Q{f(cx - 15)} {f(GY - 11)} {f(cx - 14)} {f(GY - 1)} Z", shine, None))
    items += framed(f"M{f(LENS_L + 24)} {f(GY - 6)} Q{f(GX)} {f(GY - 13)} {f(LENS_R - 24)} {f(GY - 6)}",
                    frame, 4)
    return items


def glasses_eye_patch():
    # A pirate's patch over the eye on the viewer's left, its cord running
    # up across the forehead and round the side of the head.
    cx, cy = LENS_L, GY + 1
    cord = (f"M{f(cx - 20)} {f(cy - 6)} Q{f(cx - 40)} {f(cy - 9)} 10 {f(GY - 2)} "
            f"M{f(cx + 18)} {f(cy - 12)} L{f(W - 22)} 2")
    patch = smooth([(cx - 25, cy - 11), (cx - 4, cy - 20), (cx + 23, cy - 15), (cx + 23, cy + 4),
                    (cx + 6, cy + 19), (cx - 14, cy + 16), (cx - 25, cy + 4)])
    stitch = smooth([(cx - 19, cy - 8), (cx - 3, cy - 15), (cx + 17, cy - 11), (cx + 17, cy + 3),
                     (cx + 5, cy + 13), (cx - 11, cy + 11), (cx - 19, cy + 3)])
    return (framed(cord, "#3b3b3b", 3)
            + [path(patch, "#262626", INK, 3),
               path(stitch, "none", "#5c5c5c", 2),
               path(f"M{f(cx - 14)} {f(cy - 9)} Q{f(cx - 4)} {f(cy - 14)} {f(cx + 6)} {f(cy - 12)}",
                    "none", "#6e6e6e", 3)])


def glasses_half_moon():
    # Reading glasses: half lenses with a straight top, worn low so that
    # the eyes look over them.
    frame = "#7a4a1a"
    r, top = 21, GY + 8
    d = ""
    for cx in (LENS_L, LENS_R):
        d += (f"M{f(cx - r)} {f(top)} L{f(cx + r)} {f(top)} "
              f"A{f(r)} {f(r * 0.85)} 0 0 1 {f(cx - r)} {f(top)} Z ")
    bridge = f"M{f(LENS_L + r)} {f(top + 2)} Q{f(GX)} {f(top - 8)} {f(LENS_R - r)} {f(top + 2)}"
    items = temples(LENS_L - r, LENS_R + r, top, frame, 2.5)
    items += framed(d + bridge, frame, 4)
    for cx in (LENS_L, LENS_R):
        items.append(line(cx + 5, top + 6, cx + 12, top + 6, "#e8d3b0", 2.5))
    return items


def glasses_steampunk():
    # Brass goggles: round clear lenses in thick riveted rims, on a
    # leather strap that runs right round the head.
    brass, dark_brass, leather = "#c99a3a", "#8c6420", "#6b3e1f"
    items = []
    for x0, x1 in ((8, LENS_L - 24), (LENS_R + 24, W - 8)):
        items.append(path(f"M{f(x0)} {f(GY - 9)} L{f(x1)} {f(GY - 9)} L{f(x1)} {f(GY + 3)} "
                          f"L{f(x0)} {f(GY + 3)} Z", leather, INK, 3))
    for x in (16, W - 16):
        items.append(rect(x - 4, GY - 11, 8, 16, brass, INK, 2, 2))
    items += framed(f"M{f(LENS_L + 26)} {f(GY - 3)} Q{f(GX)} {f(GY - 10)} {f(LENS_R - 26)} {f(GY - 3)}",
                    dark_brass, 5)
    for cx in (LENS_L, LENS_R):
        ring = circle_d(cx, GY, 28) + " " + circle_d(cx, GY, 19)
        items.append(path(ring, brass, INK, 3, evenodd=True))
        items.append(circle(cx, GY, 23.5, "none", dark_brass, 2))
        for k in range(8):
            a = math.radians(22.5 + 45 * k)
            items.append(circle(cx + 23.5 * math.cos(a), GY + 23.5 * math.sin(a), 2.2, "#f0d890", INK, 2))
        items.append(path(f"M{f(cx - 14)} {f(GY - 3)} A14 14 0 0 1 {f(cx - 3)} {f(GY - 14)}",
                          "none", WHITE, 3))
    return items


def glasses_visor():
    # A one-piece wraparound shield, pointed at the temples, with a notch
    # for the nose and flat bands of mirrored colour.
    top, bottom = GY - 17, GY + 17
    shield = smooth([(22, GY - 9, True), (GX - 40, top), (GX, top + 2), (GX + 40, top),
                     (W - 22, GY - 9, True), (W - 36, bottom - 4), (GX + 34, bottom), (GX + 12, bottom - 2),
                     (GX, GY + 5, True), (GX - 12, bottom - 2), (GX - 34, bottom), (36, bottom - 4)])
    items = temples(30, W - 30, GY - 8, "#2b2b36", 3)
    items.append(path(shield, "#3d2f9a", INK, 3))
    for x0, w, colour in ((48, 14, "#35c8f0"), (68, 6, "#ff5fc8"), (124, 14, "#35c8f0"), (144, 6, "#ff5fc8")):
        items.append(path(f"M{f(x0 + 14)} {f(top + 5)} L{f(x0 + 14 + w)} {f(top + 5)} "
                          f"L{f(x0 + w)} {f(bottom - 6)} L{f(x0)} {f(bottom - 6)} Z", colour, None))
    items.append(path(f"M{f(GX - 44)} {f(top + 1)} Q{f(GX)} {f(top - 3)} {f(GX + 44)} {f(top + 1)}",
                      "none", "#8b7fe0", 2.5))
    items.append(path(shield, "none", INK, 3))
    return items


PIXEL_SHADES = ["#########################",
                ".#########.....#########.",
                ".#.O######.....#.O######.",
                ".#O#######.....#O#######.",
                "..#######.......#######..",
                "...#####.........#####..."]


def glasses_pixel():
    # Blocky pixel-art sunglasses, black with white glints, on square
    # temples.
    p = 6
    x0, y0 = round(GX - len(PIXEL_SHADES[0]) * p / 2), GY - 15
    cells = [(x0 + c * p, y0 + r * p, ch) for r, row in enumerate(PIXEL_SHADES)
             for c, ch in enumerate(row) if ch != "."]
    cells += [(x, y0, "#") for x in range(10, x0, p)]
    cells += [(x, y0, "#") for x in range(x0 + len(PIXEL_SHADES[0]) * p, W - 10, p)]
    sq = lambda x, y: f"M{f(x)} {f(y)} h{p} v{p} h{-p} Z"
    shape = " ".join(sq(x, y) for x, y, _ in cells)
    glints = " ".join(sq(x, y) for x, y, ch in cells if ch == "O")
    return [path(shape, INK, INK, 5), path(shape, "#111111", None), path(glints, WHITE, None)]


GLASSES = [glasses_round, glasses_square, glasses_aviator, glasses_star, glasses_browline,
           glasses_monocle, glasses_3d, glasses_ski,
           glasses_cat_eye, glasses_heart, glasses_eye_patch, glasses_half_moon, glasses_steampunk,
           glasses_visor, glasses_pixel]


PARTS = numbered("Lu", "Lu", GLASSES)
