# SPDX-License-Identifier: GPL-3.0-or-later
"""Mouths (Bo1..Bo25) on the Bo layer's canvas, centred on the head's middle.

An open mouth is described by its top and bottom edges as functions of x,
which lets teeth and tongues be cut to the opening without clipping paths.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, WHITE, arc_pts, circle, clamp_pts, ellipse, f, heart_d, line, oval_pts, path,
                      poly, pts_d, rect)

MX = geometry.head_in("Bo").cx   # the head's middle
MOUTH_IN = "#7a1224"     # inside of an open mouth
TONGUE = "#ff6f8a"
LIPS = "#e0213a"


def span_pts(x0, x1, top, bottom, steps=32):
    xs = [x0 + (x1 - x0) * i / steps for i in range(steps + 1)]
    return [(x, top(x)) for x in xs] + [(x, bottom(x)) for x in reversed(xs)]


def open_mouth(hw, top, bottom, teeth_top=0, teeth_bottom=0, tongue=None):
    """An opening between top(x) and bottom(x) for |x - MX| <= hw, with an
    optional row of upper and lower teeth and a tongue (cx, cy, rx, ry)."""
    x0, x1 = MX - hw, MX + hw
    outline = pts_d(span_pts(x0, x1, top, bottom), closed=True)
    items = [path(outline, MOUTH_IN, None)]
    if tongue:
        tx, ty, rx, ry = tongue
        pts = clamp_pts(oval_pts(tx, ty, rx, ry), top=top, bottom=bottom)
        items.append(path(pts_d(pts, True), TONGUE, None))
    if teeth_top:
        t = span_pts(x0, x1, top, lambda x: min(bottom(x), top(x) + teeth_top))
        items.append(path(pts_d(t, True), WHITE, None))
    if teeth_bottom:
        t = span_pts(x0, x1, lambda x: max(top(x), bottom(x) - teeth_bottom), bottom)
        items.append(path(pts_d(t, True), WHITE, None))
    items.append(path(outline, "none", INK, 3))
    return items


def u_of(hw):
    return lambda x: max(-1.0, min(1.0, (x - MX) / hw))


def smile_line(hw, y, depth, sw=4.5):
    pts = [(MX + hw * s, y + depth * (1 - s * s)) for s in [i / 16 - 1 for i in range(33)]]
    return path(pts_d(pts), "none", INK, sw)


def mouth_smile():
    return [smile_line(23, 15, 13, 5)]


def grin_shape(hw):
    u = u_of(hw)
    top = lambda x: 11 + 4 * (1 - u(x) ** 2)
    bottom = lambda x: 15 + 20 * (1 - u(x) ** 2) ** 0.7
    return top, bottom


def mouth_grin():
    hw = 27
    top, bottom = grin_shape(hw)
    x0, x1 = MX - hw, MX + hw
    outline = pts_d(span_pts(x0, x1, top, bottom), closed=True)
    items = [path(outline, WHITE, None)]
    mid = lambda x: (top(x) + bottom(x)) / 2 + 0.5
    items.append(path(pts_d([(x0 + (x1 - x0) * i / 20, mid(x0 + (x1 - x0) * i / 20)) for i in range(21)]),
                      "none", INK, 2.2))
    for k in range(-3, 4):
        x = MX + k * 7.5
        items.append(line(x, top(x) + 1, x, bottom(x) - 1, INK, 2))
    items.append(path(outline, "none", INK, 3))
    return items


def mouth_open_smile():
    hw = 24
    u = u_of(hw)
    top = lambda x: 10 + 3 * (1 - u(x) ** 2)
    bottom = lambda x: 10 + 28 * (1 - u(x) ** 2) ** 0.6
    return open_mouth(hw, top, bottom, teeth_top=6, tongue=(MX + 2, 37, 14, 9))


def mouth_tongue():
    hw = 22
    tongue = (f"M{f(MX - 9)} {f(22)} L{f(MX - 9)} {f(31)} C{f(MX - 9)} {f(43)} {f(MX + 9)} {f(43)} "
              f"{f(MX + 9)} {f(31)} L{f(MX + 9)} {f(22)} Z")
    return [path(tongue, TONGUE, INK, 3),
            line(MX, 27, MX, 34, "#c83a58", 2.5),
            smile_line(hw, 13, 11)]


def mouth_o():
    u = u_of(11)
    top = lambda x: 22 - 17 * (1 - u(x) ** 2) ** 0.5
    bottom = lambda x: 22 + 17 * (1 - u(x) ** 2) ** 0.5
    return open_mouth(11, top, bottom, tongue=(MX, 38, 8, 6))


def mouth_sad():
    hw = 19
    pts = [(MX + hw * s, 32 - 12 * (1 - s * s)) for s in [i / 16 - 1 for i in range(33)]]
    return [path(pts_d(pts), "none", INK, 4.5)]


def mouth_braces():
    items = mouth_grin()
    hw = 27
    top, bottom = grin_shape(hw)
    mid = lambda x: (top(x) + bottom(x)) / 2 + 0.5
    band = [(MX - hw + 4 + (2 * hw - 8) * i / 20, mid(MX - hw + 4 + (2 * hw - 8) * i / 20)) for i in range(21)]
    items.insert(-1, path(pts_d(band), "none", "#8c99a6", 3.5))
    for k in range(-3, 3):
        x = MX + k * 7.5 + 3.75
        items.insert(-1, rect(x - 2.5, mid(x) - 5.5, 5, 5, "#c9d3dc", "#56626e", 1.5))
    return items


def mouth_whistle():
    cx, cy = MX + 5, 24
    note = [ellipse(70, 14, 4, 3, INK, None, rot=-20),
            rect(72, 3, 2.5, 11, INK, None),
            path("M74.5 3 Q79 5 77 10", "none", INK, 2.5)]
    return [ellipse(cx, cy, 10, 9, "#ff8a9a", INK, 3),
            ellipse(cx, cy, 3.8, 3.4, MOUTH_IN, None)] + note


def mouth_laugh():
    hw = 30
    u = u_of(hw)
    top = lambda x: 6 + 2 * (1 - u(x) ** 2)
    bottom = lambda x: 6 + 36 * (1 - u(x) ** 2) ** 0.55
    return open_mouth(hw, top, bottom, teeth_top=6, tongue=(MX, 41, 17, 11))


def mouth_fangs():
    hw = 22
    items = []
    for s in (-1, 1):
        x = MX + s * 11
        y = 14 + 11 * (1 - (11 / hw) ** 2) - 1
        items.append(poly([(x - 4.5, y), (x + 4.5, y), (x + s * 1, y + 11)], WHITE, INK, 2.2))
    items.append(smile_line(hw, 14, 11, 4))
    return items


def mouth_flat():
    return [line(MX - 15, 23, MX + 15, 23, INK, 5)]


def mouth_smirk():
    pts = [(MX - 17 + 36 * t, 26 - 3 * t - 10 * t ** 4) for t in [i / 24 for i in range(25)]]
    return [path(pts_d(pts), "none", INK, 4.5),
            path(f"M{f(MX + 16)} {f(10)} Q{f(MX + 22)} {f(13)} {f(MX + 21)} {f(18)}", "none", INK, 3)]


def mouth_buck():
    hw = 22
    y = 14 + 11
    return [rect(MX - 9, y - 4, 9, 12, WHITE, INK, 2.5, 1.5),
            rect(MX, y - 4, 9, 12, WHITE, INK, 2.5, 1.5),
            smile_line(hw, 14, 11, 4.5)]


def mouth_lips():
    hw = 23
    u = u_of(hw)
    upper_top = lambda x: 17 - 5 * (1 - u(x) ** 2) ** 0.8 + 3 * math.exp(-((x - MX) / 4) ** 2)
    mid = lambda x: 17 + 6 * (1 - u(x) ** 2)
    lower = lambda x: 17 + 17 * (1 - u(x) ** 2) ** 0.7
    outline = pts_d(span_pts(MX - hw, MX + hw, upper_top, lower), closed=True)
    mid_pts = [(MX - hw + 2 * hw * i / 24, mid(MX - hw + 2 * hw * i / 24)) for i in range(25)]
    return [path(outline, LIPS, INK, 3),
            path(pts_d(mid_pts), "none", "#6e0a18", 3),
            ellipse(MX + 7, 28, 5, 2.2, "#ff7f93", None)]


def mouth_wavy():
    pts = [(MX - 22 + 44 * i / 40, 23 + 4 * math.sin(i / 40 * 4 * math.pi)) for i in range(41)]
    return [path(pts_d(pts), "none", INK, 4)]


def mouth_grimace():
    x0, y0, w, h = MX - 24, 13, 48, 20
    items = [rect(x0, y0, w, h, WHITE, None, 0, 7),
             line(x0 + 1, y0 + h / 2, x0 + w - 1, y0 + h / 2, INK, 2.2)]
    for k in range(1, 6):
        x = x0 + w * k / 6
        items.append(line(x, y0 + 1, x, y0 + h - 1, INK, 2))
    items.append(rect(x0, y0, w, h, "none", INK, 3, 7))
    return items


def mouth_cat():
    a = arc_pts(MX - 8, 18, 8, 8, 0, 180, 16)
    b = arc_pts(MX + 8, 18, 8, 8, 0, 180, 16)
    return [path(pts_d(a[::-1] + b[::-1][1:]), "none", INK, 4.5)]


def mouth_yell():
    u = u_of(17)
    top = lambda x: 22 - 19 * (1 - u(x) ** 2) ** 0.5
    bottom = lambda x: 23 + 19 * (1 - u(x) ** 2) ** 0.5
    return open_mouth(17, top, bottom, teeth_top=5, tongue=(MX, 42, 13, 10))


def mouth_yum():
    hw = 21
    return [smile_line(hw, 13, 11),
            ellipse(MX + 16, 26, 7, 5.5, TONGUE, INK, 2.5, rot=30),
            line(MX + 14, 23.5, MX + 18, 27.5, "#c83a58", 2)]


def mouth_kiss():
    cx, cy = MX - 2, 23
    return [ellipse(cx, cy - 4.5, 9, 6, LIPS, INK, 3),
            ellipse(cx, cy + 4.5, 8, 6, LIPS, INK, 3),
            line(cx - 5, cy, cx + 5, cy, "#6e0a18", 2.5),
            path(heart_d(MX + 23, 13, 7), "#ff3b5c", INK, 2)]


# Mouths added after the first twenty: a zipped mouth, a shark's grin, a
# bubble of chewing gum, a wailing mouth and a lopsided grin with a gold
# tooth.

METAL = "#c9d3dc"


def mouth_zip():
    """A mouth zipped shut: the closed teeth of a zip across it and the
    slider at the right-hand end with its pull hanging down."""
    x0, x1, y = MX - 20, MX + 13, 23
    items = [rect(x0, y - 4.5, x1 - x0, 9, METAL, INK, 3, 3)]
    n = 10
    zig = [(x0 + 2.5 + (x1 - x0 - 5) * i / n, y + (-2.2 if i % 2 else 2.2)) for i in range(n + 1)]
    items.append(path(pts_d(zig), "none", INK, 2))
    items.append(rect(x1 - 2, y - 7, 10, 14, "#9aa7b4", INK, 3, 2.5))
    items.append(rect(x1 + 0.5, y + 4, 5.5, 15, "#9aa7b4", INK, 3, 2.5))
    items.append(ellipse(x1 + 3.25, y + 14.5, 1.2, 2.2, INK, None))
    return items


def shark_shape(hw):
    u = u_of(hw)
    top = lambda x: 10 + 2 * (1 - u(x) ** 2)
    bottom = lambda x: 13 + 20 * (1 - u(x) ** 2) ** 0.75
    return top, bottom


def mouth_shark():
    """A wide grin full of pointed teeth, the lower row between the upper
    row's points."""
    hw = 26
    top, bottom = shark_shape(hw)
    x0, x1 = MX - hw, MX + hw
    outline = pts_d(span_pts(x0, x1, top, bottom), closed=True)
    items = [path(outline, MOUTH_IN, None)]
    n = 5
    w = (x1 - x0 - 6) / n
    for k in range(n):
        a, b = x0 + 3 + k * w, x0 + 3 + (k + 1) * w
        m = (a + b) / 2
        tip = min(12, 0.6 * (bottom(m) - top(m)))
        items.append(poly([(a, top(a) - 1), (b, top(b) - 1), (m, top(m) + tip)], WHITE, INK, 2))
    for k in range(n - 1):
        a, b = x0 + 3 + (k + 0.5) * w, x0 + 3 + (k + 1.5) * w
        m = (a + b) / 2
        tip = min(10, 0.5 * (bottom(m) - top(m)))
        items.append(poly([(a, bottom(a) + 1), (b, bottom(b) + 1), (m, bottom(m) - tip)], WHITE, INK, 2))
    items.append(path(outline, "none", INK, 3))
    return items


GUM = "#ff86c8"


def mouth_bubble():
    """Small pursed lips blowing a big bubble of pink chewing gum."""
    cx, cy, r = MX, 19, 16
    return [ellipse(cx, 37.5, 9, 5, LIPS, INK, 3),
            circle(cx, cy, r, GUM, INK, 3),
            ellipse(cx - 7, cy - 7, 4.5, 2.6, "#ffd9ee", None, rot=-40),
            circle(cx + 8.5, cy + 7.5, 1.8, "#ffd9ee", None),
            path(f"M{f(cx - 4)} {f(cy + r - 1)} Q{f(cx)} {f(cy + r - 4)} {f(cx + 4)} {f(cy + r - 1)}",
                 "none", INK, 2.5)]


def mouth_wail():
    """A wailing mouth wide open, its corners pulled down, the upper teeth
    showing and the tongue at the bottom."""
    hw = 24
    u = u_of(hw)
    top = lambda x: 33 - 25 * (1 - u(x) ** 2) ** 0.6
    bottom = lambda x: 35 - 5 * (1 - u(x) ** 2)
    return open_mouth(hw, top, bottom, teeth_top=6, tongue=(MX, 34, 13, 8))


GOLD = "#e8a90c"


def mouth_gold():
    """A lopsided grin, higher on the right, showing the upper teeth, one
    of them gold."""
    hw = 24
    u = u_of(hw)
    base = lambda x: 15 - 0.14 * (x - MX)
    top = lambda x: base(x) + 2 * (1 - u(x) ** 2)
    bottom = lambda x: base(x) + 1 + 17 * (1 - u(x) ** 2) ** 0.7
    x0, x1 = MX - hw, MX + hw
    teeth_h = 9
    tooth_bottom = lambda x: min(bottom(x), top(x) + teeth_h)
    outline = pts_d(span_pts(x0, x1, top, bottom), closed=True)
    items = [path(outline, MOUTH_IN, None)]
    tongue = clamp_pts(oval_pts(MX + 3, 33, 13, 7), top=top, bottom=bottom)
    items.append(path(pts_d(tongue, True), TONGUE, None))
    items.append(path(pts_d(span_pts(x0, x1, top, tooth_bottom), True), WHITE, None))
    w = 7.5
    edges = [MX + w * (k - 0.5) for k in range(-3, 5)]
    ga, gb = edges[4], edges[5]           # the gold tooth, right of the middle
    gold = span_pts(ga, gb, top, tooth_bottom, 8)
    items.append(path(pts_d(gold, True), GOLD, None))
    items.append(circle(ga + 2.6, top(ga) + 3.4, 1.2, "#fff1b8", None))
    for x in edges:
        if x0 + 3 < x < x1 - 3:
            items.append(line(x, top(x) + 1, x, tooth_bottom(x) - 0.5, INK, 2))
    items.append(path(pts_d([(x0 + (x1 - x0) * i / 24, tooth_bottom(x0 + (x1 - x0) * i / 24))
                             for i in range(25)]), "none", INK, 2))
    items.append(path(outline, "none", INK, 3))
    return items


MOUTHS = [mouth_smile, mouth_grin, mouth_open_smile, mouth_tongue, mouth_o, mouth_sad,
          mouth_braces, mouth_whistle, mouth_laugh, mouth_fangs, mouth_flat, mouth_smirk,
          mouth_buck, mouth_lips, mouth_wavy, mouth_grimace, mouth_cat, mouth_yell,
          mouth_yum, mouth_kiss, mouth_zip, mouth_shark, mouth_bubble, mouth_wail, mouth_gold]


PARTS = numbered("Bo", "Bo", MOUTHS)
