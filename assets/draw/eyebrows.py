# SPDX-License-Identifier: GPL-3.0-or-later
"""Eyebrows (So1..So20) on the So layer's canvas.

The eyes below are centred near x = 46 and x = 116 here, their tops near
y = 21. A brow is drawn for the viewer's left and mirrored across the head's
middle; every pair is drawn 2 px lower than designed so that raised brows
keep their top outline.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import INK, circle, ellipse, f, group, mirrored, path, poly, pts_d, rect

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


BROWS = [brow_default, brow_thin, brow_bar, brow_angry, brow_worried, brow_unibrow,
         brow_bushy, brow_raised, brow_skeptic, brow_blonde, brow_ginger, brow_old,
         brow_dots, brow_wavy, brow_elegant, brow_villain, brow_slit, brow_sad,
         brow_punk, brow_blocks]


PARTS = numbered("So", "So", [lambda brows=brows: [group(brows(), "translate(0 2)")] for brows in BROWS])
