# SPDX-License-Identifier: GPL-3.0-or-later
"""Eyebrows (So1..So25) on the So layer's canvas.

The eyes below are centred near x = 46 and x = 116 here, their tops near
y = 21. A brow is drawn for the viewer's left and mirrored across the head's
middle; every pair is drawn 2 px lower than designed so that raised brows
keep their top outline.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import INK, circle, cord, ellipse, f, group, line, mirrored, path, poly, pts_d, rect

BROW_AXIS = geometry.head_in("So").cx   # the head's middle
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


# Brows added after the first twenty: a curl at the outer end, a brow cut by
# a scar, tadpole brows, brushed-up spiky brows and long drooping brows.

def brow_piece(p0, p1, p2, w_out, w_in, t0, t1, bulge=0.0, steps=24):
    """The stretch t0..t1 of the brow brow_shape() draws with the same
    arguments, its widths as they are there, so that the pieces of a brow
    cut in two line up."""
    ts = [t0 + (t1 - t0) * i / steps for i in range(steps + 1)]
    centre = [qbez(p0, p1, p2, t) for t in ts]
    widths = [w_out + (w_in - w_out) * t + bulge * math.sin(math.pi * t) for t in ts]
    return stroke_shape(centre, widths)


def through(pts, t):
    """The point at t (0..1) along a smooth curve through the points, each
    piece between two of them taking an equal share of t."""
    n = len(pts) - 1
    i = min(int(t * n), n - 1)
    u = t * n - i
    p0, p1, p2, p3 = (pts[max(i - 1, 0)], pts[i], pts[i + 1], pts[min(i + 2, n)])
    return tuple(0.5 * (2 * b + (c - a) * u + (2 * a - 5 * b + 4 * c - d) * u * u
                        + (3 * b - a - 3 * c + d) * u ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def brow_curl():
    """A brow ending at its outer end in a curl that rolls up and round."""
    p0, p1, p2 = (64, 12), (46, 2), (30, 15)
    steps = 20
    centre = [qbez(p0, p1, p2, i / steps) for i in range(steps + 1)]
    widths = [8 - 2.5 * i / steps for i in range(steps + 1)]
    # the curl starts along the brow's last direction and turns over the top
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    d = math.hypot(dx, dy)
    r0 = 6.5
    c = (p2[0] - dy / d * r0, p2[1] + dx / d * r0)
    a0 = math.atan2(p2[1] - c[1], p2[0] - c[0])
    turns = 16
    for i in range(1, turns + 1):
        k = i / turns
        r = r0 - 2.5 * k
        a = a0 + math.radians(260) * k
        centre.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
        widths.append(5.5 - 2.5 * k)
    return mirrored([path(stroke_shape(centre, widths), "#4a2c14", INK, 2.5)], BROW_AXIS)


SCAR = "#f0939c"


def brow_scar():
    """Dark brows, the one on the viewer's left cut in two by a stitched
    scar."""
    shape = ((28, 15), (43, 2), (64, 10), 6, 9)
    fill = "#3b2412"
    right = group([path(brow_shape(*shape, 1.5), fill, INK, 2.5)],
                  f"translate({f(2 * BROW_AXIS)} 0) scale(-1 1)")
    left = [path(brow_piece(*shape, 0, 0.36, 1.5), fill, INK, 2.5),
            path(brow_piece(*shape, 0.56, 1, 1.5), fill, INK, 2.5)]
    top, bottom = (47, -1), (38, 18)
    scar = cord(f"M{f(top[0])} {f(top[1])} L{f(bottom[0])} {f(bottom[1])}", SCAR, 3)
    stitches = []
    for k in (0.25, 0.5, 0.75):
        x, y = top[0] + (bottom[0] - top[0]) * k, top[1] + (bottom[1] - top[1]) * k
        stitches.append(line(x - 4, y - 1.8, x + 4, y + 1.8, INK, 2))
    return left + scar + stitches + [right]


def brow_tadpole():
    """Short heavy brows: a round head over the inner corner of the eye and
    a tail thinning to a point outwards."""
    head, r = (58, 11), 6.5
    fill = "#2a1a10"
    body = brow_shape((25, 6), (40, 4), head, 1.5, 2 * r - 1, 0)
    sw = 2.5
    # outlines first, then the fills over them, so that no outline shows
    # where the head meets the tail
    return mirrored([path(body, INK, INK, 2 * sw), circle(*head, r + sw, INK, None),
                     path(body, fill, None), circle(*head, r, fill, None)], BROW_AXIS)


def brow_spiky():
    """Brows brushed up: a gently bent lower edge and a row of hair spikes
    of varied height along the top, leaning outwards."""
    inner, mid, outer = (65, 17), (46, 12), (27, 18)
    n = 5
    bottom = [qbez(inner, mid, outer, i / n) for i in range(n + 1)]
    tall = [6.5, 8, 8.5, 8, 7]
    top = []
    for i in range(n + 1):
        x, y = bottom[i]
        thick = 4 + 1.5 * math.sin(math.pi * i / n)
        top.append((x, y - thick))
        if i < n:
            nx, ny = bottom[i + 1]
            # the spike rises between this point and the next, leaning out
            top.append(((x + nx) / 2 - 6, (y + ny) / 2 - thick - tall[i]))
    return mirrored([poly(top + bottom[::-1], "#4a2c14", INK, 2.5)], BROW_AXIS)


def brow_droopy():
    """Long brows that run over the eye and hang down past its outer
    corner, like an old dog's."""
    pts = [(64, 11), (52, 5), (39, 5), (28, 10), (21, 18), (17, 28)]
    steps = 40
    centre = [through(pts, i / steps) for i in range(steps + 1)]
    widths = [6.5 + 2.5 * math.sin(math.pi * min(1, i / steps * 1.6)) - 4.5 * (i / steps) ** 3
              for i in range(steps + 1)]
    return mirrored([path(stroke_shape(centre, widths), BROWN, INK, 2.5)], BROW_AXIS)


BROWS = [brow_default, brow_thin, brow_bar, brow_angry, brow_worried, brow_unibrow,
         brow_bushy, brow_raised, brow_skeptic, brow_blonde, brow_ginger, brow_old,
         brow_dots, brow_wavy, brow_elegant, brow_villain, brow_slit, brow_sad,
         brow_punk, brow_blocks, brow_curl, brow_scar, brow_tadpole, brow_spiky, brow_droopy]


PARTS = numbered("So", "So", [lambda brows=brows: [group(brows(), "translate(0 2)")] for brows in BROWS])
