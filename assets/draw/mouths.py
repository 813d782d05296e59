# SPDX-License-Identifier: GPL-3.0-or-later
"""Mouths (Bo1..Bo20) on the Bo layer's canvas, centred on the head's middle.

An open mouth is described by its top and bottom edges as functions of x,
which lets teeth and tongues be cut to the opening without clipping paths.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, WHITE, arc_pts, clamp_pts, ellipse, f, heart_d, line, oval_pts, path, poly,
                      pts_d, rect)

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


MOUTHS = [mouth_smile, mouth_grin, mouth_open_smile, mouth_tongue, mouth_o, mouth_sad,
          mouth_braces, mouth_whistle, mouth_laugh, mouth_fangs, mouth_flat, mouth_smirk,
          mouth_buck, mouth_lips, mouth_wavy, mouth_grimace, mouth_cat, mouth_yell,
          mouth_yum, mouth_kiss]


PARTS = numbered("Bo", "Bo", MOUTHS)
