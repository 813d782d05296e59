#!/usr/bin/env python3
"""Writes the hair, hat, item, shoe and blank part pictures as SVG.

Run from anywhere: python3 tools/draw_hairhats.py [output folder]
The output folder defaults to assets/parts next to this script's folder.
The SVG files are the sources the build renders; this script is only the
convenient way we keep them consistent (shared outline width, palettes and
head geometry), so re-run it after editing and commit both.

The renderer keeps a pixel only when it is mostly opaque, so every shape is
at least 2 px thick and nothing relies on translucency.
"""

import math
import os
import sys

OUT = "#1a1a1a"   # outline of hats, items and shoes
SW = 3            # outline width everywhere


# --------------------------------------------------------------------------
# small SVG helpers

def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pt(p):
    return f"{fmt(p[0])},{fmt(p[1])}"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


def shape(d, fill, stroke=OUT, sw=SW, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>\n'


def line(d, stroke, sw=SW):
    return (f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def circle(cx, cy, r, fill, stroke=OUT, sw=SW):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"{st}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=OUT, sw=SW, rot=None):
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    tr = f' transform="rotate({fmt(rot)} {fmt(cx)} {fmt(cy)})"' if rot else ""
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
            f'fill="{fill}"{st}{tr}/>\n')


def rect(x, y, w, h, fill, stroke=OUT, sw=SW, r=0):
    st = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    rr = f' rx="{fmt(r)}"' if r else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"'
            f'{rr} fill="{fill}"{st}/>\n')


def poly(pts, fill, stroke=OUT, sw=SW):
    return shape("M" + " L".join(pt(p) for p in pts) + "Z", fill, stroke, sw)


def group(body, transform):
    return f'<g transform="{transform}">\n{body}</g>\n'


def smooth(pts, closed=True, tension=1.0):
    """Path through the points with Catmull-Rom curves.

    A point given as (x, y, True) is a corner: the curve arrives and leaves
    it without a tangent, which gives sharp tips to spikes and locks."""
    n = len(pts)
    P = [(p[0], p[1]) for p in pts]
    sharp = [len(p) > 2 and p[2] for p in pts]

    def tangent(i):
        if sharp[i]:
            return (0.0, 0.0)
        if not closed and (i == 0 or i == n - 1):
            a = P[max(i - 1, 0)]
            b = P[min(i + 1, n - 1)]
        else:
            a = P[(i - 1) % n]
            b = P[(i + 1) % n]
        return ((b[0] - a[0]) * tension / 2, (b[1] - a[1]) * tension / 2)

    d = "M" + pt(P[0])
    for i in range(n if closed else n - 1):
        j = (i + 1) % n
        ti, tj = tangent(i), tangent(j)
        c1 = (P[i][0] + ti[0] / 3, P[i][1] + ti[1] / 3)
        c2 = (P[j][0] - tj[0] / 3, P[j][1] - tj[1] / 3)
        d += f" C{pt(c1)} {pt(c2)} {pt(P[j])}"
    return d + ("Z" if closed else "")


def polar(c, a, r):
    """Point at angle a (degrees, 90 = straight up) and radius r around c."""
    t = math.radians(a)
    return (c[0] + r * math.cos(t), c[1] - r * math.sin(t))


def signed_area(pts):
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts))) / 2


def scallops(pts, bulge, closed=True, orient=None):
    """Path whose segments bulge out of the shape by `bulge` times their
    length: curls, clouds, fluffy edges. `orient` is the signed area's sign of
    the whole outline when the points are only part of it."""
    n = len(pts)
    sgn = orient if orient is not None else (1 if signed_area(pts) > 0 else -1)
    d = "M" + pt(pts[0])
    for i in range(n if closed else n - 1):
        a, b = pts[i], pts[(i + 1) % n]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        # on screen (y down) a positive area walks clockwise: outward is left
        nx, ny = dy / ln * sgn, -dx / ln * sgn
        k = bulge * ln
        d += f" Q{pt((mx + nx * k, my + ny * k))} {pt(b)}"
    return d + ("Z" if closed else "")


def bumpy_then_smooth(bumpy, bulge, rest):
    """Closed outline: scalloped along `bumpy`, then smooth through `rest`."""
    orient = 1 if signed_area(list(bumpy) + list(rest)) > 0 else -1
    d = scallops(bumpy, bulge, closed=False, orient=orient)
    tail = smooth([bumpy[-1]] + list(rest) + [bumpy[0]], closed=False)
    return d + " " + tail[tail.index("C"):] + "Z"


def shade(hexcol, f):
    """Darker (f < 1) or lighter (f > 1) shade of a colour."""
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    if f <= 1:
        r, g, b = (int(v * f) for v in (r, g, b))
    else:
        k = f - 1
        r, g, b = (int(v + (255 - v) * k) for v in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


# --------------------------------------------------------------------------
# Hair: 273 x 304, the default head disc (diameter 191) centred at
# (133.5, 161.5). Brows start near y 120 and the eyes reach the head's
# sides, so fringes stop above y 118 and side hair stays thin at eye level.

HW, HH = 273, 304
HC = (133.5, 161.5)
HR = 95.5

# base, shade, light, outline
HAIR = {
    "black": ("#2e2c36", "#1b1a21", "#5a5870", "#0c0b10"),
    "darkbrown": ("#5b3419", "#40230f", "#86552c", "#1e1007"),
    "brown": ("#8c5429", "#6b3d1b", "#b97a42", "#2e1707"),
    "chestnut": ("#a5481f", "#7d3314", "#d0703a", "#3a1405"),
    "blond": ("#f7e07a", "#dfba45", "#fff3bd", "#6e4d0c"),
    "ginger": ("#e8692b", "#c04d17", "#ff9a5c", "#5a1e05"),
    "grey": ("#bdbdc6", "#93939f", "#e6e6ee", "#45454f"),
    "silver": ("#dcdce6", "#b0b0c0", "#f7f7ff", "#4a4a5c"),
    "blue": ("#3f7fe6", "#2a5cb8", "#86b6ff", "#0e2656"),
    "pink": ("#f26aab", "#cf4689", "#ffb0d4", "#5e1038"),
    "purple": ("#8c5ad6", "#6a3cb0", "#b892f0", "#2a104e"),
    "green": ("#46c46a", "#2c9a4c", "#8ae6a2", "#0c3a1a"),
}


def hp(a, r):
    return polar(HC, a, HR + r)


def hair_fill(d, col):
    base, _, _, out = HAIR[col]
    return shape(d, base, out, SW)


def hair_lines(col, paths, sw=2.5):
    return "".join(line(p, HAIR[col][1], sw) for p in paths)


def shine(col, a0, a1, r_out, r_in, steps=10):
    """A light crescent hugging the crown: its tips at r_out, its middle
    reaching in to r_in (radii relative to the head's edge)."""
    pts = []
    for i in range(steps + 1):
        pts.append(hp(a0 + (a1 - a0) * i / steps, r_out))
    for i in range(steps - 1, 0, -1):
        s = math.sin(math.pi * i / steps)
        pts.append(hp(a0 + (a1 - a0) * i / steps, r_out - (r_out - r_in) * s))
    return shape(smooth(pts), HAIR[col][2], None)


def crown_r(a, top, side):
    """Radius (relative to the head's edge) of a hair outline that is `top`
    above the head at the crown and `side` beside it at ear level."""
    s = max(0.0, math.sin(math.radians(a)))
    return side + (top - side) * s


def cap(top=8, side_a=-8, side_out=5, side_in=-7, temple_in=-13, fringe=None, ro=None, step=8):
    """Outline of a hair cap: over the crown from the right ear to the left
    ear, then back along the face through the fringe (given left to right)."""
    outer = []
    a = side_a
    while a < 180 - side_a:
        outer.append(hp(a, ro(a) if ro else crown_r(a, top, side_out)))
        a += step
    outer.append(hp(180 - side_a, ro(180 - side_a) if ro else side_out))
    inner = [hp(180 - side_a, side_in), hp(168, side_in - 1), hp(150, temple_in)]
    if fringe is None:
        fringe = [(70, 104), (100, 96), (133, 94), (167, 96), (197, 104)]
    inner += list(fringe)
    inner += [hp(30, temple_in), hp(12, side_in - 1), hp(side_a, side_in)]
    return outer + inner


def hair_short_black():
    c = "black"
    fr = [(68, 106), (84, 100, True), (92, 108, True), (108, 98, True), (118, 106, True), (134, 97, True),
          (146, 105, True), (162, 97, True), (174, 106, True), (190, 99, True), (198, 106)]
    b = hair_fill(smooth(cap(top=6, fringe=fr)), c)
    b += shine(c, 130, 60, 2, -8)
    b += hair_lines(c, ["M100,86 Q110,78 124,76", "M150,78 Q166,80 176,90"])
    return b


def mirror_x(pts, w=HW):
    return [((w - p[0], p[1]) + tuple(p[2:])) for p in pts]


def long_outline(fringe, pointed=True, top=9, side=10):
    """Hair falling straight past the chin, beside the face, to y ~ 292."""
    pts = [(30, 286), (24, 240), (26, 190)]
    pts += [hp(a, crown_r(a, top, side)) for a in range(172, 7, -12)]
    pts += [(241, 190), (243, 240), (237, 286)]
    if pointed:
        pts += [(227, 296, True), (217, 288), (207, 298, True)]
    else:
        pts[-1] = pts[-1] + (True,)
        pts[0] = pts[0] + (True,)
        pts += [(237, 292, True), (197, 292, True)]
    pts += [(197, 290) + ((True,) if not pointed else ()), (206, 250), (214, 214), hp(-12, -7), hp(10, -9),
            hp(30, -13)]
    pts += list(fringe)
    pts += [hp(150, -13), hp(170, -9), hp(192, -7), (53, 214), (61, 250),
            (70, 290) + ((True,) if not pointed else ())]
    if pointed:
        pts += [(60, 298, True), (50, 288), (40, 296, True)]
    else:
        pts += [(70, 292, True), (30, 292, True)]
    return pts


def hair_long_straight():
    c = "brown"
    fr = [(197, 106), (167, 96), (150, 94), (133.5, 84, True), (117, 94), (100, 96), (70, 106)]
    b = hair_fill(smooth(long_outline(fr)), c)
    b += shine(c, 130, 55, 6, -5)
    b += hair_lines(c, ["M40,200 Q36,240 44,280", "M226,200 Q232,240 224,280",
                        "M133.5,84 L133.5,68", "M120,92 Q90,96 70,118", "M147,92 Q177,96 197,118"])
    return b


def hair_curly_red():
    c = "ginger"
    outer = [hp(a, crown_r(a, 14, 10)) for a in range(-16, 197, 14)]
    inner = [hp(196, -6), hp(176, -8), hp(156, -14), (74, 110), (92, 116), (112, 108), (133, 116),
             (154, 108), (174, 116), (194, 110), hp(24, -14), hp(4, -8), hp(-16, -6)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = hair_fill(scallops(pts, 0.28), c)
    b += shine(c, 128, 64, 8, -4)
    curls = []
    for (x, y) in [(60, 110), (92, 88), (128, 74), (166, 84), (204, 108), (40, 150), (226, 150), (110, 100), (150, 98)]:
        curls.append(f"M{x - 6},{y + 3} Q{x - 6},{y - 7} {x + 2},{y - 6} Q{x + 8},{y - 3} {x + 5},{y + 4}")
    b += hair_lines(c, curls)
    return b


def hair_afro():
    c = "darkbrown"
    cx, cy = 133.5, 122
    outer = [(cx + 124 * math.cos(math.radians(a)), cy - 114 * math.sin(math.radians(a))) for a in range(205, -26, -15)]
    inner = [hp(-8, -6), hp(12, -9), hp(32, -13), (196, 108), (167, 98), (133.5, 95), (100, 98), (71, 108),
             hp(148, -13), hp(168, -9), hp(188, -6)]
    b = hair_fill(bumpy_then_smooth(outer, 0.22, inner), c)
    b += shine(c, 140, 60, 32, 22) if False else ""
    blobs = []
    for (x, y) in [(70, 50), (110, 30), (156, 28), (198, 48), (40, 100), (228, 98), (30, 150), (238, 150),
                   (90, 70), (176, 68), (133, 58)]:
        blobs.append(f"M{x - 7},{y + 4} Q{x - 8},{y - 7} {x + 1},{y - 7} Q{x + 9},{y - 5} {x + 7},{y + 3}")
    b += hair_lines(c, blobs)
    b += shape(smooth([(60, 40), (96, 18), (140, 10), (120, 22), (84, 36)]), HAIR[c][2], None)
    return b


def hair_default_brown():
    c = "brown"
    # short and tousled, with tufts over the ears that still show under a cap
    outer = [hp(-14, -4, ), (242, 186, True), hp(-2, 10), hp(8, 6)]
    for a in range(20, 170, 12):
        outer.append(hp(a, crown_r(a, 10, 6) + (5 if (a // 12) % 2 else 0)))
    outer += [hp(172, 6), hp(182, 10), (25, 186, True), hp(194, -4)]
    inner = [hp(186, -8), hp(168, -9), hp(150, -13), (68, 114, True), (80, 100), (94, 114, True), (108, 98),
             (124, 112, True), (140, 96), (158, 110, True), (174, 96), (192, 108, True), (199, 104)]
    inner += [hp(30, -13), hp(12, -9), hp(-6, -8)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = hair_fill(smooth(pts), c)
    b += shine(c, 132, 58, 4, -6)
    b += hair_lines(c, ["M88,84 Q100,74 116,72", "M150,70 Q170,72 182,84", "M50,140 Q44,158 40,172",
                        "M217,140 Q223,158 227,172"])
    return b


def hair_spiky_blond():
    c = "blond"
    pts = [hp(-10, -6), hp(-6, 14, ), hp(4, 8)]
    a = 12
    i = 0
    while a < 170:
        tip = 18 + 22 * math.sin(math.radians(a))
        pts.append(hp(a, tip) + (True,))
        pts.append(hp(a + 10, 6 + 4 * math.sin(math.radians(a))))
        a += 20
        i += 1
    pts += [hp(184, 14), hp(190, -6)]
    fr = [hp(170, -10), hp(150, -14), (70, 104), (80, 114, True), (94, 100), (108, 116, True), (122, 100),
          (136, 116, True), (150, 100), (164, 116, True), (178, 100), (192, 114, True), (198, 104),
          hp(30, -14), hp(10, -10)]
    b = hair_fill(smooth(pts + fr), c)
    b += shine(c, 126, 64, 2, -9)
    b += hair_lines(c, ["M96,80 L90,64", "M133,72 L133,52", "M170,80 L178,64"])
    return b


def hair_bald_fringe():
    c = "grey"
    left = [(62, 124), (46, 112), (30, 118), (20, 134), (24, 150), (16, 164), (24, 182), (40, 192), (54, 186),
            (50, 170), (46, 152), (54, 136)]
    b = hair_fill(scallops(left, 0.3), c)
    b += hair_fill(scallops(mirror_x(left), 0.3), c)
    # a last proud curl on top
    b += line("M118,72 Q112,52 128,48 Q146,46 142,62 Q138,72 130,66", HAIR[c][3], 7)
    b += line("M118,72 Q112,52 128,48 Q146,46 142,62 Q138,72 130,66", HAIR[c][0], 3)
    b += hair_lines(c, ["M32,140 Q38,150 34,162", "M235,140 Q229,150 233,162"])
    return b


def hair_ponytail():
    c = "chestnut"
    tail = [(206, 96), (232, 78), (258, 96), (266, 136), (258, 180), (264, 222), (250, 264, True), (244, 226),
            (236, 186), (238, 140), (226, 112)]
    b = hair_fill(smooth(tail), c)
    b += hair_lines(c, ["M250,110 Q256,150 248,190", "M246,200 Q252,226 250,250"])
    pts = cap(top=6, side_out=4, side_in=-7, fringe=[(64, 120), (88, 96), (133, 84), (178, 96), (203, 120)])
    b += hair_fill(smooth(pts), c)
    b += shine(c, 128, 70, 2, -8)
    b += hair_lines(c, ["M100,92 Q150,76 208,96", "M76,112 Q120,74 210,98", "M133,86 Q176,80 214,100"])
    b += ellipse(218, 98, 10, 15, "#5ec8e6", OUT, SW, rot=-40)
    return b


def hair_punk_crest():
    c = "green"
    tips = [(132, 0, -4), (122, 42, 1), (113, 8, 0), (104, 58, 1), (97, 10, 0), (90, 62, 1), (83, 10, 0),
            (76, 58, 1), (67, 8, 0), (58, 42, 1), (48, 0, -4)]
    pts = []
    for a, r, t in tips:
        p = hp(a, r)
        pts.append(p + (True,) if t == 1 else p)
    pts += [hp(60, -10), hp(90, -12), hp(120, -10)]
    b = ""
    b += hair_fill(smooth(pts), c)
    b += hair_lines(c, ["M133.5,72 L133.5,20"])
    return b


def hair_pigtails():
    c = "ginger"
    tail = [(50, 128), (30, 132), (12, 160), (8, 204), (18, 240, True), (26, 206), (36, 178), (52, 156)]
    b = hair_fill(smooth(tail), c)
    b += hair_fill(smooth(mirror_x(tail)), c)
    b += hair_lines(c, ["M22,170 Q16,196 20,222", "M251,170 Q257,196 253,222"])
    fr = [(70, 110), (86, 104), (102, 114), (118, 104), (133.5, 96, True), (149, 104), (165, 114), (181, 104),
          (197, 110)]
    b += hair_fill(smooth(cap(top=7, side_out=4, fringe=fr)), c)
    b += shine(c, 128, 62, 3, -7)
    b += hair_lines(c, ["M133.5,96 L133.5,70"])
    for x, k in ((36, 1), (237, -1)):
        b += poly([(x, 138), (x - 16, 126), (x - 16, 152)], "#3a7be8")
        b += poly([(x, 138), (x + 16, 126), (x + 16, 152)], "#3a7be8")
        b += circle(x, 138, 6, "#6aa4ff")
    return b


def hair_bob():
    c = "black"
    pts = [(236, 236), (246, 200), (244, 150)] + [hp(a, crown_r(a, 9, 14)) for a in range(16, 170, 12)] + \
          [(23, 150), (21, 200), (31, 236), (50, 246), (70, 238, True), (60, 214), (50, 186), hp(170, -8),
           hp(150, -13), (64, 112, True), (100, 115), (133.5, 116), (167, 115), (203, 112, True), hp(30, -13),
           hp(10, -8), (217, 186), (207, 214), (197, 238, True), (217, 246)]
    b = hair_fill(smooth(pts), c)
    b += shine(c, 134, 60, 4, -8)
    b += hair_lines(c, ["M36,160 Q34,200 44,232", "M231,160 Q233,200 223,232"])
    b += hair_lines(c, ["M90,114 L92,102", "M120,116 L121,102", "M147,116 L146,102", "M177,114 L175,102"])
    return b


def hair_quiff():
    c = "black"
    b = hair_fill(smooth(cap(top=3, side_out=3, side_in=-6, fringe=[(70, 104), (133, 96), (197, 104)])), c)
    q = [(72, 106), (64, 74), (82, 42), (118, 22), (164, 16), (204, 26), (220, 44), (200, 44), (180, 52),
         (200, 70), (202, 100), (178, 90), (150, 86), (118, 90), (94, 100)]
    b += hair_fill(smooth(q), c)
    b += shape(smooth([(84, 50), (116, 30), (160, 24), (126, 38), (96, 60)]), HAIR[c][2], None)
    b += hair_lines(c, ["M86,86 Q100,52 150,44 Q184,42 190,60", "M104,92 Q120,66 160,62 Q180,62 186,76"])
    return b


def hair_mohawk():
    c = "blue"
    fin = [(116, 108), (112, 80), (100, 62, True), (114, 62), (106, 36, True), (120, 40), (116, 12, True),
           (130, 24), (136, 2, True), (144, 22), (156, 10, True), (152, 38), (166, 32, True), (158, 58),
           (170, 56, True), (154, 80), (151, 108)]
    b = ""
    b += hair_fill(smooth(fin), c)
    b += line("M124,96 Q122,60 132,30", HAIR[c][2], 4)
    b += hair_lines(c, ["M143,100 Q146,70 142,40"])
    return b


def hair_side_part():
    c = "blond"
    fr = [(64, 112), (80, 88), (94, 76, True), (118, 90), (150, 100), (178, 108), (199, 118, True)]
    b = hair_fill(smooth(cap(top=8, side_out=5, fringe=fr)), c)
    b += shine(c, 135, 100, 4, -6)
    b += hair_lines(c, ["M94,76 L100,66", "M104,80 Q150,78 196,108", "M112,70 Q160,70 206,100",
                        "M84,92 Q74,108 70,112"])
    return b


def hair_buns():
    c = "purple"
    b = ""
    for x in (62, 205):
        b += circle(x, 66, 32, HAIR[c][0], HAIR[c][3], SW)
        b += line(f"M{x - 14},{60} Q{x - 4},{44} {x + 12},{54} Q{x + 18},{72} {x},{76}", HAIR[c][1], 3)
        b += circle(x - 10, 54, 6, HAIR[c][2], None)
    fr = [(70, 106), (96, 98), (133.5, 88, True), (171, 98), (197, 106)]
    b += hair_fill(smooth(cap(top=5, side_out=4, fringe=fr)), c)
    b += shine(c, 120, 62, 2, -7)
    b += hair_lines(c, ["M133.5,88 L133.5,68", "M96,98 Q110,86 128,80", "M171,98 Q157,86 139,80"])
    for x, ang in ((86, 40), (181, -40)):
        b += ellipse(x, 86, 7, 12, "#ffd24a", OUT, SW, rot=ang)
    return b


def rope(d, col, width=13):
    base, sh, _, out = HAIR[col]
    return line(d, out, width + 5) + line(d, base, width)


def hair_dreadlocks():
    c = "darkbrown"
    b = ""
    side_locks = ["M52,120 Q30,180 36,262", "M62,128 Q48,190 58,248", "M44,112 Q18,160 18,226",
                  "M72,122 Q66,170 74,214"]
    for d in side_locks:
        b += rope(d, c)
    for d in side_locks:
        nums = [float(v) for v in d.replace("M", "").replace("Q", " ").replace(",", " ").split()]
        m = "M{},{} Q{},{} {},{}".format(HW - nums[0], nums[1], HW - nums[2], nums[3], HW - nums[4], nums[5])
        b += rope(m, c)
    outer = [hp(a, crown_r(a, 10, 6)) for a in range(-10, 191, 10)]
    inner = [hp(190, -8), hp(168, -10), hp(150, -14), (70, 104), (133.5, 96), (197, 104), hp(30, -14),
             hp(12, -10), hp(-10, -8)]
    b += hair_fill(bumpy_then_smooth(list(reversed(outer)), 0.18, list(reversed(inner))), c)
    for d in ["M86,92 L84,110", "M108,90 L106,111", "M133.5,88 L133.5,110", "M159,90 L161,111",
              "M181,92 L183,110"]:
        b += rope(d, c, 11)
    b += hair_lines(c, ["M70,80 Q100,60 130,60", "M150,62 Q180,66 200,84"])
    # bands on some locks
    for (x, y) in [(33, 238), (234, 238), (20, 206), (247, 206)]:
        b += rect(x - 9, y - 4, 18, 8, "#e8c040", OUT, 2.5, 2)
    return b


def braid(x0, y0, n, lean, col, tie):
    base, sh, _, out = HAIR[col]
    b = ""
    x, y = x0, y0
    for i in range(n):
        rot = 28 if i % 2 else -28
        b += ellipse(x + (5 if i % 2 else -5), y, 12, 9, base, out, SW, rot=rot)
        y += 14
        x += lean
    b += shape(smooth([(x - 6, y - 6), (x - 12, y + 18, True), (x, y + 10), (x + 12, y + 18, True), (x + 6, y - 6)]),
               base, out, SW)
    b += rect(x - 10, y - 10, 20, 8, tie, OUT, 2.5, 3)
    return b


def hair_braids():
    c = "blond"
    b = braid(38, 160, 8, -0.5, c, "#e8405a") + braid(235, 160, 8, 0.5, c, "#e8405a")
    fr = [(68, 112), (92, 102), (120, 96), (133.5, 86, True), (147, 96), (175, 102), (199, 112)]
    b += hair_fill(smooth(cap(top=7, side_out=6, side_in=-6, fringe=fr)), c)
    b += shine(c, 126, 64, 3, -7)
    b += hair_lines(c, ["M133.5,86 L133.5,66", "M120,96 Q98,96 80,108", "M147,96 Q169,96 187,108"])
    return b


def hair_wavy_chestnut():
    c = "chestnut"
    outer = [(240, 204), (246, 180)] + [hp(a, crown_r(a, 9, 12)) for a in range(6, 175, 14)] + [(21, 180),
                                                                                               (27, 204)]
    rest = [(14, 214, True), (36, 212), (52, 198), hp(186, -8), hp(168, -10), hp(150, -14), (68, 112),
            (86, 98), (104, 108), (124, 94), (146, 104), (168, 92), (188, 104), (200, 108), hp(30, -14),
            hp(12, -10), hp(-6, -8), (215, 198), (231, 212), (253, 214, True)]
    b = hair_fill(bumpy_then_smooth(list(reversed(outer)), 0.12, list(reversed(rest))), c)
    b += shine(c, 130, 62, 4, -6)
    b += hair_lines(c, ["M86,98 Q94,80 112,74", "M124,94 Q140,74 160,72", "M168,92 Q186,84 196,92",
                        "M38,170 Q34,190 42,204", "M229,170 Q233,190 225,204"])
    return b


def hair_emo():
    c = "black"
    pts = [hp(-20, -4), (236, 214, True), hp(-8, 4), (246, 160, True), hp(10, 6), (244, 118, True)]
    pts += [hp(a, crown_r(a, 9, 7)) for a in range(30, 171, 14)]
    pts += [(22, 124, True), hp(182, 6), (26, 176, True), hp(194, 2), (34, 214, True), hp(200, -5),
            hp(184, -9), hp(164, -11), (66, 100), (86, 96), (112, 100), (136, 106), (152, 118, True),
            (156, 108), (176, 118), (190, 132, True), (194, 122), (206, 136, True), hp(16, -10), hp(-6, -8)]
    b = hair_fill(smooth(pts), c)
    streak = [(110, 72), (134, 74), (160, 88), (184, 110), (196, 126, True), (176, 108), (150, 94), (124, 84)]
    b += shape(smooth(streak), "#3f7fe6", None)
    b += shine(c, 140, 100, 4, -6)
    b += hair_lines(c, ["M80,90 Q120,84 160,104"])
    return b


def hair_messy():
    c = "ginger"
    jit = [6, 16, 4, 20, 8, 24, 5, 18, 10, 26, 6, 15, 9, 22, 5, 17, 7]
    pts = [hp(-12, -6), (240, 190, True), hp(-2, 8)]
    a = 8
    i = 0
    while a < 176:
        r = crown_r(a, 8, 6) + jit[i % len(jit)]
        pts.append(hp(a + (4 if i % 3 == 0 else -3), r) + ((True,) if i % 2 else ()))
        a += 11
        i += 1
    pts += [hp(182, 8), (26, 194, True), hp(192, -6), hp(176, -9), hp(154, -13), (70, 108), (82, 116, True),
            (96, 102), (110, 112, True), (128, 98), (142, 116, True), (156, 100), (176, 114, True), (186, 100),
            (200, 108), hp(26, -13), hp(6, -9)]
    b = hair_fill(smooth(pts), c)
    b += shine(c, 128, 70, 2, -8)
    b += hair_lines(c, ["M80,74 L94,90", "M150,64 L140,84", "M196,78 L182,92", "M120,60 Q124,72 118,82"])
    return b


def hair_slicked():
    c = "darkbrown"
    fr = [(62, 122), (76, 98), (100, 86), (133.5, 82), (167, 86), (191, 98), (205, 122)]
    b = hair_fill(smooth(cap(top=6, side_out=3, side_in=-7, fringe=fr)), c)
    b += shape(smooth([hp(150, 0), hp(120, 2), hp(90, 3), hp(60, 2), hp(40, -2), hp(62, -10), hp(90, -12),
                       hp(118, -12), hp(146, -8)]), HAIR[c][2], None)
    b += hair_lines(c, ["M80,112 Q90,80 120,72", "M100,96 Q120,84 150,84 Q180,86 196,104",
                        "M76,100 Q100,78 140,74 Q176,72 204,92"])
    return b


def hair_wavy_long_blond():
    c = "blond"
    left = [(30, 290), (20, 262), (28, 236), (18, 210), (26, 184), (20, 160)]
    crown = [hp(a, crown_r(a, 10, 12)) for a in range(166, 12, -14)]
    right = mirror_x(list(reversed(left)))
    bumpy = left + crown + right
    rest = [(226, 294, True), (212, 284), (198, 292, True), (204, 256), (212, 222), hp(-14, -8), hp(6, -9),
            hp(28, -14), (200, 108), (170, 92), (140, 84, True), (120, 96), (100, 106), (74, 112), hp(150, -14),
            hp(172, -9), hp(194, -8), (55, 222), (63, 256), (69, 292, True), (55, 284), (41, 294, True)]
    b = hair_fill(bumpy_then_smooth(bumpy, 0.14, rest), c)
    b += shine(c, 128, 66, 4, -6)
    b += hair_lines(c, ["M140,84 L144,68", "M140,84 Q110,90 86,110", "M36,190 Q30,230 42,270",
                        "M231,190 Q237,230 225,270"])
    return b


def hair_top_knot():
    c = "brown"
    b = circle(133.5, 40, 27, HAIR[c][0], HAIR[c][3], SW)
    b += line("M116,40 Q120,22 138,22 Q152,26 150,44", HAIR[c][1], 3)
    fr = [(64, 116), (84, 96), (110, 86), (133.5, 84), (157, 86), (183, 96), (203, 116)]
    b += hair_fill(smooth(cap(top=4, side_out=3, side_in=-6, fringe=fr)), c)
    b += shine(c, 140, 110, 2, -7)
    b += hair_lines(c, ["M90,94 Q110,72 126,66", "M177,94 Q157,72 141,66", "M133.5,84 L133.5,68"])
    b += rect(116, 58, 35, 10, "#e84848", OUT, SW, 4)
    return b


def hair_grey_perm():
    c = "silver"
    outer = [hp(a, crown_r(a, 18, 14)) for a in range(-22, 203, 15)]
    inner = [hp(202, -4), hp(180, -6), hp(158, -12), (74, 106), (98, 114), (120, 106), (146, 114), (170, 106),
             (194, 112), hp(22, -12), hp(0, -6), hp(-22, -4)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = hair_fill(scallops(pts, 0.3), c)
    b += shine(c, 128, 70, 10, 0)
    curls = []
    for (x, y) in [(66, 96), (100, 78), (136, 70), (172, 78), (204, 96), (36, 140), (232, 140), (30, 186),
                   (238, 186), (120, 96), (158, 94)]:
        curls.append(f"M{x - 6},{y + 3} Q{x - 7},{y - 6} {x + 1},{y - 6} Q{x + 8},{y - 4} {x + 6},{y + 3}")
    b += hair_lines(c, curls)
    return b


def hair_long_bangs_pink():
    c = "pink"
    fr = [(201, 106), (190, 114), (133.5, 117), (77, 114), (66, 106)]
    b = hair_fill(smooth(long_outline(fr, pointed=False, top=10, side=12)), c)
    b += shine(c, 130, 60, 6, -5)
    b += hair_lines(c, ["M100,116 L101,100", "M133.5,117 L133.5,100", "M167,116 L166,100",
                        "M40,190 L38,284", "M227,190 L229,284"])
    return b


def hair_curtains():
    c = "brown"
    fr = [(62, 128), (74, 108), (96, 92), (118, 84), (133.5, 74, True), (149, 84), (171, 92), (193, 108),
          (205, 128)]
    b = hair_fill(smooth(cap(top=8, side_out=7, side_a=-14, side_in=-6, fringe=fr)), c)
    b += shine(c, 128, 100, 4, -6)
    b += shine(c, 80, 52, 4, -6)
    b += hair_lines(c, ["M133.5,74 L133.5,66", "M126,80 Q96,86 78,110", "M141,80 Q171,86 189,110",
                        "M42,150 Q40,170 44,188", "M225,150 Q227,170 223,188"])
    return b


def hair_hi_top():
    c = "black"
    pts = [hp(-8, 2), hp(10, 3), hp(32, 3), (202, 34), (196, 18), (186, 12), (81, 12), (71, 18), (65, 34),
           hp(148, 3), hp(170, 3), hp(188, 2), hp(188, -6), hp(168, -8), hp(150, -13), (64, 116),
           (78, 96, True), (120, 90), (147, 90), (189, 96, True), (203, 116), hp(30, -13), hp(12, -8), hp(-8, -6)]
    b = hair_fill(smooth(pts), c)
    b += shape(smooth([(86, 20), (181, 20), (174, 28), (93, 28)]), HAIR[c][2], None)
    curls = []
    for y in (44, 64):
        for x in range(86, 185, 16):
            xx = x + (8 if y == 64 else 0)
            curls.append(f"M{xx - 5},{y + 2} Q{xx},{y - 5} {xx + 5},{y + 2}")
    b += hair_lines(c, curls)
    return b


# --------------------------------------------------------------------------
# Hats: 327 x 256, the head's top at y 62, its centre at (163.5, 157.5).
# A hat's band rests near y 100, wide enough to cover the hair under it.

AW, AH = 327, 256
AC = 163.5


def cord(d, col, width):
    """A cord or rope: a thick line with its own outline."""
    return line(d, OUT, width + 5) + line(d, col, width)


def star(cx, cy, ro, ri, fill, n=5, rot=0, stroke=OUT, sw=SW):
    pts = []
    for i in range(2 * n):
        a = math.radians(90 + rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return poly(pts, fill, stroke, sw)


def dome_pts(cx, yb, hw, h, p=2.4, n=16):
    """Points of a rounded dome standing on y = yb, from its left foot over
    the top to its right foot (a super-ellipse's upper half)."""
    pts = []
    for i in range(n + 1):
        t = math.pi * i / n
        c, s = -math.cos(t), math.sin(t)
        x = cx + hw * math.copysign(abs(c) ** (2 / p), c)
        y = yb - h * abs(s) ** (2 / p)
        pts.append((x, y))
    return pts


def dome_width(hw, h, p, dy):
    """Half width of dome_pts' outline at height dy above its foot."""
    k = min(1.0, max(0.0, dy / h))
    return hw * (1 - k ** p) ** (1 / p)


def dome(cx, yb, hw, h, fill, p=2.4, sag=6):
    pts = dome_pts(cx, yb, hw, h, p)
    d = smooth(pts, closed=False)
    d += f" Q{pt((cx, yb + 2 * sag))} {pt(pts[0])}Z"
    return shape(d, fill)


def band_on_dome(cx, yb, hw, h, p, y0, y1, fill, sag=6, stroke=OUT):
    """A strip of a dome between two heights, curved like the dome's foot."""
    w0 = dome_width(hw, h, p, yb - y0)
    w1 = dome_width(hw, h, p, yb - y1)
    s0 = sag * w0 / hw
    s1 = sag * w1 / hw
    d = (f"M{pt((cx - w1, y1))} Q{pt((cx, y1 + 2 * s1))} {pt((cx + w1, y1))} "
         f"L{pt((cx + w0, y0))} Q{pt((cx, y0 + 2 * s0))} {pt((cx - w0, y0))}Z")
    return shape(d, fill, stroke)


def hat_top():
    body, sh, light, band = "#34343e", "#1f1f26", "#5f5f74", "#d8343c"
    b = shape("M106,104 L102,12 Q163.5,2 225,12 L221,104 Q163.5,114 106,104Z", body)
    b += ellipse(163.5, 12, 61, 9, light)
    b += shape("M118,24 L122,92 L134,94 L131,24Z", light, None)
    b += shape("M104,70 Q163.5,80 223,70 L222,98 Q163.5,108 105,98Z", band)
    b += shape("M58,92 Q163.5,118 269,92 Q280,100 266,110 Q163.5,132 61,110 Q47,100 58,92Z", sh)
    return b


def hat_cowboy():
    body, sh, light, band = "#b06a30", "#834b1e", "#d4955a", "#4a2a14"
    b = shape("M98,106 Q92,52 110,30 Q130,14 148,30 Q163.5,40 179,30 Q197,14 217,30 Q235,52 229,106Z", body)
    b += line("M163.5,44 Q160,70 163.5,88", sh, 3)
    b += shape("M118,34 Q110,60 112,92 L124,92 Q122,60 128,38Z", light, None)
    b += shape("M96,84 Q163.5,96 231,84 L230,104 Q163.5,116 97,104Z", band)
    b += star(196, 96, 9, 4, "#dfe6ee")
    b += shape("M6,66 Q28,100 84,104 Q163.5,114 243,104 Q299,100 321,66 Q318,106 272,120 Q163.5,138 55,120 "
               "Q9,106 6,66Z", body)
    b += line("M40,104 Q100,122 163.5,124 Q227,122 287,104", sh, 3)
    return b


def hat_party():
    cone, stripe, pom = "#4aa8ff", "#ffd23f", "#ff4f9a"
    tip = (150, 17)
    bl, br = (106, 98), (214, 92)
    b = shape(f"M{pt(bl)} L{pt(tip)} L{pt(br)} Q{pt((162, 108))} {pt(bl)}Z", cone)

    def side(p, t):
        return (tip[0] + (p[0] - tip[0]) * t, tip[1] + (p[1] - tip[1]) * t)
    for t0, t1 in ((0.28, 0.4), (0.56, 0.68), (0.84, 0.94)):
        a0, a1, b0, b1 = side(bl, t0), side(bl, t1), side(br, t0), side(br, t1)
        b += shape(f"M{pt(a0)} Q{pt(((a0[0] + b0[0]) / 2, (a0[1] + b0[1]) / 2 + 10 * t0))} {pt(b0)} L{pt(b1)} "
                   f"Q{pt(((a1[0] + b1[0]) / 2, (a1[1] + b1[1]) / 2 + 10 * t1))} {pt(a1)}Z", stripe, OUT, 2.5)
    pom_pts = [polar((tip[0], tip[1] + 2), a, 13) for a in range(0, 360, 40)]
    b += shape(scallops(pom_pts, 0.3), pom)
    b += shape(f"M{pt(bl)} Q{pt((162, 108))} {pt(br)} L{pt((216, 102))} Q{pt((162, 118))} {pt((103, 108))}Z",
               pom)
    return b


def hat_crown():
    gold, sh, light = "#f7c520", "#d49a0a", "#ffe98a"
    b = shape("M90,104 L84,40 L112,64 L126,24 L146,60 L163.5,14 L181,60 L201,24 L215,64 L243,40 L237,104 "
              "Q163.5,116 90,104Z", gold)
    b += shape("M102,60 L106,92 L114,92 L110,66Z", light, None)
    for (x, y) in ((84, 40), (126, 24), (163.5, 14), (201, 24), (243, 40)):
        b += circle(x, y, 7, light)
    b += shape("M88,82 Q163.5,94 239,82 L237,104 Q163.5,116 90,104Z", sh)
    b += ellipse(163.5, 96, 9, 8, "#e8304a")
    b += ellipse(126, 94, 7, 6, "#2f7de8")
    b += ellipse(201, 94, 7, 6, "#2fbf5a")
    return b


def hat_helmet():
    body, sh, light = "#2f8fe8", "#1d66b4", "#8cc8ff"
    pts = dome_pts(163.5, 106, 92, 84, p=2.2)
    b = shape(smooth(pts, closed=False) + " Q163.5,92 71.5,106Z", body)
    b += shape("M110,34 Q163.5,18 217,34 L214,44 Q163.5,30 113,44Z", "#ffffff", OUT, 2.5)
    for x0, x1, yt in ((98, 108, 52), (124, 128, 38), (158, 158, 34), (189, 188, 38), (219, 229, 52)):
        b += line(f"M{x0},{yt + 8} L{x1},{yt + 34}", OUT, 9)
    b += shape("M90,50 Q84,70 84,90 L94,92 Q94,70 100,54Z", light, None)
    b += shape("M92,96 Q163.5,86 235,96 L230,110 Q163.5,102 97,110Z", sh)
    return b


def hat_beret():
    body, sh, light = "#d8303c", "#a51f2a", "#f27a82"
    b = shape("M100,102 Q58,98 66,72 Q78,40 150,34 Q252,30 266,68 Q274,94 230,100Z", body)
    b += shape("M92,60 Q120,44 160,42 Q130,52 106,66Z", light, None)
    b += shape("M146,36 Q146,22 156,20 Q160,28 158,36Z", body)
    b += shape("M96,96 Q163.5,108 234,96 L232,108 Q163.5,120 98,108Z", sh)
    return b


def hat_beanie():
    body, sh, light = "#1fb5a8", "#128a80", "#7fe6da"
    hw, h, p, yb = 80, 76, 2.2, 100
    b = shape(scallops([polar((163.5, 24), a, 17) for a in range(0, 360, 30)], 0.28), "#ffffff")
    b += dome(163.5, yb, hw, h, body, p)
    b += band_on_dome(163.5, yb, hw, h, p, 62, 50, "#ffffff")
    b += shape("M110,72 Q104,84 104,92 L114,92 Q114,84 118,74Z", light, None)
    b += shape("M80,86 Q163.5,76 247,86 L247,114 Q163.5,104 80,114Z", sh)
    for x in range(96, 240, 14):
        b += line(f"M{x},{86 - (4 if 120 < x < 210 else 2)} L{x},{110 - (4 if 120 < x < 210 else 2)}", body, 3)
    return b


def hat_wizard():
    body, sh, gold = "#3b3fb8", "#2a2c8a", "#ffd23f"
    b = shape("M96,100 Q112,52 146,26 Q178,4 224,4 Q198,14 194,40 Q206,72 232,100Z", body)
    b += shape("M142,40 Q128,60 122,88 L134,88 Q138,62 150,44Z", "#6a70e8", None)
    b += star(170, 70, 11, 5, gold)
    b += star(184, 34, 7, 3, gold)
    b += shape("M136,56 Q128,66 134,76 Q124,74 124,64 Q126,56 136,56Z", gold, OUT, 2.5)
    b += shape("M104,74 Q163.5,84 223,74 L228,92 Q163.5,102 100,92Z", gold)
    b += shape("M36,96 Q163.5,80 291,96 Q304,108 282,116 Q163.5,130 45,116 Q23,108 36,96Z", sh)
    return b


def hat_cap():
    body, sh, light = "#e23b3b", "#b02727", "#ff8a8a"
    hw, h, p, yb = 86, 80, 2.3, 104
    b = dome(163.5, yb, hw, h, body, p)
    b += line("M163.5,28 Q126,40 116,100", sh, 3) + line("M163.5,28 Q201,40 211,100", sh, 3)
    b += shape("M98,56 Q90,74 90,92 L100,94 Q100,74 106,60Z", light, None)
    b += circle(163.5, 27, 6, sh)
    b += circle(163.5, 70, 17, "#ffffff")
    b += star(163.5, 71, 12, 5, "#ffc61a", stroke=OUT, sw=2.5)
    b += shape("M80,98 Q163.5,84 247,98 Q256,112 232,118 Q163.5,130 95,118 Q71,112 80,98Z", sh)
    b += line("M92,104 Q163.5,94 235,104", "#8a1c1c", 3)
    return b


def hat_sombrero():
    straw, sh, light, red, green = "#f2c14e", "#cf9628", "#ffe39a", "#e0403a", "#2fae5a"
    b = shape("M108,98 Q110,32 138,14 Q163.5,2 189,14 Q217,32 219,98Z", straw)
    b += shape("M128,26 Q116,50 116,86 L126,86 Q128,50 138,30Z", light, None)
    b += shape("M110,72 Q163.5,82 217,72 L218,94 Q163.5,104 109,94Z", red)
    zig = "M112,88 " + " ".join(f"L{112 + 9 * i},{78 if i % 2 else 88}" for i in range(1, 12))
    b += line(zig, green, 3)
    b += shape("M2,88 Q20,80 74,90 Q163.5,104 253,90 Q307,80 325,88 Q322,110 262,118 Q163.5,130 65,118 "
               "Q5,110 2,88Z", straw)
    b += line("M14,100 Q80,118 163.5,120 Q247,118 313,100", red, 5)
    for x in (40, 90, 140, 187, 237, 287):
        y = 112 + (6 if 80 < x < 250 else 0)
        b += circle(x, y + 9, 5, green if x in (90, 187, 287) else red)
    return b


def hat_toque():
    white, sh = "#fbfbfb", "#d5dbe6"
    puff = [(104, 66), (90, 44), (100, 18), (128, 8), (148, 16), (166, 4), (190, 10), (206, 22), (232, 26),
            (242, 48), (226, 66)]
    b = shape(scallops(puff, 0.25), white)
    b += line("M130,50 Q140,34 156,34", sh, 3) + line("M190,46 Q200,36 212,40", sh, 3)
    b += shape("M102,104 L106,58 Q163.5,68 221,58 L225,104 Q163.5,114 102,104Z", white)
    for x in (126, 148, 171, 193, 210):
        b += line(f"M{x},{68 if 120 < x < 207 else 66} L{x + 1},{104 if 140 < x < 190 else 102}", sh, 3)
    b += shape("M102,92 Q163.5,102 225,92 L225,104 Q163.5,114 102,104Z", sh)
    return b


def hat_pirate():
    body, sh, gold = "#2a2a32", "#15151a", "#f2c230"
    b = shape("M38,94 Q64,36 112,54 Q138,18 163.5,16 Q189,18 215,54 Q263,36 289,94 Q240,82 202,98 "
              "Q163.5,112 125,98 Q87,82 38,94Z", body)
    b += line("M44,92 Q88,78 125,94 Q163.5,108 202,94 Q239,78 283,92", gold, 5)
    b += shape("M130,34 Q150,24 163.5,24 Q140,30 136,44Z", "#55556a", None)
    # skull and crossbones
    b += line("M140,82 L187,52", "#f4f1e8", 6) + line("M140,52 L187,82", "#f4f1e8", 6)
    for (x, y) in ((140, 82), (187, 52), (140, 52), (187, 82)):
        b += circle(x, y, 4.5, "#f4f1e8", None)
    b += shape("M163.5,42 Q178,42 178,56 Q178,64 172,66 L171,72 L156,72 L155,66 Q149,64 149,56 Q149,42 163.5,42Z",
               "#f4f1e8")
    b += circle(158, 56, 3.5, OUT, None) + circle(169, 56, 3.5, OUT, None)
    return b


def hat_graduation():
    body, light, gold = "#26262e", "#50506a", "#f2c230"
    b = shape("M92,104 L96,58 Q163.5,70 231,58 L235,104 Q163.5,116 92,104Z", body)
    b += shape("M36,48 L163.5,78 L291,48 L291,56 L163.5,88 L36,56Z", "#15151a")
    b += shape("M36,48 L163.5,20 L291,48 L163.5,78Z", body)
    b += shape("M70,46 L163.5,26 L190,32 L96,52Z", light, None)
    b += cord("M163.5,48 Q220,50 260,56 L262,104", gold, 4)
    b += shape("M254,100 L270,100 L274,130 L250,130Z", gold)
    b += circle(163.5, 48, 6, gold)
    return b


def hat_bowler():
    body, sh, light, band = "#5a3a28", "#3e271a", "#8a6046", "#1e1612"
    hw, h, p, yb = 76, 76, 2.1, 102
    b = dome(163.5, yb, hw, h, body, p)
    b += shape("M108,50 Q98,64 96,84 L106,84 Q108,66 116,54Z", light, None)
    b += band_on_dome(163.5, yb, hw, h, p, 102, 86, band)
    b += shape("M74,100 Q163.5,118 253,100 Q266,96 262,108 Q163.5,130 65,108 Q61,96 74,100Z", sh)
    return b


def hat_viking():
    metal, sh, light = "#a9b3bf", "#737d8a", "#e2e8ef"
    horn, hsh = "#f4ecd2", "#cbb98a"
    horn_pts = "M96,90 Q52,88 38,54 Q30,34 20,10 Q54,26 64,50 Q74,64 98,66Z"
    b = shape(horn_pts, horn)
    b += group(shape(horn_pts, horn), f"matrix(-1 0 0 1 {AW} 0)")
    for g in ("", f"matrix(-1 0 0 1 {AW} 0)"):
        lines = line("M44,60 Q54,56 60,44", hsh, 3) + line("M56,76 Q66,70 70,58", hsh, 3)
        b += group(lines, g) if g else lines
    hw, h, p, yb = 84, 80, 2.2, 106
    b += dome(163.5, yb, hw, h, metal, p)
    b += shape("M156,27 L171,27 L172,90 L155,90Z", sh)
    b += shape("M104,50 Q94,66 92,86 L102,86 Q104,68 112,54Z", light, None)
    b += band_on_dome(163.5, yb, hw, h, p, 106, 86, sh)
    for x in (98, 124, 150, 177, 203, 229):
        b += circle(x, 96 + (3 if 115 < x < 212 else 0), 4, light, OUT, 2)
    for y in (40, 60, 78):
        b += circle(163.5, y, 3.5, light, OUT, 2)
    return b


def hat_cap_backwards():
    body, sh, light = "#2fae5a", "#1f8240", "#84e0a0"
    hw, h, p, yb = 86, 80, 2.3, 104
    pts = dome_pts(163.5, yb, hw, h, p)
    d = smooth(pts, closed=False) + f" Q163.5,{yb + 12} {pt(pts[0])}Z"
    d += " M140,106 Q138,76 163.5,74 Q189,76 187,106 Q163.5,112 140,106Z"
    b = shape(d, body, OUT, SW, ' fill-rule="evenodd"')
    b += line("M163.5,28 Q126,40 116,102", sh, 3) + line("M163.5,28 Q201,40 211,102", sh, 3)
    b += circle(163.5, 27, 6, sh)
    b += shape("M98,56 Q90,74 90,92 L100,94 Q100,74 106,60Z", light, None)
    b += shape("M134,92 Q163.5,98 193,92 L193,102 Q163.5,108 134,102Z", sh, OUT, 2.5)
    for x in (148, 160, 172):
        b += circle(x, 97.5 + (1 if x == 160 else 0), 2.2, OUT, None)
    return b


def hat_straw():
    straw, sh, band = "#efc86a", "#c99a3c", "#d8343c"
    hw, h, p, yb = 66, 62, 2.4, 96
    b = dome(163.5, yb, hw, h, straw, p, sag=4)
    b += line("M106,56 Q163.5,44 221,56", sh, 3) + line("M100,72 Q163.5,62 227,72", sh, 3)
    b += band_on_dome(163.5, yb, hw, h, p, 92, 74, band, sag=4)
    edge = []
    for i in range(25):
        x = 18 + i * (291 / 24)
        y = 104 + 14 * math.sin(math.pi * i / 24)
        edge.append((x, y + (5 if i % 2 else 0)))
    d = "M18,100 Q163.5,84 309,100 " + " ".join(f"L{pt(p)}" for p in reversed(edge)) + " Z"
    b += shape(d, straw)
    b += line("M46,106 Q163.5,100 281,106", sh, 3)
    b += line("M70,114 Q163.5,112 257,114", sh, 3)
    return b


def hat_santa():
    red, sh, white, fur = "#d8262f", "#a51a22", "#ffffff", "#dfe4ec"
    b = shape("M94,92 Q98,40 150,20 Q204,6 238,40 Q260,66 266,112 L246,114 Q240,76 220,62 Q230,78 233,92Z", red)
    b += shape("M124,42 Q108,60 106,84 L116,84 Q120,62 134,48Z", "#f06a70", None)
    b += shape(scallops([polar((256, 122), a, 16) for a in range(0, 360, 36)], 0.3), white)
    band = [(82, 84), (112, 78), (143, 76), (163.5, 75), (184, 76), (215, 78), (245, 84), (248, 98), (245, 112),
            (215, 106), (184, 104), (163.5, 104), (143, 104), (112, 106), (82, 112), (79, 98)]
    b += shape(scallops(band, 0.18), white)
    b += line("M100,96 Q110,92 118,96", fur, 3) + line("M150,92 Q160,88 170,92", fur, 3) + \
        line("M204,96 Q214,92 224,96", fur, 3)
    return b


def hat_fedora():
    felt, sh, light, band = "#7a7f8c", "#575b66", "#a9aebb", "#26262e"
    b = shape("M100,102 Q96,52 114,34 Q138,42 163.5,30 Q189,42 213,34 Q231,52 227,102Z", felt)
    b += line("M163.5,34 Q158,50 163.5,66", sh, 3)
    b += shape("M114,44 Q106,66 108,90 L118,90 Q118,66 124,48Z", light, None)
    b += shape("M99,80 Q163.5,92 228,80 L228,100 Q163.5,112 99,100Z", band)
    b += shape("M200,88 Q214,54 246,30 Q236,62 212,92Z", "#e0483a", OUT, 2.5)
    b += line("M208,86 Q222,62 240,40", "#9a2a20", 2.5)
    b += shape("M46,96 Q163.5,82 281,96 Q294,104 274,112 Q163.5,128 53,112 Q33,104 46,96Z", felt)
    b += line("M62,104 Q163.5,116 265,104", sh, 3)
    return b


# --------------------------------------------------------------------------
# Items: 320 x 145, under the head. The chin ends near (167, 73) and the
# mouth spans x 125..206, y 16..61, so items keep to the sides or below it.

IW, IH = 320, 145


def item_football():
    cx, cy, r = 54, 104, 37
    b = circle(cx, cy, r, "#ffffff")
    b += poly([polar((cx, cy), 90 + 72 * k, 13) for k in range(5)], "#22222a", OUT, 2.5)
    for k in range(5):
        a = 90 + 72 * k
        b += line(f"M{pt(polar((cx, cy), a, 13))} L{pt(polar((cx, cy), a, 25))}", OUT, 2.5)
        t = a + 36
        pts = [polar((cx, cy), t, 25), polar((cx, cy), t - 20, 31)]
        pts += [polar((cx, cy), t - 20 + 40 * i / 4, r - 1) for i in range(5)]
        pts += [polar((cx, cy), t + 20, 31)]
        b += shape(smooth([pts[0] + (True,), pts[1] + (True,)] + pts[2:-1] + [pts[-1] + (True,)]), "#22222a",
                   OUT, 2.5)
    b += circle(cx, cy, r, "none")
    b += shape(f"M{cx - 26},{cy - 14} Q{cx - 22},{cy - 26} {cx - 10},{cy - 31} Q{cx - 18},{cy - 22} "
               f"{cx - 20},{cy - 12}Z", "#d8dce6", None)
    return b


def item_camera():
    b = rect(246, 58, 32, 18, "#2e323c", OUT, SW, 4)
    b += rect(224, 70, 86, 62, "#3a3f4a", OUT, SW, 9)
    b += shape("M224,88 L224,79 Q224,70 233,70 L301,70 Q310,70 310,79 L310,88Z", "#c8cdd6")
    b += rect(230, 75, 14, 9, "#fff7c8", OUT, 2.5, 2)
    b += rect(288, 62, 14, 10, "#e23b3b", OUT, 2.5, 3)
    b += circle(267, 104, 24, "#c8cdd6")
    b += circle(267, 104, 16, "#2a5cb8")
    b += circle(267, 104, 8, "#122a56", None)
    b += circle(261, 98, 4, "#ffffff", None)
    return b


def item_drum():
    red, sh, skin, rim = "#e23b3b", "#b02727", "#fff4dc", "#d8dce4"
    b = shape("M14,82 L14,128 Q61,146 108,128 L108,82Z", red)
    zig = "M18,90 L36,128 L52,92 L70,130 L86,92 L104,126"
    b += line(zig, "#ffd23f", 3.5)
    b += shape("M12,124 Q61,142 110,124 L110,132 Q61,150 12,132Z", rim)
    b += shape("M12,86 Q61,104 110,86 L110,78 Q61,96 12,78Z", rim)
    b += ellipse(61, 80, 49, 12, skin)
    for d in ("M28,38 L86,78", "M100,34 L48,76"):
        b += cord(d, "#c98a4e", 4)
    b += circle(28, 38, 5, "#f4ecd2") + circle(100, 34, 5, "#f4ecd2")
    return b


def flower(cx, cy, r, petal, centre):
    b = ""
    for k in range(5):
        p = polar((cx, cy), 90 + 72 * k, r * 0.62)
        b += circle(p[0], p[1], r * 0.5, petal, OUT, 2.5)
    return b + circle(cx, cy, r * 0.36, centre, OUT, 2.5)


def item_flowers():
    b = ""
    for d in ("M60,92 Q34,70 18,52 Q34,50 46,62 Q56,74 62,88Z", "M72,90 Q106,76 118,60 Q100,58 88,68 Q76,80 70,88Z",
              "M64,88 Q58,50 60,30 Q72,44 72,62 Q72,78 66,88Z"):
        b += shape(d, "#3fae4a")
    b += flower(36, 62, 20, "#e8404a", "#ffd23f")
    b += flower(98, 60, 19, "#4a8cff", "#ffffff")
    b += flower(68, 40, 21, "#ffd23f", "#e8702a")
    b += flower(64, 74, 17, "#ff9ad0", "#ffd23f")
    b += shape("M20,80 Q64,96 110,78 L76,140 L54,140Z", "#ff8ab8")
    b += shape("M30,86 Q48,94 60,96 L60,132 Z", "#ffb8d8", None)
    b += shape("M52,118 Q40,106 34,118 Q40,130 52,122Z", "#8c5ad6", OUT, 2.5)
    b += shape("M78,118 Q90,106 96,118 Q90,130 78,122Z", "#8c5ad6", OUT, 2.5)
    b += rect(56, 113, 18, 14, "#8c5ad6", OUT, 2.5, 4)
    return b


def item_phone():
    red, sh = "#e23b3b", "#b02727"
    b = shape("M232,86 L300,86 L312,136 L220,136Z", red)
    b += circle(266, 112, 21, "#f4f1e8")
    for k in range(8):
        p = polar((266, 112), 60 + k * 32, 14)
        b += circle(p[0], p[1], 3, OUT, None)
    b += circle(266, 112, 6, sh)
    b += shape("M222,74 Q220,58 238,58 L294,58 Q312,58 310,74 L296,84 L290,72 L242,72 L236,84Z", red)
    b += shape("M228,64 Q238,60 250,62 L244,66Z", "#ff8a8a", None)
    b += line("M306,92 Q318,110 308,126 Q298,138 312,142", OUT, 3)
    return b


def item_guitar():
    wood, sh, neck = "#e8963c", "#b86e20", "#5a3a22"
    b = shape("M112,92 L288,58 L292,70 L116,104Z", neck)
    for k in range(4):
        x = 150 + 32 * k
        b += line(f"M{x},{85 - 6.2 * k * 32 / 32 - (x - 150) * 0.0} L{x + 2},{96 - (x - 150) * 0.19}", "#c8cdd6", 2.5) \
            if False else ""
    for k in range(5):
        x = 150 + 30 * k
        y = 85 - (x - 150) * 0.193
        b += line(f"M{x},{y} L{x + 2},{y + 11}", "#c8cdd6", 2.5)
    b += shape("M282,50 L316,42 L318,62 L290,72Z", neck)
    for (x, y) in ((290, 46), (304, 42), (296, 74), (310, 70)):
        b += circle(x, y, 4, "#f4ecd2", OUT, 2)
    # body: a figure of eight
    body = [(30, 118), (18, 96), (30, 74), (56, 70), (74, 60), (100, 62), (118, 82), (112, 102), (108, 122),
            (92, 140), (58, 142)]
    b += shape(smooth(body), wood)
    b += shape(smooth([(40, 124), (30, 104), (38, 86), (52, 84), (44, 104), (56, 128)]), "#ffc27a", None)
    b += circle(88, 94, 11, "#3a2210")
    b += shape("M56,112 L76,126 L72,132 L52,118Z", neck, OUT, 2.5)
    b += line("M64,121 L290,62", "#f4ecd2", 2)
    return b


def item_cake():
    pink, cream, sponge = "#ff8ab8", "#fff4dc", "#e8a058"
    b = ellipse(262, 132, 56, 11, "#d8dce4")
    b += shape("M216,82 L216,126 Q262,140 308,126 L308,82Z", sponge)
    b += shape("M216,104 Q262,118 308,104 L308,112 Q262,126 216,112Z", cream, OUT, 2.5)
    icing = ("M214,82 Q214,70 262,70 Q310,70 310,82 L310,94 Q304,100 300,94 L296,90 Q290,104 282,92 "
             "Q274,96 268,92 Q262,106 254,94 Q246,98 240,92 Q232,104 226,92 Q220,98 214,94Z")
    b += shape(icing, pink)
    for x, col in ((238, "#4a8cff"), (262, "#ffd23f"), (286, "#3fae4a")):
        b += rect(x - 5, 50, 10, 28, col, OUT, 2.5, 2)
        b += line(f"M{x - 4},{60} L{x + 4},{56}", "#ffffff", 2.5) + line(f"M{x - 4},{70} L{x + 4},{66}", "#ffffff", 2.5)
        b += shape(f"M{x},{26} Q{x + 10},{40} {x + 6},{46} Q{x},{52} {x - 6},{46} Q{x - 10},{40} {x},{26}Z",
                   "#ff9a2a", OUT, 2.5)
        b += shape(f"M{x},{36} Q{x + 4},{42} {x},{46} Q{x - 4},{42} {x},{36}Z", "#ffe34a", None)
    return b


def item_coffee():
    mug, sh = "#2fb5a8", "#1e8a80"
    b = shape("M292,88 Q316,88 314,106 Q312,124 290,122", "none", OUT, 11)
    b += line("M292,88 Q316,88 314,106 Q312,124 290,122", mug, 5)
    b += shape("M240,80 L296,80 L292,130 Q268,140 244,130Z", mug)
    b += ellipse(268, 80, 28, 7, "#5a3218")
    b += shape("M248,92 L252,124 L258,126 L255,92Z", "#7fe6da", None)
    b += shape("M268,118 Q256,108 260,100 Q266,96 268,104 Q270,96 276,100 Q280,108 268,118Z", "#ff6a8a", OUT, 2.5)
    for x in (256, 268, 280):
        b += cord(f"M{x},{68} Q{x - 8},{56} {x},{46} Q{x + 8},{36} {x},{24}", "#ffffff", 3)
    return b


def item_gift():
    box, sh, rib = "#8c5ad6", "#6a3cb0", "#ffd23f"
    b = shape("M36,60 Q20,42 30,36 Q42,34 58,60Z", rib) + shape("M80,60 Q96,42 86,36 Q74,34 58,60Z", rib)
    b += rect(18, 76, 80, 62, box, OUT, SW, 3)
    b += rect(12, 60, 92, 20, box, OUT, SW, 3)
    b += rect(18, 80, 80, 6, sh, None)
    b += rect(50, 60, 16, 78, rib, OUT, SW, 0)
    b += circle(58, 58, 7, rib)
    return b


def item_book():
    cover, sh = "#2f6fd8", "#1f4ea0"
    body = (rect(236, 56, 58, 80, "#fff4dc", OUT, SW, 3) +
            rect(230, 52, 58, 80, cover, OUT, SW, 4) +
            rect(230, 52, 12, 80, sh, OUT, SW, 3) +
            rect(250, 66, 30, 18, "#ffd23f", OUT, 2.5, 2) +
            line("M256,72 L274,72", OUT, 2.5) + line("M256,78 L268,78", OUT, 2.5) +
            shape("M270,132 L270,146 L276,140 L282,146 L282,132Z", "#e8404a", OUT, 2.5) +
            line("M290,62 L290,128", "#c8b896", 2.5))
    return group(body, "rotate(-8 262 94)")


def item_trophy():
    gold, sh, light = "#f7c520", "#d49a0a", "#ffe98a"
    b = cord("M236,46 Q212,46 214,64 Q218,80 240,80", gold, 5)
    b += cord("M296,46 Q320,46 318,64 Q314,80 292,80", gold, 5)
    b += shape("M232,38 L300,38 Q302,84 266,94 Q230,84 232,38Z", gold)
    b += shape("M242,46 Q240,70 254,84 L258,80 Q248,68 250,46Z", light, None)
    b += star(266, 60, 13, 6, "#fff4c0")
    b += shape("M258,92 L274,92 L276,112 L256,112Z", sh)
    b += rect(238, 110, 56, 30, "#6a3c22", OUT, SW, 3)
    b += rect(252, 118, 28, 12, gold, OUT, 2.5, 2)
    return group(b, "translate(-8 0)")


def item_balloon():
    b = line("M282,80 Q270,96 280,108 Q290,120 272,140", OUT, 3)
    b += shape("M282,4 Q314,4 314,40 Q312,70 282,76 Q252,70 250,40 Q250,4 282,4Z", "#e8404a")
    b += shape("M276,76 L288,76 L292,86 L272,86Z", "#c02a34", OUT, 2.5)
    b += shape("M262,22 Q268,12 278,12 Q268,20 266,34Z", "#ff9a9a", None)
    return b


def item_laptop():
    shell, sh = "#c8cdd6", "#9aa0ac"
    b = shape("M96,126 L240,126 L252,140 L84,140Z", sh)
    b += rect(104, 60, 128, 70, shell, OUT, SW, 8)
    b += rect(104, 60, 128, 8, "#dde1e8", OUT, 2.5, 4)
    b += star(148, 96, 13, 6, "#ffd23f")
    b += circle(192, 90, 11, "#ff6a8a")
    b += shape("M184,112 L208,112 L208,122 L184,122Z", "#3fae4a", OUT, 2.5)
    return b


def item_pizza():
    crust, cheese, sauce = "#d9963a", "#ffcf4a", "#e85a2a"
    b = shape("M14,62 Q60,46 110,58 L64,142Z", cheese)
    b += shape("M40,80 Q38,96 44,100 Q50,96 48,82Z", cheese, OUT, 2.5)
    for (x, y, r) in ((40, 72, 8), (80, 70, 9), (60, 96, 8), (66, 120, 6)):
        b += circle(x, y, r, "#d8303c", OUT, 2.5)
        b += circle(x - r * 0.3, y - r * 0.3, r * 0.3, "#f06a6a", None)
    for (x, y) in ((56, 76), (92, 84), (48, 104)):
        b += ellipse(x, y, 5, 3, "#3fae4a", OUT, 2, rot=30)
    b += shape("M8,60 Q60,40 116,54 Q118,66 110,70 Q60,58 14,74 Q4,70 8,60Z", crust)
    b += line("M30,58 Q40,54 50,54", "#f0b868", 2.5) + line("M70,52 Q82,52 92,54", "#f0b868", 2.5)
    return b


def item_icecream():
    cone = "#e0a050"
    b = shape("M240,84 L292,84 L266,144Z", cone)
    b += line("M248,96 L274,128", "#b87a30", 2.5) + line("M258,88 L280,114", "#b87a30", 2.5) + \
        line("M284,96 L260,128", "#b87a30", 2.5) + line("M274,88 L252,112", "#b87a30", 2.5)
    b += circle(266, 72, 25, "#ff8ab8")
    b += shape("M240,76 Q246,90 254,84 Q262,94 270,86 Q280,94 286,84 Q292,88 292,78 L266,70Z", "#ff8ab8", None)
    b += circle(266, 40, 21, "#7fe0b0")
    b += circle(258, 32, 5, "#c4f4dc", None) + circle(250, 74, 5, "#ffc4de", None)
    b += circle(272, 14, 8, "#e8303c")
    b += line("M273,6 Q276,0 284,2", "#3fae4a", 3)
    for (x, y, c) in ((272, 50, "#ffd23f"), (258, 46, "#4a8cff"), (280, 36, "#e8404a")):
        b += rect(x - 3, y - 2, 7, 4, c, None)
    return b


def item_controller():
    body, sh = "#3a3f4a", "#23262e"
    b = shape("M120,72 L216,72 Q240,72 248,100 Q256,132 238,136 Q226,138 212,118 L124,118 Q110,138 98,136 "
              "Q80,132 88,100 Q96,72 120,72Z", body)
    b += shape("M118,80 L150,80 Q140,84 126,88Z", "#5a6070", None)
    b += rect(110, 90, 26, 8, "#d8dce4", OUT, 2, 2) + rect(119, 81, 8, 26, "#d8dce4", OUT, 2, 2)
    b += rect(111, 91, 24, 6, "#d8dce4", None)
    for (x, y, c) in ((214, 84, "#ffd23f"), (226, 94, "#e8404a"), (202, 94, "#4a8cff"), (214, 104, "#3fae4a")):
        b += circle(x, y, 6, c, OUT, 2.5)
    b += circle(150, 110, 9, sh, OUT, 2.5) + circle(186, 110, 9, sh, OUT, 2.5)
    b += rect(158, 86, 8, 5, "#8a90a0", None) + rect(172, 86, 8, 5, "#8a90a0", None)
    return b


def item_bowtie():
    white, sh, red = "#ffffff", "#d8dce4", "#e23b3b"
    b = shape("M104,62 Q167,82 231,62 L214,112 L167,84 L120,112Z", white)
    b += line("M118,72 Q167,90 217,72", sh, 3)
    b += shape("M128,66 L166,82 L128,104 Q118,86 128,66Z", red)
    b += shape("M207,66 L169,82 L207,104 Q217,86 207,66Z", red)
    b += rect(157, 72, 21, 20, "#c02a34", OUT, SW, 5)
    for (x, y) in ((134, 78), (140, 92), (201, 78), (195, 92), (132, 96), (203, 96)):
        b += circle(x, y, 3, white, None)
    return b


# --------------------------------------------------------------------------
# Shoes: 152 x 77 under the head, a pair of canvas sneakers, toes outward.

SOW, SOH = 152, 77


def sneaker(canvas, dark):
    white, grey = "#ffffff", "#d5dbe6"
    b = shape("M8,62 Q2,50 14,45 L36,36 Q40,22 48,18 L66,16 Q76,16 75,30 L74,62Z", canvas)
    b += shape("M45,19 Q43,11 50,10 Q57,10 58,17Z", canvas)
    b += shape("M8,62 Q2,50 14,45 L24,42 Q18,52 22,62Z", white)
    for (x, y) in ((27, 41), (34, 36), (41, 30)):
        b += group(rect(-7, -3, 14, 6, white, OUT, 2, 2.5), f"translate({x} {y}) rotate(-28)")
    b += shape("M52,22 Q48,36 56,48 L54,48 Q46,36 50,22Z", dark, None)
    b += circle(64, 40, 8, white, OUT, 2.5)
    b += circle(64, 40, 3.5, dark, None)
    b += shape("M4,62 L75,62 L75,68 Q75,75 68,75 L12,75 Q3,75 4,66Z", white)
    b += line("M8,68 L72,68", dark, 2.5)
    return b


def shoes(canvas, dark):
    one = sneaker(canvas, dark)
    return one + group(one, f"matrix(-1 0 0 1 {SOW} 0)")


def shoes_red():
    return shoes("#e23b3b", "#a51f2a")


def shoes_blue():
    return shoes("#2f6fd8", "#1d4a9c")


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, fn, w, h in PARTS:
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(w, h, fn()))


HAIRS = [hair_short_black, hair_long_straight, hair_curly_red, hair_afro, hair_default_brown,
         hair_spiky_blond, hair_bald_fringe, hair_ponytail, hair_punk_crest, hair_pigtails, hair_bob,
         hair_quiff, hair_mohawk, hair_side_part, hair_buns, hair_dreadlocks, hair_braids, hair_wavy_chestnut,
         hair_emo, hair_messy, hair_slicked, hair_wavy_long_blond, hair_top_knot, hair_grey_perm,
         hair_long_bangs_pink, hair_curtains, hair_hi_top]

HATS = [hat_top, hat_cowboy, hat_party, hat_crown, hat_helmet, hat_beret, hat_beanie, hat_wizard, hat_cap,
        hat_sombrero, hat_toque, hat_pirate, hat_graduation, hat_bowler, hat_viking, hat_cap_backwards,
        hat_straw, hat_santa, hat_fedora]

PARTS = [(f"Ch{i + 1}", fn, HW, HH) for i, fn in enumerate(HAIRS)]
PARTS += [(f"Ca{i + 1}", fn, AW, AH) for i, fn in enumerate(HATS)]

ITEMS = [item_football, item_camera, item_drum, item_flowers, item_phone, item_guitar, item_cake, item_coffee,
         item_gift, item_book, item_trophy, item_balloon, item_laptop, item_pizza, item_icecream,
         item_controller, item_bowtie]
PARTS += [(f"Di{i + 1}", fn, IW, IH) for i, fn in enumerate(ITEMS)]
PARTS += [("Souliers", shoes_red, SOW, SOH), ("Souliers2", shoes_blue, SOW, SOH)]
# the blank part: a small picture that draws nothing
PARTS += [("Rien", lambda: "", 8, 8)]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "parts"))
