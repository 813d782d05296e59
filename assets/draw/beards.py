# SPDX-License-Identifier: GPL-3.0-or-later
"""Beards (Ba1..Ba15) on the Ba layer's canvas, round the default head.

The head's chin is at y = 129 here. The mouth layer lies underneath (its box
here is x 58..139, y 73..118), so every beard leaves an opening round the
mouth; mustaches sit just above it, y 62..80.

A beard is a band round the head's centre: for each direction it covers the
radii between an inner edge (face or mouth opening) and an outer edge.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import INK, bumpy_then_smooth, circle, ellipse, f, line, path, pts_d, rect, shade

HEAD = geometry.head_in("Ba")
_, H = geometry.canvas("Ba")   # the canvas height bounds long beards
BX, BY = HEAD.cx, HEAD.cy   # the head's centre
BR = HEAD.width / 2 - 1     # the head's radius, rim included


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


def head_point(a, r):
    """The point at angle a (degrees, y down: 90 is straight down) and
    distance r from the head's centre."""
    return (BX + r * math.cos(math.radians(a)), BY + r * math.sin(math.radians(a)))


def band(a0, a1, r_out, r_in, steps=140):
    """Closed outline of the band between r_in(a) and r_out(a), a0 > a1
    running from the viewer's left, round under the chin, to the right."""
    angles = [a0 + (a1 - a0) * i / steps for i in range(steps + 1)]
    outer = [head_point(a, r_out(a)) for a in angles]
    inner = [head_point(a, r_in(a)) for a in reversed(angles)]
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
        (x0, y0), (x1, y1) = head_point(a, r_from(a)), head_point(a, r_to(a))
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
            x, y = head_point(a, r)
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


def beard_pencil():
    # A pencil mustache: two slim strokes along the upper lip, parted under
    # the nose.
    fill = "#3b2618"
    items = []
    for s in (-1, 1):
        def p(x, y):
            return f"{f(BX + s * x)} {f(y)}"
        d = (f"M{p(3, 70)} C{p(10, 67.5)} {p(20, 67.5)} {p(29, 71)} "
             f"C{p(20, 71.5)} {p(10, 73)} {p(3, 74.5)} Z")
        items.append(path(d, fill, INK, 2.5))
    return items


def beard_horseshoe():
    # A horseshoe mustache: a thick bar over the lip whose ends run straight
    # down either side of the mouth to the jaw.
    fill = "#6b4a2e"
    items = []
    for s in (-1, 1):
        def p(x, y):
            return f"{f(BX + s * x)} {f(y)}"
        d = (f"M{p(0, 64)} C{p(12, 61)} {p(30, 61)} {p(40, 68)} "
             f"C{p(46, 74)} {p(48, 90)} {p(48, 122)} L{p(37, 122)} "
             f"C{p(37, 98)} {p(36, 82)} {p(30, 78)} "
             f"C{p(22, 75)} {p(10, 77)} {p(0, 78)} Z")
        items.append(path(d, fill, INK, 3))
        items.append(line(BX + s * 42.5, 86, BX + s * 42.5, 114, shade(fill, 0.72), 2.5))
        items.append(path(f"M{p(8, 72)} Q{p(20, 69)} {p(30, 70)}", "none", shade(fill, 0.72), 2.5))
    # the two halves meet under the nose without a seam
    items.append(rect(BX - 3, 64.5, 6, 12, fill, None))
    return items


def beard_forked():
    # A long full beard split under the chin into two points.
    fill = "#c08b3c"
    gap = mouth_gap()
    r_face = lambda a: BR - 15 - 33 * down(a) ** 1.5
    r_in = lambda a: max(r_face(a), gap(a))

    base = lambda a: BR + 1.5 + 4 * down(a) ** 2

    def prong(c):
        # long enough for the tip to end 3 px above the canvas's bottom
        return (H - 3 - BY) / math.sin(math.radians(c)) - base(c)

    def r_out(a):
        prongs = sum(prong(c) * max(0.0, 1 - abs(a - c) / 13) ** 1.6 for c in (75, 105))
        notch = 4 * max(0.0, 1 - abs(a - 90) / 9)
        return base(a) + prongs - notch

    items = [path(band(194, -14, r_out, r_in, 200), fill, INK, 3)]
    items += strands([60, 72, 80, 100, 108, 120], lambda a: r_in(a) + 6, lambda a: r_out(a) - 9,
                     shade(fill, 0.72))
    items += mustache(66, 31, 11, fill, droop=8)
    return items


def curl_pts(a0, a1, r_of, step):
    """Points every `step` degrees from a0 to a1 at radius r_of(a)."""
    n = max(1, round(abs(a1 - a0) / step))
    return [head_point(a0 + (a1 - a0) * i / n, r_of(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]


def beard_curly():
    # A big round beard of tight curls: a bumpy outline, little curl marks
    # inside, and a curly mustache.
    fill = "#3e2a20"
    curl = shade(fill, 1.6)
    gap = mouth_gap(ey=23, ex=39)
    r_face = lambda a: BR - 18 - 30 * down(a) ** 1.5
    r_in = lambda a: max(r_face(a), gap(a))
    r_out = lambda a: BR + 4 + 8 * down(a) ** 2
    outer = curl_pts(197, -17, r_out, 9)
    inner = curl_pts(-17, 197, r_in, 6)
    items = [path(bumpy_then_smooth(outer, 0.32, inner[1:-1]), fill, INK, 3)]
    for a in range(-5, 190, 16):
        for k in (0.3, 0.7):
            r = r_in(a) + (r_out(a) - r_in(a)) * k
            if r_out(a) - r_in(a) < 13:
                continue
            x, y = head_point(a + 8 * k, r)
            items.append(path(f"M{f(x - 3)} {f(y + 1)} A3.5 3.5 0 1 1 {f(x + 2)} {f(y + 3)}",
                              "none", curl, 2))
    tips = [(BX - 33, 77), (BX - 25, 66), (BX - 12, 62), (BX, 66), (BX + 12, 62), (BX + 25, 66),
            (BX + 33, 77)]
    lip = [(BX + 20, 79), (BX, 77), (BX - 20, 79)]
    items.append(path(bumpy_then_smooth(tips, 0.4, lip), fill, INK, 2.5))
    return items


def beard_chin_braid():
    # A thin mustache and a single braid hanging from the chin, tied off
    # with a bead.
    fill = "#a86c2c"
    items = mustache(68, 27, 7, fill, droop=8)
    tuft = (f"M{f(BX - 12)} 119 Q{f(BX)} 115 {f(BX + 12)} 119 "
            f"Q{f(BX + 12)} 125 {f(BX + 6)} 129 L{f(BX - 6)} 129 Q{f(BX - 12)} 125 {f(BX - 12)} 119 Z")
    items.append(path(tuft, fill, INK, 3))
    items.append(line(BX, 120, BX, 125, shade(fill, 0.72), 2.5))
    # the braid: lobes leaning left and right in turn
    for k, y in enumerate((130.5, 134.5, 138.5)):
        lean = 1 if k % 2 else -1
        items.append(ellipse(BX + 2 * lean, y, 6.5, 4, fill, INK, 2.5, rot=-28 * lean))
    items.append(rect(BX - 5.5, 140.5, 11, 6, "#2f9fc7", INK, 2.5, 2.5))
    return items


def daisy(x, y, petals):
    """A small flower: five petals round a yellow heart."""
    out = []
    for k in range(5):
        a = math.radians(-90 + 72 * k)
        out.append(circle(x + 4.5 * math.cos(a), y + 4.5 * math.sin(a), 3.4, petals, INK, 2))
    out.append(circle(x, y, 2.8, "#ffe14d", INK, 2))
    return out


def beard_flowers():
    # A round, well-kept beard with little flowers tucked into it.
    fill = "#5e3b22"
    gap = mouth_gap(ey=21, ex=37)
    r_face = lambda a: BR - 12 - 36 * down(a) ** 1.6
    r_in = lambda a: max(r_face(a), gap(a))
    r_out = lambda a: BR + 2 + 12 * down(a) ** 2.5
    items = [path(band(193, -13, r_out, r_in), fill, INK, 3)]
    items += strands([66, 114], lambda a: r_in(a) + 5, lambda a: r_out(a) - 6, shade(fill, 0.72))
    items += mustache(66, 28, 11, fill, droop=6)
    for a, k, petals in ((30, 0.5, "#ff7eb6"), (58, 0.55, "#8fd0ff"), (90, 0.55, "#ff7eb6"),
                         (122, 0.55, "#8fd0ff"), (150, 0.5, "#ff7eb6")):
        x, y = head_point(a, r_in(a) + (r_out(a) - r_in(a)) * k)
        items += daisy(x, y, petals)
    return items


BEARDS = [beard_full, beard_neat, beard_goatee, beard_handlebar, beard_strap, beard_wizard,
          beard_stubble, beard_chops, beard_viking,
          beard_pencil, beard_horseshoe, beard_forked, beard_curly, beard_chin_braid, beard_flowers]


PARTS = numbered("Ba", "Ba", BEARDS)
