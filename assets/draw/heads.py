# SPDX-License-Identifier: GPL-3.0-or-later
"""Heads (Face1..Face9): discs filling the Tete layer's box, each with a rim
of a darker shade of its own hue, a crescent of shade on the lower right and
a small shine on the upper left. Face3 is the default head's colour.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import arc_pts, circle, ellipse, path, pts_d, shade

HEAD = geometry.head_in("Tete")
HEAD_C = HEAD.cx            # centre of the head disc in its own canvas
HEAD_R = HEAD.width / 2 - 1  # outer radius, rim included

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


PARTS = numbered("Face", "Tete", [lambda i=i: head(i) for i in range(len(HEAD_COLOURS))])
