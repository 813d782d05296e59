# SPDX-License-Identifier: GPL-3.0-or-later
"""Items (Di1..Di30) on the Di layer's canvas, under the default head.

The chin ends near (167, 73) here and the mouth spans x 125..206, y 16..61,
so items keep to the sides of it or below it.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, SW, circle, cord, ellipse, f, group, heart_d, oval_pts, path, polar, poly, pt, pts_d, rect,
                      scallops, signed_area, smooth, star, star_points, trace, turn)


def item_football():
    cx, cy, r = 54, 104, 37
    b = [circle(cx, cy, r, "#ffffff")]
    b.append(poly([polar((cx, cy), 90 + 72 * k, 13) for k in range(5)], "#22222a", INK, 2.5))
    for k in range(5):
        a = 90 + 72 * k
        b.append(trace(f"M{pt(polar((cx, cy), a, 13))} L{pt(polar((cx, cy), a, 25))}", INK, 2.5))
        t = a + 36
        pts = [polar((cx, cy), t, 25), polar((cx, cy), t - 20, 31)]
        pts += [polar((cx, cy), t - 20 + 40 * i / 4, r - 1) for i in range(5)]
        pts += [polar((cx, cy), t + 20, 31)]
        b.append(path(smooth([pts[0] + (True,), pts[1] + (True,)] + pts[2:-1] + [pts[-1] + (True,)]), "#22222a",
                      INK, 2.5))
    b.append(circle(cx, cy, r, "none"))
    b.append(path(f"M{cx - 26},{cy - 14} Q{cx - 22},{cy - 26} {cx - 10},{cy - 31} Q{cx - 18},{cy - 22} "
                  f"{cx - 20},{cy - 12}Z", "#d8dce6", None))
    return b


def item_camera():
    b = [rect(246, 58, 32, 18, "#2e323c", INK, SW, 4)]
    b.append(rect(224, 70, 86, 62, "#3a3f4a", INK, SW, 9))
    b.append(path("M224,88 L224,79 Q224,70 233,70 L301,70 Q310,70 310,79 L310,88Z", "#c8cdd6"))
    b.append(rect(230, 75, 14, 9, "#fff7c8", INK, 2.5, 2))
    b.append(rect(288, 62, 14, 10, "#e23b3b", INK, 2.5, 3))
    b.append(circle(267, 104, 24, "#c8cdd6"))
    b.append(circle(267, 104, 16, "#2a5cb8"))
    b.append(circle(267, 104, 8, "#122a56", None))
    b.append(circle(261, 98, 4, "#ffffff", None))
    return b


def item_drum():
    red, skin, rim = "#e23b3b", "#fff4dc", "#d8dce4"
    b = [path("M14,82 L14,128 Q61,146 108,128 L108,82Z", red)]
    zig = "M18,90 L36,128 L52,92 L70,130 L86,92 L104,126"
    b.append(trace(zig, "#ffd23f", 3.5))
    b.append(path("M12,124 Q61,142 110,124 L110,132 Q61,150 12,132Z", rim))
    b.append(path("M12,86 Q61,104 110,86 L110,78 Q61,96 12,78Z", rim))
    b.append(ellipse(61, 80, 49, 12, skin))
    for d in ("M28,38 L86,78", "M100,34 L48,76"):
        b += cord(d, "#c98a4e", 4)
    b += [circle(28, 38, 5, "#f4ecd2"), circle(100, 34, 5, "#f4ecd2")]
    return b


def flower(cx, cy, r, petal, centre):
    b = []
    for k in range(5):
        p = polar((cx, cy), 90 + 72 * k, r * 0.62)
        b.append(circle(p[0], p[1], r * 0.5, petal, INK, 2.5))
    b.append(circle(cx, cy, r * 0.36, centre, INK, 2.5))
    return b


def item_flowers():
    b = []
    for d in ("M60,92 Q34,70 18,52 Q34,50 46,62 Q56,74 62,88Z", "M72,90 Q106,76 118,60 Q100,58 88,68 Q76,80 70,88Z",
              "M64,88 Q58,50 60,30 Q72,44 72,62 Q72,78 66,88Z"):
        b.append(path(d, "#3fae4a"))
    b += flower(36, 62, 20, "#e8404a", "#ffd23f")
    b += flower(98, 60, 19, "#4a8cff", "#ffffff")
    b += flower(68, 40, 21, "#ffd23f", "#e8702a")
    b += flower(64, 74, 17, "#ff9ad0", "#ffd23f")
    b.append(path("M20,80 Q64,96 110,78 L76,140 L54,140Z", "#ff8ab8"))
    b.append(path("M30,86 Q48,94 60,96 L60,132 Z", "#ffb8d8", None))
    b.append(path("M52,118 Q40,106 34,118 Q40,130 52,122Z", "#8c5ad6", INK, 2.5))
    b.append(path("M78,118 Q90,106 96,118 Q90,130 78,122Z", "#8c5ad6", INK, 2.5))
    b.append(rect(56, 113, 18, 14, "#8c5ad6", INK, 2.5, 4))
    return b


def item_phone():
    red, sh = "#e23b3b", "#b02727"
    b = [path("M232,86 L300,86 L312,136 L220,136Z", red)]
    b.append(circle(266, 112, 21, "#f4f1e8"))
    for k in range(8):
        p = polar((266, 112), 60 + k * 32, 14)
        b.append(circle(p[0], p[1], 3, INK, None))
    b.append(circle(266, 112, 6, sh))
    b.append(path("M222,74 Q220,58 238,58 L294,58 Q312,58 310,74 L296,84 L290,72 L242,72 L236,84Z", red))
    b.append(path("M228,64 Q238,60 250,62 L244,66Z", "#ff8a8a", None))
    b.append(trace("M306,92 Q318,110 308,126 Q298,138 312,142", INK, 3))
    return b


def item_guitar():
    wood, neck = "#e8963c", "#5a3a22"
    b = [path("M112,92 L288,58 L292,70 L116,104Z", neck)]
    for k in range(5):
        x = 150 + 30 * k
        y = 85 - (x - 150) * 0.193
        b.append(trace(f"M{x},{y} L{x + 2},{y + 11}", "#c8cdd6", 2.5))
    b.append(path("M282,50 L316,42 L318,62 L290,72Z", neck))
    for (x, y) in ((290, 46), (304, 42), (296, 74), (310, 70)):
        b.append(circle(x, y, 4, "#f4ecd2", INK, 2))
    # body: a figure of eight
    body = [(30, 118), (18, 96), (30, 74), (56, 70), (74, 60), (100, 62), (118, 82), (112, 102), (108, 122),
            (92, 140), (58, 142)]
    b.append(path(smooth(body), wood))
    b.append(path(smooth([(40, 124), (30, 104), (38, 86), (52, 84), (44, 104), (56, 128)]), "#ffc27a", None))
    b.append(circle(88, 94, 11, "#3a2210"))
    b.append(path("M56,112 L76,126 L72,132 L52,118Z", neck, INK, 2.5))
    b.append(trace("M64,121 L290,62", "#f4ecd2", 2))
    return b


def item_cake():
    pink, cream, sponge = "#ff8ab8", "#fff4dc", "#e8a058"
    b = [ellipse(262, 132, 56, 11, "#d8dce4")]
    b.append(path("M216,82 L216,126 Q262,140 308,126 L308,82Z", sponge))
    b.append(path("M216,104 Q262,118 308,104 L308,112 Q262,126 216,112Z", cream, INK, 2.5))
    icing = ("M214,82 Q214,70 262,70 Q310,70 310,82 L310,94 Q304,100 300,94 L296,90 Q290,104 282,92 "
             "Q274,96 268,92 Q262,106 254,94 Q246,98 240,92 Q232,104 226,92 Q220,98 214,94Z")
    b.append(path(icing, pink))
    for x, col in ((238, "#4a8cff"), (262, "#ffd23f"), (286, "#3fae4a")):
        b.append(rect(x - 5, 50, 10, 28, col, INK, 2.5, 2))
        b += [trace(f"M{x - 4},{60} L{x + 4},{56}", "#ffffff", 2.5),
              trace(f"M{x - 4},{70} L{x + 4},{66}", "#ffffff", 2.5)]
        b.append(path(f"M{x},{26} Q{x + 10},{40} {x + 6},{46} Q{x},{52} {x - 6},{46} Q{x - 10},{40} {x},{26}Z",
                      "#ff9a2a", INK, 2.5))
        b.append(path(f"M{x},{36} Q{x + 4},{42} {x},{46} Q{x - 4},{42} {x},{36}Z", "#ffe34a", None))
    return b


def item_coffee():
    mug = "#2fb5a8"
    handle = "M292,88 Q316,88 314,106 Q312,124 290,122"   # its ends hide under the mug
    b = [trace(handle, INK, 11), trace(handle, mug, 5)]
    b.append(path("M240,80 L296,80 L292,130 Q268,140 244,130Z", mug))
    b.append(ellipse(268, 80, 28, 7, "#5a3218"))
    b.append(path("M248,92 L252,124 L258,126 L255,92Z", "#7fe6da", None))
    b.append(path("M268,118 Q256,108 260,100 Q266,96 268,104 Q270,96 276,100 Q280,108 268,118Z", "#ff6a8a", INK, 2.5))
    for x in (256, 268, 280):
        b += cord(f"M{x},{68} Q{x - 8},{56} {x},{46} Q{x + 8},{36} {x},{24}", "#ffffff", 3)
    return b


def item_gift():
    box, sh, rib = "#8c5ad6", "#6a3cb0", "#ffd23f"
    b = [path("M36,60 Q20,42 30,36 Q42,34 58,60Z", rib), path("M80,60 Q96,42 86,36 Q74,34 58,60Z", rib)]
    b.append(rect(18, 76, 80, 62, box, INK, SW, 3))
    b.append(rect(12, 60, 92, 20, box, INK, SW, 3))
    b.append(rect(18, 80, 80, 6, sh, None))
    b.append(rect(50, 60, 16, 78, rib, INK, SW, 0))
    b.append(circle(58, 58, 7, rib))
    return b


def item_book():
    cover, sh = "#2f6fd8", "#1f4ea0"
    body = [rect(236, 56, 58, 80, "#fff4dc", INK, SW, 3),
            rect(230, 52, 58, 80, cover, INK, SW, 4),
            rect(230, 52, 12, 80, sh, INK, SW, 3),
            rect(250, 66, 30, 18, "#ffd23f", INK, 2.5, 2),
            trace("M256,72 L274,72", INK, 2.5), trace("M256,78 L268,78", INK, 2.5),
            path("M270,132 L270,146 L276,140 L282,146 L282,132Z", "#e8404a", INK, 2.5),
            trace("M290,62 L290,128", "#c8b896", 2.5)]
    return [group(body, turn(-8, 262, 94))]


def item_trophy():
    gold, sh, light = "#f7c520", "#d49a0a", "#ffe98a"
    b = cord("M236,46 Q212,46 214,64 Q218,80 240,80", gold, 5)
    b += cord("M296,46 Q320,46 318,64 Q314,80 292,80", gold, 5)
    b.append(path("M232,38 L300,38 Q302,84 266,94 Q230,84 232,38Z", gold))
    b.append(path("M242,46 Q240,70 254,84 L258,80 Q248,68 250,46Z", light, None))
    b.append(star(266, 60, 13, 6, "#fff4c0"))
    b.append(path("M258,92 L274,92 L276,112 L256,112Z", sh))
    b.append(rect(238, 110, 56, 30, "#6a3c22", INK, SW, 3))
    b.append(rect(252, 118, 28, 12, gold, INK, 2.5, 2))
    return [group(b, "translate(-8 0)")]


def item_balloon():
    b = [trace("M282,80 Q270,96 280,108 Q290,120 272,140", INK, 3)]
    b.append(path("M282,4 Q314,4 314,40 Q312,70 282,76 Q252,70 250,40 Q250,4 282,4Z", "#e8404a"))
    b.append(path("M276,76 L288,76 L292,86 L272,86Z", "#c02a34", INK, 2.5))
    b.append(path("M262,22 Q268,12 278,12 Q268,20 266,34Z", "#ff9a9a", None))
    return b


def item_laptop():
    shell, sh = "#c8cdd6", "#9aa0ac"
    b = [path("M96,126 L240,126 L252,140 L84,140Z", sh)]
    b.append(rect(104, 60, 128, 70, shell, INK, SW, 8))
    b.append(rect(104, 60, 128, 8, "#dde1e8", INK, 2.5, 4))
    b.append(star(148, 96, 13, 6, "#ffd23f"))
    b.append(circle(192, 90, 11, "#ff6a8a"))
    b.append(path("M184,112 L208,112 L208,122 L184,122Z", "#3fae4a", INK, 2.5))
    return b


def item_pizza():
    crust, cheese = "#d9963a", "#ffcf4a"
    b = [path("M14,62 Q60,46 110,58 L64,142Z", cheese)]
    b.append(path("M40,80 Q38,96 44,100 Q50,96 48,82Z", cheese, INK, 2.5))
    for (x, y, r) in ((40, 72, 8), (80, 70, 9), (60, 96, 8), (66, 120, 6)):
        b.append(circle(x, y, r, "#d8303c", INK, 2.5))
        b.append(circle(x - r * 0.3, y - r * 0.3, r * 0.3, "#f06a6a", None))
    for (x, y) in ((56, 76), (92, 84), (48, 104)):
        b.append(ellipse(x, y, 5, 3, "#3fae4a", INK, 2, rot=30))
    b.append(path("M8,60 Q60,40 116,54 Q118,66 110,70 Q60,58 14,74 Q4,70 8,60Z", crust))
    b += [trace("M30,58 Q40,54 50,54", "#f0b868", 2.5), trace("M70,52 Q82,52 92,54", "#f0b868", 2.5)]
    return b


def item_icecream():
    cone = "#e0a050"
    b = [path("M240,84 L292,84 L266,144Z", cone)]
    b += [trace("M248,96 L274,128", "#b87a30", 2.5), trace("M258,88 L280,114", "#b87a30", 2.5),
          trace("M284,96 L260,128", "#b87a30", 2.5), trace("M274,88 L252,112", "#b87a30", 2.5)]
    b.append(circle(266, 72, 25, "#ff8ab8"))
    b.append(path("M240,76 Q246,90 254,84 Q262,94 270,86 Q280,94 286,84 Q292,88 292,78 L266,70Z", "#ff8ab8", None))
    b.append(circle(266, 40, 21, "#7fe0b0"))
    b += [circle(258, 32, 5, "#c4f4dc", None), circle(250, 74, 5, "#ffc4de", None)]
    b.append(circle(272, 14, 8, "#e8303c"))
    b.append(trace("M273,6 Q276,0 284,2", "#3fae4a", 3))
    for (x, y, c) in ((272, 50, "#ffd23f"), (258, 46, "#4a8cff"), (280, 36, "#e8404a")):
        b.append(rect(x - 3, y - 2, 7, 4, c, None))
    return b


def item_controller():
    body, sh = "#3a3f4a", "#23262e"
    b = [path("M120,72 L216,72 Q240,72 248,100 Q256,132 238,136 Q226,138 212,118 L124,118 Q110,138 98,136 "
              "Q80,132 88,100 Q96,72 120,72Z", body)]
    b.append(path("M118,80 L150,80 Q140,84 126,88Z", "#5a6070", None))
    b += [rect(110, 90, 26, 8, "#d8dce4", INK, 2, 2), rect(119, 81, 8, 26, "#d8dce4", INK, 2, 2)]
    b.append(rect(111, 91, 24, 6, "#d8dce4", None))
    for (x, y, c) in ((214, 84, "#ffd23f"), (226, 94, "#e8404a"), (202, 94, "#4a8cff"), (214, 104, "#3fae4a")):
        b.append(circle(x, y, 6, c, INK, 2.5))
    b += [circle(150, 110, 9, sh, INK, 2.5), circle(186, 110, 9, sh, INK, 2.5)]
    b += [rect(158, 86, 8, 5, "#8a90a0", None), rect(172, 86, 8, 5, "#8a90a0", None)]
    return b


def item_bowtie():
    white, sh, red = "#ffffff", "#d8dce4", "#e23b3b"
    b = [path("M104,62 Q167,82 231,62 L214,112 L167,84 L120,112Z", white)]
    b.append(trace("M118,72 Q167,90 217,72", sh, 3))
    b.append(path("M128,66 L166,82 L128,104 Q118,86 128,66Z", red))
    b.append(path("M207,66 L169,82 L207,104 Q217,86 207,66Z", red))
    b.append(rect(157, 72, 21, 20, "#c02a34", INK, SW, 5))
    for (x, y) in ((134, 78), (140, 92), (201, 78), (195, 92), (132, 96), (203, 96)):
        b.append(circle(x, y, 3, white, None))
    return b


# --------------------------------------------------------------------------
# Helpers of the items worn round the neck and of the later items
# --------------------------------------------------------------------------

_HEAD = geometry.head_in("Di")
HEAD_C = (_HEAD.cx, _HEAD.cy)     # the default head's centre here, far above the canvas
HEAD_R = _HEAD.width / 2 - 1      # its visible edge (the dark rim's outer side)


def qpt(a, c, b, t):
    """The point at t along the quadratic curve from a to b pulled towards c."""
    u = 1 - t
    return (u * u * a[0] + 2 * u * t * c[0] + t * t * b[0], u * u * a[1] + 2 * u * t * c[1] + t * t * b[1])


def cpt(a, c1, c2, b, t):
    """The point at t along the cubic curve from a to b with controls c1, c2."""
    u = 1 - t
    return tuple(u ** 3 * a[i] + 3 * u * u * t * c1[i] + 3 * u * t * t * c2[i] + t ** 3 * b[i] for i in (0, 1))


def clip_convex(subject, window):
    """The polygon `subject` cut to the inside of the convex polygon `window`
    (stripes on a tie, bands on a ribbon), as a list of points."""
    sgn = 1 if signed_area(window) > 0 else -1

    def inside(p, a, b):
        return ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) * sgn >= 0

    def cut(p, q, a, b):
        dx, dy = q[0] - p[0], q[1] - p[1]
        ex, ey = b[0] - a[0], b[1] - a[1]
        den = dx * ey - dy * ex
        t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / den
        return (p[0] + dx * t, p[1] + dy * t)

    out = list(subject)
    for i in range(len(window)):
        a, b = window[i], window[(i + 1) % len(window)]
        pts, out = out, []
        for j in range(len(pts)):
            p, q = pts[j - 1], pts[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cut(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cut(p, q, a, b))
        if not out:
            break
    return out


def on_head_edge(p, d):
    """Where the line from p along d meets the head's edge on its lower side:
    a strap or a ribbon ends there, as if it went on behind the head."""
    ox, oy = p[0] - HEAD_C[0], p[1] - HEAD_C[1]
    a = d[0] * d[0] + d[1] * d[1]
    b = 2 * (ox * d[0] + oy * d[1])
    c = ox * ox + oy * oy - HEAD_R * HEAD_R
    s = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
    s2 = (-b - math.sqrt(b * b - 4 * a * c)) / (2 * a)
    # of the two crossings, the one lower down (larger y)
    s = s if p[1] + d[1] * s > p[1] + d[1] * s2 else s2
    return (p[0] + d[0] * s, p[1] + d[1] * s)


def sparkle(cx, cy, r, fill, sw=2.5):
    """A four-pointed glint."""
    return poly(star_points(cx, cy, r, r * 0.36, 4), fill, INK, sw)


def stitches(points, dash, gap, colour, sw=2.5):
    """Short dashes along the polyline, a seam of running stitches."""
    b, run, on, start = [], 0.0, True, points[0]
    for p, q in zip(points, points[1:]):
        seg = math.hypot(q[0] - p[0], q[1] - p[1])
        pos = 0.0
        while seg - pos > 1e-6:
            left = (dash if on else gap) - run
            step = min(left, seg - pos)
            pos += step
            run += step
            here = (p[0] + (q[0] - p[0]) * pos / seg, p[1] + (q[1] - p[1]) * pos / seg)
            if run >= (dash if on else gap) - 1e-6:
                if on:
                    b.append(trace(f"M{pt(start)} L{pt(here)}", colour, sw))
                on, run, start = not on, 0.0, here
    return b


def heart_pts(cx, cy, s, steps=12):
    """Points round the outline heart_d draws, for seams along it."""
    def p(x, y):
        return (cx + x * s, cy + y * s)
    segs = [(p(0, 0.85), p(-0.3, 0.6), p(-1, 0.2), p(-1, -0.28)),
            (p(-1, -0.28), p(-1, -0.78), p(-0.42, -0.98), p(0, -0.5)),
            (p(0, -0.5), p(0.42, -0.98), p(1, -0.78), p(1, -0.28)),
            (p(1, -0.28), p(1, 0.2), p(0.3, 0.6), p(0, 0.85))]
    out = [segs[0][0]]
    for a, c1, c2, e in segs:
        out += [cpt(a, c1, c2, e, i / steps) for i in range(1, steps + 1)]
    return out


# --------------------------------------------------------------------------
# Worn round the neck, under the chin
# --------------------------------------------------------------------------

def item_scarf():
    wool, stripe = "#2f9e5e", "#fff4dc"
    # the wrap: a thick band hugging the chin from one side of the neck to the other
    top = ((92, 34), (167, 112), (243, 34))
    bot = ((86, 62), (167, 136), (249, 62))
    band = (f"M{pt(top[0])} Q{pt(top[1])} {pt(top[2])} Q256,48 {pt(bot[2])} "
            f"Q{pt(bot[1])} {pt(bot[0])} Q79,48 {pt(top[0])}Z")
    b = [path(band, wool)]
    n = 13
    for k in range(1, n, 2):
        t0, t1 = k / n, (k + 1) / n
        ts = [t0 + (t1 - t0) * i / 4 for i in range(5)]
        pts = [qpt(*top, t) for t in ts] + [qpt(*bot, t) for t in reversed(ts)]
        b.append(poly(pts, stripe, None))
    b.append(path(band, "none"))
    # two ends hang from a knot on the left of the chin, fringed at the bottom
    for quad, tilt in ((((140, 92), (166, 92), (178, 128), (150, 132)), 1),
                       (((112, 92), (138, 92), (136, 134), (106, 130)), -1)):
        fringe_y = max(quad[2][1], quad[3][1])
        for k in range(5):
            x = quad[3][0] + (quad[2][0] - quad[3][0]) * (k + 0.5) / 5
            y = quad[3][1] + (quad[2][1] - quad[3][1]) * (k + 0.5) / 5
            b += cord(f"M{pt((x, y - 4))} L{pt((x + 2 * tilt, fringe_y + 8))}", stripe, 2)
        b.append(poly(quad, wool))
        for y0 in (102, 118):
            s = clip_convex([(0, y0), (320, y0), (320, y0 + 8), (0, y0 + 8)], list(quad))
            b.append(poly(s, stripe, None))
        b.append(poly(quad, "none"))
    knot = "M120,80 Q140,72 160,80 Q168,92 158,104 Q138,110 122,102 Q112,92 120,80Z"
    b.append(path(knot, wool))
    b.append(path("M132,76 Q138,75 144,75 Q146,92 142,108 Q136,108 130,107 Q134,92 132,76Z", stripe, None))
    b.append(path(knot, "none"))
    return b


def item_necklace():
    gold, gem, light = "#f7c520", "#2a5cb8", "#8fb4ff"
    a, c, e = (100, 45), (167, 151), (234, 45)
    # pearls strung along the curve, evenly spaced by length
    fine = [qpt(a, c, e, i / 400) for i in range(401)]
    beads, run = [fine[0]], 0.0
    for p, q in zip(fine, fine[1:]):
        run += math.hypot(q[0] - p[0], q[1] - p[1])
        if run >= 11:
            beads.append(q)
            run = 0.0
    b = []
    for x, y in beads:
        if abs(x - 167) < 8:   # the bail hides the middle one
            continue
        b.append(circle(x, y, 5.5, "#fbf6ee", INK, 2))
        b.append(circle(x - 1.8, y - 1.8, 1.6, "#ffffff", None))
    b.append(circle(167, 100, 6, "none", INK, 7))
    b.append(circle(167, 100, 6, "none", gold, 3))
    drop = "M167,104 C178,114 184,120 184,128 A17,17 0 0 1 150,128 C150,120 156,114 167,104Z"
    b.append(path(drop, gold))
    b.append(path("M167,112 C174,119 177,123 177,128 A10,10 0 0 1 157,128 C157,123 160,119 167,112Z", gem,
                  INK, 2.5))
    b.append(path("M162,124 Q163,119 167,116 Q165,122 165,127Z", light, None))
    b += [sparkle(196, 108, 7, "#ffffff", 2), sparkle(140, 122, 5, "#ffffff", 2)]
    return b


def item_medal():
    blue, red, gold, sh, light = "#2f6fd8", "#e23b3b", "#f7c520", "#d49a0a", "#fff4c0"
    b = []
    # a ribbon strap from each side of the neck down to the medal's ring
    for side in (1, -1):
        def x(v):
            return 167 + side * (v - 167)
        foot = [(x(156), 104), (x(178), 104)]
        d = (x(96) - x(156), 30 - 104)
        strap = [on_head_edge(foot[0], d), on_head_edge(foot[1], d)]
        quad = [strap[0], strap[1], foot[1], foot[0]]
        b.append(poly(quad, blue))
        mid = clip_convex([(x(111) - 4 * side, 0), (x(111) + 4 * side, 0), (x(171) + 4 * side, 110),
                           (x(171) - 4 * side, 110)], quad)
        b.append(poly(mid, red, None))
        b.append(poly(quad, "none"))
    b.append(rect(155, 94, 24, 12, blue, INK, SW, 3))
    b.append(circle(167, 120, 23, gold))
    b.append(circle(167, 120, 16, sh, INK, 2.5))
    b.append(path("M152,112 Q156,104 164,101 Q156,108 154,118Z", light, None))
    b.append(poly([(163, 110), (170, 106), (170, 129), (174, 129), (174, 133), (161, 133), (161, 129), (165, 129),
                   (165, 113), (162, 114)], light, INK, 2))
    return b


def item_tie():
    shirt, sh, tie, band = "#dcebfa", "#a8c4e4", "#1f3f8a", "#ffd23f"
    b = []
    # the shirt's collar: two wings meeting under the chin
    for side in (1, -1):
        def x(v):
            return 167 + side * (v - 167)
        wing = [(x(104), 52), (x(167), 80), (x(150), 110), (x(116), 84)]
        b.append(poly(wing, shirt))
        b.append(trace(f"M{x(112)},{62} L{x(122)},{80}", sh, 3))
    blade = [(158, 96), (176, 96), (188, 126), (167, 142), (146, 126)]
    b.append(poly(blade, tie))
    for k in range(-2, 5):
        y = 88 + 14 * k
        s = clip_convex([(130, y + 16), (200, y - 12), (200, y - 6), (130, y + 22)], blade)
        if len(s) > 2:
            b.append(poly(s, band, None))
    b.append(poly(blade, "none"))
    b.append(path("M155,78 L179,78 L175,98 L159,98Z", tie))
    b.append(trace("M160,83 L172,83", "#3a62b8", 3))
    return b


def item_headphones():
    shell, cushion, band, light = "#f28c28", "#3a3f4a", "#2e323c", "#ffc27a"
    b = cord("M100,64 Q104,130 167,124 Q230,130 234,64", band, 7)
    for side in (1, -1):
        cx = 167 + side * 67
        rot = side * 24
        b.append(ellipse(cx, 70, 19, 28, cushion, INK, SW, rot))
        b.append(ellipse(cx + side * 6, 72, 14, 24, shell, INK, SW, rot))
        b.append(ellipse(cx + side * 4, 66, 4, 9, light, None, SW, rot))
        b.append(ellipse(cx + side * 8, 76, 6, 9, "#c96a12", None, SW, rot))
    return b


# --------------------------------------------------------------------------
# Held at the side
# --------------------------------------------------------------------------

def item_microphone():
    body, grille, mesh, ring = "#2e323c", "#c8cdd6", "#8a90a0", "#e8404a"
    b = cord("M0,92 Q2,108 18,108 Q34,108 30,124 Q26,138 44,140", "#2e323c", 3)
    b.append(path("M-13,18 L13,18 L8,90 Q0,96 -8,90Z", body))
    b.append(path("M-7,30 L-4,84 L-1,84 L-3,30Z", "#5a6070", None))
    b.append(rect(-15, 16, 30, 12, ring, INK, SW, 4))
    b.append(circle(0, 0, 21, grille))
    r = 19.5
    for k in (-12, -4, 4, 12):
        h = math.sqrt(r * r - k * k)
        b.append(trace(f"M{f(k)},{f(-h)} L{f(k)},{f(h)}", mesh, 2))
        b.append(trace(f"M{f(-h)},{f(k)} L{f(h)},{f(k)}", mesh, 2))
    b.append(circle(0, 0, 21, "none"))
    b.append(path("M-14,-6 Q-12,-14 -4,-16 Q-10,-10 -10,-4Z", "#ffffff", None))
    return [group(b, "translate(252 36) rotate(-24)")]


def item_heart():
    red, light, pink = "#e8304a", "#ff7a8c", "#ffb8c4"
    cx, cy, s = 60, 98, 46
    b = [path(heart_d(cx, cy, s), red)]
    b += stitches(heart_pts(cx, cy + 2, s * 0.8), 5, 5, pink)
    b.append(path(f"M{f(cx - 34)},{f(cy - 12)} Q{f(cx - 34)},{f(cy - 32)} {f(cx - 16)},{f(cy - 34)} "
                  f"Q{f(cx - 26)},{f(cy - 24)} {f(cx - 26)},{f(cy - 8)}Z", light, None))
    b += [sparkle(108, 56, 8, "#ffffff"), sparkle(14, 130, 6, "#ffffff")]
    return [group(b, turn(-10, cx, cy))]


def item_lollipop():
    b = [rect(260, 64, 9, 78, "#f4f1e8", INK, SW, 4)]
    cx, cy, r = 264, 38, 30
    b.append(circle(cx, cy, r, "#ffd23f"))
    for k, col in enumerate(("#ff5a9a", "#2fb5e8", "#6ccf4a")):
        pts = []
        for i in range(31):
            t = i / 30
            a = math.radians(k * 120 + t * 420)
            rr = 2 + t * (r - 8)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        b.append(trace(smooth(pts, closed=False), col, 7))
    b.append(circle(cx, cy, r, "none"))
    b.append(path(f"M{cx - 20},{cy - 10} Q{cx - 16},{cy - 22} {cx - 4},{cy - 25}", "none", "#ffffff", 4))
    # a ribbon bow where the stick meets the sweet
    b += [path("M264,76 Q248,66 244,76 Q248,88 264,80Z", "#8c5ad6", INK, 2.5),
          path("M265,76 Q281,66 285,76 Q281,88 265,80Z", "#8c5ad6", INK, 2.5),
          circle(264.5, 78, 5, "#6a3cb0", INK, 2.5)]
    return b


def item_umbrella():
    red, white = "#e23b3b", "#fff4dc"
    tip = (0, -40)
    feet = [(-46, 0), (-32, 6), (0, 9), (32, 6), (46, 0)]

    def rib(foot):
        return (foot[0], tip[1] + (foot[1] - tip[1]) * 0.25)

    b = cord("M0,6 L0,66 Q0,80 -12,80 Q-22,80 -22,70", "#6a3c22", 4)
    for i in range(4):
        p, q = feet[i], feet[i + 1]
        mid = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2 - 9)
        d = (f"M{pt(tip)} Q{pt(rib(p))} {pt(p)} Q{pt(mid)} {pt(q)} Q{pt(rib(q))} {pt(tip)}Z")
        b.append(path(d, red if i % 2 == 0 else white))
    b.append(rect(-3, -52, 6, 14, "#6a3c22", INK, 2.5, 2))
    b.append(path("M-40,-6 Q-38,-26 -18,-34 Q-30,-22 -32,-6Z", "#ff8a8a", None))
    return [group(b, "translate(266 52) rotate(10)")]


def item_teddy():
    fur, light, dark = "#b87a3e", "#f0d2a8", "#3a2210"
    b = [ellipse(34, 100, 12, 20, fur, INK, SW, 40), ellipse(86, 100, 12, 20, fur, INK, SW, -40)]
    b.append(ellipse(60, 110, 30, 30, fur))
    b.append(ellipse(60, 116, 17, 18, light, INK, 2.5))
    for x, rot in ((36, -20), (84, 20)):
        b.append(ellipse(x, 134, 15, 11, fur, INK, SW, rot))
        b.append(ellipse(x, 134, 8, 6, light, INK, 2.5, rot))
    for x in (36, 84):
        b.append(circle(x, 40, 11, fur))
        b.append(circle(x, 40, 5.5, light, INK, 2.5))
    b.append(circle(60, 62, 28, fur))
    b.append(ellipse(60, 72, 13, 10, light, INK, 2.5))
    b.append(ellipse(60, 67, 5, 3.5, dark, INK, 2))
    b.append(trace("M60,70 L60,75 M54,76 Q60,80 66,76", dark, 2.5))
    b += [circle(49, 56, 3.5, dark, None), circle(71, 56, 3.5, dark, None)]
    b += [circle(48, 55, 1.2, "#ffffff", None), circle(70, 55, 1.2, "#ffffff", None)]
    b.append(path("M44,46 Q48,38 58,38 Q50,42 48,50Z", "#d89a5a", None))
    # a ribbon bow at the neck
    b += [path("M60,90 Q44,80 42,92 Q44,104 60,94Z", "#2fb5a8", INK, 2.5),
          path("M60,90 Q76,80 78,92 Q76,104 60,94Z", "#2fb5a8", INK, 2.5),
          circle(60, 92, 5, "#1f8a80", INK, 2.5)]
    return [group(b, "translate(0 -5)")]


def item_wand():
    gold, light = "#ffd23f", "#fff4a8"
    stick = [rect(262, 46, 8, 98, "#8c5ad6", INK, SW, 4)]
    stick += [trace(f"M263,{y + 3} L269,{y}", "#ffffff", 2.5) for y in (82, 100, 118)]
    b = [group(stick, turn(-14, 266, 95))]
    b.append(group([star(0, 0, 28, 12, gold),
                    poly([(0, -18), (4, -5), (0, 0), (-6, -4)], light, None)], "translate(266 32) rotate(-10)"))
    b += [path("M268,62 Q252,50 248,62 Q252,74 268,66Z", "#ff6aa8", INK, 2.5),
          path("M270,62 Q286,50 290,62 Q286,74 270,66Z", "#ff6aa8", INK, 2.5),
          path("M266,66 Q258,80 250,88 L258,90 Q264,80 268,68Z", "#ff6aa8", INK, 2.5),
          path("M272,66 Q280,80 286,90 L292,86 Q282,78 272,68Z", "#ff6aa8", INK, 2.5),
          circle(269, 64, 5, "#e0408a", INK, 2.5)]
    b += [sparkle(302, 14, 9, "#ffffff"), sparkle(306, 62, 6, gold), sparkle(230, 120, 7, "#ffffff"),
          sparkle(244, 76, 5, gold)]
    return b


def item_donut():
    dough, glaze, light = "#d99a50", "#6b3a1e", "#8c5432"
    cx, cy = 62, 98
    hole = oval_pts(cx, cy - 4, 14, 9)
    ring = oval_pts(cx, cy, 52, 39)
    b = [path(pts_d(ring, True) + " " + pts_d(hole, True), dough, INK, SW, evenodd=True)]
    # the glaze: the ring's top, its edge dripping in waves
    icing = []
    for i in range(60):
        a = math.radians(i * 6)
        wob = 1 + 0.07 * math.sin(7 * a) + (0.06 if math.sin(a) > 0.3 and math.sin(7 * a) > 0.2 else 0)
        icing.append((cx + 45 * wob * math.cos(a), cy - 4 + 32 * wob * math.sin(a)))
    inner = oval_pts(cx, cy - 4, 21, 14)
    b.append(path(smooth(icing) + " " + pts_d(inner, True), glaze, INK, SW, evenodd=True))
    b.append(path(f"M{cx - 32},{cy - 10} Q{cx - 26},{cy - 24} {cx - 6},{cy - 28} Q{cx - 22},{cy - 20} "
                  f"{cx - 26},{cy - 8}Z", light, None))
    for k, col in enumerate(("#ffd23f", "#ff8ab8", "#4ab8ff", "#ffffff", "#7fe0b0", "#ff8ab8", "#ffd23f",
                             "#4ab8ff", "#ffffff", "#7fe0b0", "#ff6a6a", "#ffd23f")):
        a = k * 30 + 10
        p = polar((cx, cy - 4), a, 1)
        x = cx + (p[0] - cx) * 34
        y = cy - 4 + (p[1] - cy + 4) * 23
        t = math.radians(k * 47)
        b.append(trace(f"M{f(x - 4 * math.cos(t))},{f(y - 4 * math.sin(t))} L{f(x + 4 * math.cos(t))},"
                       f"{f(y + 4 * math.sin(t))}", col, 3.5))
    return b


def item_palette():
    wood, sh = "#e0b070", "#b8864a"
    rim = [(16, 98), (22, 66), (56, 50), (98, 56), (118, 80), (108, 100), (90, 100), (80, 112), (88, 128),
           (62, 140), (28, 130)]
    hole = oval_pts(44, 116, 9, 7, 24)
    b = [path(smooth(rim) + " " + pts_d(hole, True), wood, INK, SW, evenodd=True)]
    b.append(trace("M28,120 Q18,100 26,76", sh, 3))
    for (x, y, r, col) in ((38, 78, 9, "#e8404a"), (62, 66, 9, "#ffd23f"), (88, 68, 9, "#2f6fd8"),
                           (104, 86, 7, "#3fae4a"), (64, 92, 8, "#ffffff")):
        b.append(path(scallops(oval_pts(x, y, r, r * 0.8, 5), 0.18), col, INK, 2.5))
    brush = [rect(-4, -10, 8, 64, "#e23b3b", INK, SW, 4),
             rect(-5, -22, 10, 14, "#c8cdd6", INK, 2.5, 2),
             path("M-5,-22 Q-6,-34 0,-44 Q6,-34 5,-22Z", "#2f6fd8", INK, 2.5)]
    b.append(group(brush, "translate(100 104) rotate(38)"))
    return b


ITEMS = [item_football, item_camera, item_drum, item_flowers, item_phone, item_guitar, item_cake, item_coffee,
         item_gift, item_book, item_trophy, item_balloon, item_laptop, item_pizza, item_icecream,
         item_controller, item_bowtie,
         item_scarf, item_necklace, item_medal, item_tie, item_headphones, item_microphone, item_heart,
         item_lollipop, item_umbrella, item_teddy, item_wand, item_donut, item_palette]

PARTS = numbered("Di", "Di", ITEMS)
