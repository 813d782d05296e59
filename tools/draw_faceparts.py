#!/usr/bin/env python3
"""Writes the face-part pictures as SVG: heads (Face), eyes (Oe), eyebrows (So),
mouths (Bo), beards (Ba) and glasses (Lu).

Run from anywhere:  python3 tools/draw_faceparts.py [family ...]
The SVGs land in assets/parts/ and are the sources the build renders; this
script is only the way they were drawn, so edit it and run it again rather
than editing the SVGs by hand.

Every canvas is the size of its layer's box at reset, and every part is laid
out for the default head (a disc of diameter 191) at the place that box gives
it. The renderer keeps a pixel only when it is mostly opaque, so everything
here is flat colour, outlined, and at least 2 px thick; no gradients, no
opacity, no hairlines.
"""

import math
import os
import sys

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "parts")

INK = "#1a1a1a"   # outline colour shared by every family
SW = 3            # default outline width
WHITE = "#ffffff"


# --------------------------------------------------------------------------
# Tiny SVG vocabulary
# --------------------------------------------------------------------------

def f(v):
    """A number as short SVG text."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def style(fill, stroke, sw, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def circle(cx, cy, r, fill, stroke=INK, sw=SW):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {style(fill, stroke, sw)}/>'


def turn(rot, cx, cy):
    """A rotation about (cx, cy), spelled out as translate-rotate-translate
    because not every SVG reader knows the three-argument rotate()."""
    return f"translate({f(cx)} {f(cy)}) rotate({f(rot)}) translate({f(-cx)} {f(-cy)})"


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, rot=0):
    t = f' transform="{turn(rot, cx, cy)}"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(fill, stroke, sw)}{t}/>'


def rect(x, y, w, h, fill, stroke=INK, sw=SW, r=0, rot=0, rc=None):
    t = ""
    if rot:
        cx, cy = rc if rc else (x + w / 2, y + h / 2)
        t = f' transform="{turn(rot, cx, cy)}"'
    rr = f' rx="{f(r)}" ry="{f(r)}"' if r else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{rr} {style(fill, stroke, sw)}{t}/>'


def path(d, fill="none", stroke=INK, sw=SW, evenodd=False):
    extra = 'fill-rule="evenodd"' if evenodd else ""
    return f'<path d="{d}" {style(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=SW):
    return path(f"M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}", "none", stroke, sw)


def poly(points, fill, stroke=INK, sw=SW, closed=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, sw)


def group(items, transform=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>" + "".join(items) + "</g>"


def mirrored(items, axis):
    """The items and their mirror image across the vertical line x = axis."""
    return list(items) + [group(items, f"translate({f(2 * axis)} 0) scale(-1 1)")]


def star_points(cx, cy, outer, inner, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    """A heart of half-width s whose middle is (cx, cy), tip pointing down."""
    def p(x, y):
        return f"{f(cx + x * s)} {f(cy + y * s)}"
    return (f"M{p(0, 0.85)} C{p(-0.3, 0.6)} {p(-1, 0.2)} {p(-1, -0.28)} "
            f"C{p(-1, -0.78)} {p(-0.42, -0.98)} {p(0, -0.5)} "
            f"C{p(0.42, -0.98)} {p(1, -0.78)} {p(1, -0.28)} "
            f"C{p(1, 0.2)} {p(0.3, 0.6)} {p(0, 0.85)} Z")


def arc_pts(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an ellipse from angle a0 to a1 (degrees, y down)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def pts_d(points, closed=False):
    return "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + (" Z" if closed else "")


def svg(w, h, items):
    body = "\n  ".join(items)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n  {body}\n</svg>\n')


def shade(hex_colour, k):
    """The colour scaled towards black (k < 1) or towards white (k > 1)."""
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    if k <= 1:
        c = [round(v * k) for v in c]
    else:
        t = k - 1
        c = [round(v + (255 - v) * t) for v in c]
    return "#" + "".join(f"{max(0, min(255, v)):02x}" for v in c)


PARTS = {}


def part(name, w, h):
    def register(fn):
        PARTS[name] = (w, h, fn)
        return fn
    return register


# --------------------------------------------------------------------------
# Heads: 191 x 191 discs, each with a rim of a darker shade of its own hue,
# a crescent of shade on the lower right and a small shine on the upper left.
# --------------------------------------------------------------------------

HEAD_C = 95.5       # centre of the head disc in its own canvas
HEAD_R = 94.5       # outer radius, rim included

HEAD_COLOURS = [
    # fill,     shade,     rim
    ("#fcebcc", "#f0d4a8", "#b58a52"),  # pale cream
    ("#fff27a", "#f5dc4a", "#b89a18"),  # light yellow
    ("#ffc928", "#f5ae10", "#b67800"),  # golden yellow (the default head)
    ("#ff9630", "#ef7a18", "#b24f06"),  # orange
    ("#d99c44", "#c48630", "#7f5416"),  # ochre
    ("#ef4236", "#d42c22", "#8e160e"),  # red
    ("#8b5631", "#764526", "#40230e"),  # dark brown
    ("#68cf58", "#50b842", "#23801a"),  # green
    ("#68c2f2", "#4eaae0", "#1f6ea8"),  # sky blue
]


def crescent(c, r, off):
    """Lower-right part of the disc (c, c, r) left uncovered by the same disc
    moved up-left by off on both axes, as a closed outline."""
    cs = (c - off, c - off)
    d = math.hypot(off, off)
    half = math.degrees(math.acos(d / 2 / r))
    base = 45.0  # direction from the moved centre towards the real one
    # On the real disc the crescent spans base +- (180 - half) ... measured
    # around its centre; the intersections sit at base +- (180 - half).
    pts = arc_pts(c, c, r, r, base - (180 - half), base + (180 - half), 48)
    # back along the moved disc between the same two points
    pts += arc_pts(cs[0], cs[1], r, r, base + half, base - half, 48)
    return pts_d(pts, closed=True)


def head(i):
    fill, dark, rim = HEAD_COLOURS[i]
    c, r_in = HEAD_C, HEAD_R - 4
    shine = shade(fill, 1.55)
    return [
        circle(c, c, HEAD_R, rim, None),
        circle(c, c, r_in, fill, None),
        path(crescent(c, r_in, 13), dark, None),
        ellipse(52, 46, 17, 9, shine, None, rot=-40),
        circle(34, 69, 4.5, shine, None),
    ]


for _i in range(9):
    part(f"Face{_i + 1}", 191, 191)(lambda i=_i: head(i))



# --------------------------------------------------------------------------
# Eyes: 166 x 36, a pair around the head's middle (x = 83); the head box sits
# at (-12, -74) here. Each design is a function of one eye: its centre x and
# its side (-1 for the eye on the viewer's left, +1 for the other), so that
# slants mirror while highlights stay on the same side for both eyes.
# --------------------------------------------------------------------------

EYE_L, EYE_R, EYE_Y = 48, 118, 18


def clamp_pts(points, top=None, bottom=None):
    """The outline cut by the lines y = top(x) and y = bottom(x)."""
    out = []
    for x, y in points:
        if top:
            y = max(y, top(x))
        if bottom:
            y = min(y, bottom(x))
        out.append((x, y))
    return out


def oval_pts(cx, cy, rx, ry, steps=48):
    return arc_pts(cx, cy, rx, ry, 0, 360, steps)[:-1]


def pair(one):
    return one(EYE_L, -1) + one(EYE_R, 1)


def sparkle(x, y, r=3):
    return circle(x, y, r, WHITE, None)


def eye_round(cx, side):
    return [circle(cx, EYE_Y, 14.5, WHITE),
            circle(cx, EYE_Y + 1, 6.5, INK, None),
            sparkle(cx - 2.5, EYE_Y - 2, 2.4)]


def eye_dot(cx, side):
    return [ellipse(cx, EYE_Y, 6.5, 9, INK, None), sparkle(cx - 2, EYE_Y - 4, 2)]


def eye_bean(cx, side):
    return [ellipse(cx, EYE_Y, 8, 15.5, INK, None),
            ellipse(cx - 2.5, EYE_Y - 6, 3.2, 4.5, WHITE, None),
            circle(cx + 2.5, EYE_Y + 7, 1.8, WHITE, None)]


def eye_bored(cx, side):
    lid = lambda x: EYE_Y - 1 + 0.08 * (x - cx) * side
    white = clamp_pts(oval_pts(cx, EYE_Y + 2, 15, 13), top=lid)
    pupil = clamp_pts(oval_pts(cx + 1, EYE_Y + 5, 6.5, 6.5, 32), top=lid)
    return [path(pts_d(white, True), WHITE, None),
            path(pts_d(pupil, True), INK, None),
            path(pts_d(white, True), "none", INK, 3),
            line(cx - 16, lid(cx - 16), cx + 16, lid(cx + 16), INK, 4.5)]


def eye_angry(cx, side):
    inward = -side
    lid = lambda x: EYE_Y - 6 + 0.55 * (x - cx) * inward
    white = clamp_pts(oval_pts(cx, EYE_Y + 1, 15, 15), top=lid)
    pupil = clamp_pts(oval_pts(cx + 2 * inward, EYE_Y + 5, 6.5, 6.5, 32), top=lid)
    return [path(pts_d(white, True), WHITE, None),
            path(pts_d(pupil, True), "#c0201a", None),
            circle(cx + 2 * inward, EYE_Y + 6, 3, INK, None),
            path(pts_d(white, True), "none", INK, 3),
            line(cx - 16, lid(cx - 16), cx + 16, lid(cx + 16), INK, 4.5)]


def eye_happy(cx, side):
    return [path(pts_d(arc_pts(cx, EYE_Y + 8, 12.5, 12, 195, 345)), "none", INK, 5)]


def eye_cross(cx, side):
    return [line(cx - 10, EYE_Y - 10, cx + 10, EYE_Y + 10, INK, 5),
            line(cx - 10, EYE_Y + 10, cx + 10, EYE_Y - 10, INK, 5)]


def eye_star(cx, side):
    return [poly(star_points(cx, EYE_Y + 1, 17, 7.5), "#45c0ff", INK, 2.5),
            circle(cx - 3.5, EYE_Y - 1.5, 2.4, WHITE, None)]


def eye_friendly(cx, side):
    return [ellipse(cx, EYE_Y, 13.5, 16, WHITE),
            ellipse(cx - side * 1.5, EYE_Y + 3, 8.5, 10, "#2f7fd6", None),
            circle(cx - side * 1.5, EYE_Y + 3.5, 4.8, INK, None),
            ellipse(cx - side * 1.5 - 3.2, EYE_Y - 1.5, 3, 3.4, WHITE, None),
            circle(cx - side * 1.5 + 3.5, EYE_Y + 7.5, 1.6, WHITE, None)]


def eye_heart(cx, side):
    return [path(heart_d(cx, EYE_Y + 1, 17), "#ff3b5c", INK, 2.5),
            ellipse(cx - 8, EYE_Y - 5, 3.5, 2.5, "#ffc2cd", None, rot=-35)]


def eye_sleepy(cx, side):
    arc = arc_pts(cx, EYE_Y - 4, 13, 11, 20, 160)
    lashes = []
    for a in (55, 90, 125):
        r = math.radians(a)
        x, y = cx + 13 * math.cos(r), EYE_Y - 4 + 11 * math.sin(r)
        lashes.append(line(x, y, x + 4 * math.cos(r), y + 5 * math.sin(r), INK, 3))
    return [path(pts_d(arc), "none", INK, 4.5)] + lashes


def eye_wink(cx, side):
    if side < 0:
        return eye_friendly(cx, side)
    return [path(pts_d(arc_pts(cx, EYE_Y + 9, 12.5, 11, 200, 340)), "none", INK, 5),
            line(cx + 11, EYE_Y + 3, cx + 16, EYE_Y - 1, INK, 3.5)]


def eye_anime(cx, side):
    lash = arc_pts(cx, EYE_Y + 1.5, 15.5, 15.5, 185, 355, 20)
    return [ellipse(cx, EYE_Y + 1.5, 15, 15, WHITE),
            ellipse(cx - side, EYE_Y + 4.5, 10.5, 12, "#8a3fd1", None),
            ellipse(cx - side, EYE_Y + 8, 7, 8.5, "#4a1684", None),
            ellipse(cx - side - 4, EYE_Y, 4, 4.6, WHITE, None),
            circle(cx - side + 4, EYE_Y + 11, 2.2, WHITE, None),
            path(pts_d(lash), "none", INK, 5),
            line(cx + side * 14, EYE_Y - 6, cx + side * 18, EYE_Y - 10, INK, 3.5)]


def eye_tearful(cx, side):
    out = -side
    return [ellipse(cx, EYE_Y - 3, 13.5, 12.5, WHITE),
            circle(cx, EYE_Y - 4, 8, INK, None),
            circle(cx - 3, EYE_Y - 7, 3.2, WHITE, None),
            circle(cx + 3, EYE_Y - 1, 1.8, WHITE, None),
            path(f"M{f(cx - out * 13)} {f(EYE_Y + 4)} C{f(cx - out * 18)} {f(EYE_Y + 11)} "
                 f"{f(cx - out * 19)} {f(EYE_Y + 15.5)} {f(cx - out * 14)} {f(EYE_Y + 15.5)} "
                 f"C{f(cx - out * 9)} {f(EYE_Y + 15.5)} {f(cx - out * 10)} {f(EYE_Y + 11)} "
                 f"{f(cx - out * 13)} {f(EYE_Y + 4)} Z", "#5ec8ff", INK, 2.2)]


def eye_surprised(cx, side):
    return [circle(cx, EYE_Y, 16, WHITE), circle(cx, EYE_Y, 3.6, INK, None)]


def eye_dizzy(cx, side):
    pts = []
    turns = 2.4
    for i in range(80):
        t = i / 79
        a = side * t * turns * 2 * math.pi
        r = 1 + 11.5 * t
        pts.append((cx + r * math.cos(a), EYE_Y + r * math.sin(a)))
    return [circle(cx, EYE_Y, 15.5, WHITE), path(pts_d(pts), "none", INK, 2.6)]


def eye_side(cx, side):
    lid = lambda x: EYE_Y - 5
    white = clamp_pts(oval_pts(cx, EYE_Y + 1, 16, 14), top=lid)
    pupil = clamp_pts(oval_pts(cx + 8, EYE_Y + 2, 6.5, 6.5, 32), top=lid)
    return [path(pts_d(white, True), WHITE, None),
            path(pts_d(pupil, True), INK, None),
            path(pts_d(white, True), "none", INK, 3),
            line(cx - 17, EYE_Y - 5, cx + 17, EYE_Y - 5, INK, 4.5)]


def eye_googly(cx, side):
    inward = -side
    return [circle(cx, EYE_Y, 16, WHITE),
            circle(cx + 7.5 * inward, EYE_Y + 2, 6.5, INK, None),
            sparkle(cx + 7.5 * inward - 2, EYE_Y, 1.8)]


def eye_cat(cx, side):
    rot = 12 * side
    d = (f"M{f(cx - 17)} {f(EYE_Y)} Q{f(cx)} {f(EYE_Y - 24)} {f(cx + 17)} {f(EYE_Y)} "
         f"Q{f(cx)} {f(EYE_Y + 24)} {f(cx - 17)} {f(EYE_Y)} Z")
    return [group([path(d, "#b8e03a", INK, 3),
                   ellipse(cx, EYE_Y, 2.8, 10, INK, None),
                   circle(cx - 6, EYE_Y - 4, 2, WHITE, None)],
                  turn(rot, cx, EYE_Y))]


def eye_squeeze(cx, side):
    inward = -side
    tip = cx + 9 * inward
    back = cx - 9 * inward
    return [poly([(back, EYE_Y - 10), (tip, EYE_Y + 1), (back, EYE_Y + 12)], "none", INK, 5,
                 closed=False)]


EYES = [eye_round, eye_dot, eye_bean, eye_bored, eye_angry, eye_happy, eye_cross,
        eye_star, eye_friendly, eye_heart, eye_sleepy, eye_wink, eye_anime,
        eye_tearful, eye_surprised, eye_dizzy, eye_side, eye_googly, eye_cat,
        eye_squeeze]

for _i, _fn in enumerate(EYES):
    part(f"Oe{_i + 1}", 166, 36)(lambda fn=_fn: pair(fn))



# --------------------------------------------------------------------------
# Eyebrows: 166 x 34; the head box sits at (-14, -54), so the head's middle
# is x = 81.5 and the eyes are centred near x = 46 and x = 116, their tops
# near y = 21. A brow is drawn for the viewer's left and mirrored.
# --------------------------------------------------------------------------

BROW_AXIS = 81.5
BROWN = "#5e3518"


def qbez(p0, p1, p2, t):
    u = 1 - t
    return (u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
            u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1])


def stroke_shape(centre, widths):
    """A closed outline around a centre line, widths[i] thick at centre[i]."""
    left, right = [], []
    n = len(centre)
    for i, (x, y) in enumerate(centre):
        a, b = centre[max(0, i - 1)], centre[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return pts_d(left + right[::-1], closed=True)


def brow_shape(p0, p1, p2, w_out, w_in, bulge=0.0, steps=24):
    """A brow from its outer end p0 to its inner end p2, bent towards p1."""
    centre = [qbez(p0, p1, p2, i / steps) for i in range(steps + 1)]
    widths = [w_out + (w_in - w_out) * i / steps + bulge * math.sin(math.pi * i / steps)
              for i in range(steps + 1)]
    return stroke_shape(centre, widths)


def brow_pair(p0, p1, p2, w_out, w_in, fill, bulge=0.0, sw=2.5):
    return mirrored([path(brow_shape(p0, p1, p2, w_out, w_in, bulge), fill, INK, sw)], BROW_AXIS)


def fluffy(centre, radii, fill, sw=2.5):
    """A bushy outline: overlapping tufts sharing one outside edge."""
    under = [circle(x, y, r, INK, INK, sw * 2) for (x, y), r in zip(centre, radii)]
    over = [circle(x, y, r, fill, None) for (x, y), r in zip(centre, radii)]
    return under + over


def brow_default():
    return brow_pair((28, 15), (42, 3), (64, 10), 5, 8.5, BROWN, 1.5)


def brow_thin():
    return brow_pair((27, 13), (45, 1), (64, 10), 3, 3.5, INK, 0, 0)


def brow_bar():
    return mirrored([rect(29, 8, 35, 8.5, INK, None, 0, 4)], BROW_AXIS)


def brow_angry():
    return brow_pair((26, 6), (45, 8), (67, 22), 6, 9, "#2a1a10", 1)


def brow_worried():
    return brow_pair((27, 18), (44, 14), (64, 4), 5, 7, BROWN, 1)


def brow_unibrow():
    steps = 40
    centre = []
    for i in range(steps + 1):
        t = i / steps
        x = 24 + (139 - 24) * t
        y = 11 - 5 * math.sin(math.pi * t * 2) ** 2 + 4 * math.exp(-((t - 0.5) / 0.08) ** 2)
        centre.append((x, y))
    widths = [5 + 5 * math.sin(math.pi * i / steps) ** 0.5 for i in range(steps + 1)]
    return [path(stroke_shape(centre, widths), "#3b2412", INK, 2.5)]


def brow_bushy():
    pts = [qbez((28, 15), (44, 3), (64, 12), i / 6) for i in range(7)]
    radii = [4.5, 5.5, 6.5, 6.5, 6.5, 6, 5.5]
    return mirrored(fluffy(pts, radii, "#4a2c14"), BROW_AXIS)


def brow_raised():
    return brow_pair((29, 14), (45, -7), (62, 10), 3.5, 5, BROWN, 0.5)


def brow_skeptic():
    left = path(brow_shape((26, 12), (44, 0), (64, 7), 3.5, 6.5, 1), BROWN, INK, 2.5)
    right = path(brow_shape((137, 17), (118, 15), (99, 16), 4, 7, 0.5), BROWN, INK, 2.5)
    return [left, right]


def brow_blonde():
    return brow_pair((27, 14), (44, 1), (64, 10), 5.5, 8.5, "#f4c63c", 1.5)


def brow_ginger():
    return brow_pair((27, 15), (46, 4), (64, 11), 4.5, 7.5, "#d3561c", 1.5)


def brow_old():
    pts = [qbez((30, 14), (44, 4), (64, 12), i / 6) for i in range(7)]
    radii = [5, 6, 6.5, 6.5, 6.5, 6, 5]
    tufts = [path(brow_shape((30, 12), (24, 8), (19, 2), 7, 3), "#eeeeee", INK, 2.5)]
    return mirrored(tufts + fluffy(pts, radii, "#eeeeee"), BROW_AXIS)


def brow_dots():
    return mirrored([ellipse(52, 9, 7.5, 5, "#2a1a10", None, rot=-12)], BROW_AXIS)


def brow_wavy():
    centre = [(27 + 37 * i / 30, 11 - 3.5 * math.sin(i / 30 * 3 * math.pi)) for i in range(31)]
    return mirrored([path(stroke_shape(centre, [5] * 31), "#2a1a10", INK, 1.5)], BROW_AXIS)


def brow_elegant():
    return brow_pair((24, 16), (40, -2), (65, 10), 2.5, 6.5, INK, 0.5, 0)


def brow_villain():
    centre = [(25, 19), (36, 12), (47, 3), (56, 9), (66, 15)]
    return mirrored([poly(centre, "none", INK, 5.5, closed=False)], BROW_AXIS)


def brow_slit():
    a = path(brow_shape((28, 14), (34, 8), (40, 6), 6, 7), INK, None)
    b = path(brow_shape((45, 5), (54, 4), (65, 10), 7, 8), INK, None)
    return [a, b, group([path(brow_shape((28, 14), (42, 2), (65, 10), 6, 8), INK, None)],
                        f"translate({f(2 * BROW_AXIS)} 0) scale(-1 1)")]


def brow_sad():
    return brow_pair((26, 21), (42, 4), (64, 7), 4, 7, BROWN, 1)


def brow_punk():
    out = brow_pair((27, 13), (44, 5), (65, 12), 7, 8.5, "#2f6bff", 1)
    out.append(circle(27, 8, 4, "none", "#b8c2cc", 2.5))
    return out


def brow_blocks():
    return mirrored([rect(38, 6, 24, 9, "#333333", INK, 2)], BROW_AXIS)


BROWS = [brow_default, brow_thin, brow_bar, brow_angry, brow_worried, brow_unibrow,
         brow_bushy, brow_raised, brow_skeptic, brow_blonde, brow_ginger, brow_old,
         brow_dots, brow_wavy, brow_elegant, brow_villain, brow_slit, brow_sad,
         brow_punk, brow_blocks]

# Drawn 2 px lower than designed so that raised brows keep their top outline.
for _i, _fn in enumerate(BROWS):
    part(f"So{_i + 1}", 166, 34)(lambda fn=_fn: [group(fn(), "translate(0 2)")])



# --------------------------------------------------------------------------
# Mouths: 81 x 45. The head box sits at (-53, -134) here, so the head's
# middle is x = 42.5; mouths are centred on it. An open mouth is described by
# its top and bottom edges as functions of x, which lets teeth and tongues be
# cut to the opening without clipping paths.
# --------------------------------------------------------------------------

MX = 42.5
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

for _i, _fn in enumerate(MOUTHS):
    part(f"Bo{_i + 1}", 81, 45)(_fn)



# --------------------------------------------------------------------------
# Beards: 201 x 148; the head box sits at (5, -61), so the head's centre is
# (100.5, 34.5) and its chin is at y = 129. The mouth layer lies underneath
# (its box here is x 58..139, y 73..118), so every beard leaves an opening
# round the mouth; mustaches sit just above it, y 62..80.
# A beard is a band round the head's centre: for each direction it covers
# the radii between an inner edge (face or mouth opening) and an outer edge.
# --------------------------------------------------------------------------

BX, BY, BR = 100.5, 34.5, 94.5


def ray_to_ellipse(a, mx, my, ex, ey):
    """How far the ray from the head's centre at angle a (degrees) runs
    before leaving the ellipse (mx, my, ex, ey); 0 if it misses it."""
    dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
    ox, oy = (BX - mx) / ex, (BY - my) / ey
    vx, vy = dx / ex, dy / ey
    qa = vx * vx + vy * vy
    qb = 2 * (ox * vx + oy * vy)
    qc = ox * ox + oy * oy - 1
    disc = qb * qb - 4 * qa * qc
    if disc < 0:
        return 0.0
    return max(0.0, (-qb + math.sqrt(disc)) / (2 * qa))


def polar(a, r):
    return (BX + r * math.cos(math.radians(a)), BY + r * math.sin(math.radians(a)))


def band(a0, a1, r_out, r_in, steps=140):
    """Closed outline of the band between r_in(a) and r_out(a), a0 > a1
    running from the viewer's left, round under the chin, to the right."""
    angles = [a0 + (a1 - a0) * i / steps for i in range(steps + 1)]
    outer = [polar(a, r_out(a)) for a in angles]
    inner = [polar(a, r_in(a)) for a in reversed(angles)]
    return pts_d(outer + inner, closed=True)


def down(a):
    """How much a direction points down: 1 straight down, 0 sideways or up."""
    return max(0.0, math.sin(math.radians(a)))


def scallop(a, n=22, depth=2.5):
    return depth * abs(math.sin(math.radians(a) * n / 2))


def mouth_gap(mx=BX, my=98, ex=38, ey=22):
    return lambda a: ray_to_ellipse(a, mx, my, ex, ey)


def strands(a_list, r_from, r_to, colour, sw=2.5):
    out = []
    for a in a_list:
        (x0, y0), (x1, y1) = polar(a, r_from(a)), polar(a, r_to(a))
        out.append(line(x0, y0, x1, y1, colour, sw))
    return out


def mustache(y, hw, thick, fill, droop=4.0, curl=0.0, sw=2.5):
    """A two-lobed mustache under the middle of the nose, y being the top of
    its middle; tips droop by droop and turn up by curl."""
    tx, ty = hw, y + droop - curl

    def p(x, yy):
        return f"{f(BX + x)} {f(yy)}"

    d = (f"M{p(0, y + 1)} "
         f"C{p(-hw * 0.25, y - thick * 0.45)} {p(-hw * 0.7, y - thick * 0.35)} {p(-tx, ty)} "
         f"C{p(-hw * 0.75, y + thick * 1.1)} {p(-hw * 0.25, y + thick * 1.15)} {p(0, y + thick * 0.7)} "
         f"C{p(hw * 0.25, y + thick * 1.15)} {p(hw * 0.75, y + thick * 1.1)} {p(tx, ty)} "
         f"C{p(hw * 0.7, y - thick * 0.35)} {p(hw * 0.25, y - thick * 0.45)} {p(0, y + 1)} Z")
    return [path(d, fill, INK, sw)]


def beard_full():
    fill = "#5a3416"
    gap = mouth_gap()
    r_face = lambda a: BR - 16 - 34 * down(a) ** 1.5
    r_in = lambda a: max(r_face(a), gap(a))
    r_out = lambda a: BR + 1.5 + 11 * down(a) ** 3 + scallop(a)
    items = [path(band(196, -16, r_out, r_in), fill, INK, 3)]
    items += strands([60, 75, 105, 120], lambda a: r_in(a) + 5, lambda a: r_out(a) - 6,
                     shade(fill, 0.7))
    items += mustache(66, 32, 12, fill, droop=7)
    return items


def beard_neat():
    fill = "#8a4b1f"
    gap = mouth_gap(ey=21, ex=36)
    r_face = lambda a: BR - 9 - 40 * down(a) ** 2
    r_in = lambda a: max(r_face(a), gap(a))
    r_out = lambda a: BR + 1 + 9 * down(a) ** 3
    items = [path(band(192, -12, r_out, r_in), fill, INK, 3)]
    items += strands([70, 90, 110], lambda a: r_in(a) + 4, lambda a: r_out(a) - 5, shade(fill, 0.72))
    items += mustache(67, 25, 10, fill, droop=5)
    return items


def beard_goatee():
    fill = "#3b2414"
    d = (f"M{f(BX - 15)} {f(119)} Q{f(BX)} {f(115)} {f(BX + 15)} {f(119)} "
         f"Q{f(BX + 14)} {f(133)} {f(BX)} {f(144)} Q{f(BX - 14)} {f(133)} {f(BX - 15)} {f(119)} Z")
    return [path(d, fill, INK, 3), line(BX, 124, BX, 136, shade(fill, 1.5), 2.5)]


def beard_handlebar():
    return mustache(67, 40, 11, "#1f1a17", droop=3, curl=16)


def beard_strap():
    fill = "#2a2a2a"
    r_out = lambda a: BR + 1
    r_in = lambda a: BR - 6 - 2 * down(a)
    return [path(band(194, -14, r_out, r_in), fill, INK, 2)]


def beard_wizard():
    fill = "#f2f2f2"
    gap = mouth_gap(ey=21)
    r_face = lambda a: BR - 14 - 30 * down(a) ** 1.5
    r_in = lambda a: max(r_face(a), gap(a))

    def r_out(a):
        # widens at the cheeks, then runs to a point straight under the chin
        s = down(a)
        cos_a = abs(math.cos(math.radians(a)))
        point = 10 * max(0.0, 1 - cos_a / 0.4) ** 1.5
        return BR + 1 + 4 * s ** 2 + point + scallop(a, 26, 2) * (1 - s ** 8)

    items = [path(band(194, -14, r_out, r_in), fill, INK, 3)]
    items += strands([70, 80, 90, 100, 110], lambda a: r_in(a) + 6, lambda a: r_out(a) - 8, "#b8c4cc")
    items += mustache(66, 34, 12, fill, droop=14)
    return items


def beard_stubble():
    gap = mouth_gap(ey=22, ex=39)
    r_face = lambda a: BR - 24 - 30 * down(a) ** 1.5
    items = []
    for row in range(4):
        r = BR - 3.5 - row * 6.5
        n = int(2 * math.pi * r / 9)
        for k in range(n):
            a = 360 * (k + 0.5 * (row % 2)) / n
            if not (-12 <= a <= 192 or a >= 348):
                continue
            if a >= 348:
                a -= 360
            if r < max(r_face(a), gap(a) + 3):
                continue
            x, y = polar(a, r)
            items.append(circle(x, y, 1.8, "#4a3c34", None))
    return items


def beard_chops():
    fill = "#a0521d"
    r_out = lambda a: BR + 2 + scallop(a, 30, 2)

    def r_in(a):
        s = down(a)
        return BR - 12 - 26 * s ** 1.2

    left = path(band(194, 128, r_out, r_in, 60), fill, INK, 3)
    right = path(band(52, -14, r_out, r_in, 60), fill, INK, 3)
    return [left, right] + mustache(67, 27, 10, fill, droop=5)


def beard_viking():
    fill = "#d9661f"
    dark = shade(fill, 0.7)
    gap = mouth_gap()
    r_face = lambda a: BR - 15 - 32 * down(a) ** 1.5
    r_in = lambda a: max(r_face(a), gap(a))
    r_out = lambda a: BR + 2 + 6 * down(a) ** 3 + scallop(a)
    items = [path(band(196, -16, r_out, r_in), fill, INK, 3)]
    items += strands([65, 80, 100, 115], lambda a: r_in(a) + 5, lambda a: r_out(a) - 5, dark)
    for s in (-1, 1):
        x = BX + s * 17
        for y in (122, 129, 136):
            items.append(ellipse(x, y, 6, 5, fill, INK, 2.5))
        items.append(rect(x - 6.5, 140, 13, 5, "#d8d8e0", INK, 2, 1))
    items += mustache(66, 32, 12, fill, droop=9)
    return items


BEARDS = [beard_full, beard_neat, beard_goatee, beard_handlebar, beard_strap, beard_wizard,
          beard_stubble, beard_chops, beard_viking]

for _i, _fn in enumerate(BEARDS):
    part(f"Ba{_i + 1}", 201, 148)(_fn)



# --------------------------------------------------------------------------
# Glasses: 203 x 81; the head box sits at (6, -46), so the head's middle is
# x = 101.5 and the eyes are centred near (66, 46) and (137, 46). Temples run
# out to the head's edge (x 8 and 195 at y 40). Frames are a colour stroke
# over a wider dark stroke, so they keep a dark outline on any head.
# --------------------------------------------------------------------------

GX, GY = 101.5, 46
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
    d = f"M{f(x_left)} {f(y)} L10 {f(y - 3)} M{f(x_right)} {f(y)} L{f(203 - 10)} {f(y - 3)}"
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
        items.append(line(203 - x, GY - 12, 203 - x, GY + 2, "#ffd21f", 2.5))
    items += [path(frame, "#3a3f47", INK, 3),
              path(lens, "#ff8a1a", INK, 2),
              path(f"M{f(lx0 + 10)} {f(ly1 - 4)} L{f(lx0 + 40)} {f(ly0 + 2)} L{f(lx0 + 54)} {f(ly0 + 2)} "
                   f"L{f(lx0 + 24)} {f(ly1 - 4)} Z", "#ffc870", None),
              path(f"M{f(lx0 + 62)} {f(ly0 + 2)} L{f(lx0 + 68)} {f(ly0 + 2)} L{f(lx0 + 44)} {f(ly1 - 8)} "
                   f"L{f(lx0 + 38)} {f(ly1 - 8)} Z", "#ffc870", None)]
    return items


GLASSES = [glasses_round, glasses_square, glasses_aviator, glasses_star, glasses_browline,
           glasses_monocle, glasses_3d, glasses_ski]

for _i, _fn in enumerate(GLASSES):
    part(f"Lu{_i + 1}", 203, 81)(_fn)


def main(argv):
    os.makedirs(OUT_DIR, exist_ok=True)
    wanted = argv[1:]
    n = 0
    for name, (w, h, fn) in PARTS.items():
        if wanted and not any(name.startswith(p) and name[len(p):].isdigit() for p in wanted):
            continue
        with open(os.path.join(OUT_DIR, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg(w, h, fn()))
        n += 1
    print(f"{n} pictures written to {os.path.normpath(OUT_DIR)}")


if __name__ == "__main__":
    main(sys.argv)
