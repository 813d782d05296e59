# SPDX-License-Identifier: GPL-3.0-or-later
"""The SVG vocabulary every part family is drawn with.

Each helper returns one SVG element as text; a drawing is a list of such
elements, painted in order. Numbers are written with at most two decimals.
Outlined shapes get round joins and round ends, so no outline shows a spike
or a square stub.

The renderer keeps a pixel only when it is mostly opaque, so the families
draw flat colour, outlined, at least 2 px thick: no gradients, no opacity,
no hairlines.
"""

import math

INK = "#1a1a1a"   # outline colour shared by every family
SW = 3            # default outline width
WHITE = "#ffffff"
# Fill of eyelids (the closed eyes). Not a colour of its own but a placeholder:
# when the program draws a closed eye it replaces exactly this colour with the
# fill of the head the eyes sit on, recoloured heads included, so the lids
# always match the skin. No other drawing may use it.
LID = "#ff00fe"


# --------------------------------------------------------------------------
# Numbers and attributes
# --------------------------------------------------------------------------

def f(v):
    """A number as short SVG text: at most two decimals, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pt(p):
    """A point (x, y) as path text."""
    return f"{f(p[0])} {f(p[1])}"


def style(fill, stroke, sw, extra=""):
    """Fill and outline attributes; no outline when stroke is None."""
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def turn(rot, cx, cy):
    """A rotation about (cx, cy), spelled out as translate-rotate-translate
    because not every SVG reader knows the three-argument rotate()."""
    return f"translate({f(cx)} {f(cy)}) rotate({f(rot)}) translate({f(-cx)} {f(-cy)})"


# --------------------------------------------------------------------------
# Elements
# --------------------------------------------------------------------------

def circle(cx, cy, r, fill, stroke=INK, sw=SW):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {style(fill, stroke, sw)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, rot=0):
    """An ellipse, turned by rot degrees (clockwise on screen) about its centre."""
    t = f' transform="{turn(rot, cx, cy)}"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(fill, stroke, sw)}{t}/>'


def rect(x, y, w, h, fill, stroke=INK, sw=SW, r=0, rot=0, rc=None):
    """A rectangle with corners rounded by r, turned by rot degrees about
    rc (its own centre unless given)."""
    t = ""
    if rot:
        cx, cy = rc if rc else (x + w / 2, y + h / 2)
        t = f' transform="{turn(rot, cx, cy)}"'
    rr = f' rx="{f(r)}" ry="{f(r)}"' if r else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{rr} {style(fill, stroke, sw)}{t}/>'


def path(d, fill="none", stroke=INK, sw=SW, evenodd=False):
    """A path; with evenodd, a shape inside another one cuts a hole."""
    extra = 'fill-rule="evenodd"' if evenodd else ""
    return f'<path d="{d}" {style(fill, stroke, sw, extra)}/>'


def trace(d, stroke=INK, sw=SW):
    """An unfilled line along the path d."""
    return path(d, "none", stroke, sw)


def line(x1, y1, x2, y2, stroke=INK, sw=SW):
    """A straight line."""
    return trace(f"M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}", stroke, sw)


def cord(d, colour, width):
    """A cord or rope along d: a thick line with its own outline."""
    return [trace(d, INK, width + 5), trace(d, colour, width)]


def pts_d(points, closed=False):
    """Path text of straight segments through the points."""
    return "M" + " L".join(pt(p) for p in points) + (" Z" if closed else "")


def poly(points, fill, stroke=INK, sw=SW, closed=True):
    """A polygon (or, unclosed, a polyline) through the points."""
    return path(pts_d(points, closed), fill, stroke, sw)


def group(items, transform=""):
    """The items as one element, moved by the transform."""
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}>" + "".join(items) + "</g>"


def mirrored(items, axis):
    """The items and their mirror image across the vertical line x = axis."""
    return list(items) + [group(items, f"translate({f(2 * axis)} 0) scale(-1 1)")]


def svg(w, h, items):
    """A whole picture of w x h pixels, transparent where nothing is drawn."""
    body = "".join(f"  {item}\n" for item in items)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}</svg>\n')


# --------------------------------------------------------------------------
# Colour
# --------------------------------------------------------------------------

def shade(hex_colour, k):
    """The colour scaled towards black (k < 1) or towards white (k > 1),
    each channel rounded to the nearest step."""
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    if k <= 1:
        c = [round(v * k) for v in c]
    else:
        t = k - 1
        c = [round(v + (255 - v) * t) for v in c]
    return "#" + "".join(f"{max(0, min(255, v)):02x}" for v in c)


# --------------------------------------------------------------------------
# Points and outlines
# --------------------------------------------------------------------------

def polar(c, a, r):
    """The point at angle a (degrees, 0 = right, 90 = straight up) and
    radius r around c."""
    t = math.radians(a)
    return (c[0] + r * math.cos(t), c[1] - r * math.sin(t))


def arc_pts(cx, cy, rx, ry, a0, a1, steps=24):
    """Points along an ellipse from angle a0 to a1 (degrees, y down, so
    90 is straight down)."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return out


def oval_pts(cx, cy, rx, ry, steps=48):
    """Points round a whole ellipse, the first one not repeated."""
    return arc_pts(cx, cy, rx, ry, 0, 360, steps)[:-1]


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


def star_points(cx, cy, outer, inner, n=5, rot=-90):
    """Corners of an n-pointed star, its first point at angle rot
    (degrees, y down; -90 points straight up)."""
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, outer, inner, fill, stroke=INK, sw=SW):
    """A five-pointed star pointing up."""
    return poly(star_points(cx, cy, outer, inner), fill, stroke, sw)


def heart_d(cx, cy, s):
    """A heart of half-width s whose middle is (cx, cy), tip pointing down."""
    def p(x, y):
        return f"{f(cx + x * s)} {f(cy + y * s)}"
    return (f"M{p(0, 0.85)} C{p(-0.3, 0.6)} {p(-1, 0.2)} {p(-1, -0.28)} "
            f"C{p(-1, -0.78)} {p(-0.42, -0.98)} {p(0, -0.5)} "
            f"C{p(0.42, -0.98)} {p(1, -0.78)} {p(1, -0.28)} "
            f"C{p(1, 0.2)} {p(0.3, 0.6)} {p(0, 0.85)} Z")


def mirror_pts(points, axis):
    """The points mirrored across the vertical line x = axis; a corner mark
    (see smooth) is kept."""
    return [(2 * axis - p[0], p[1]) + tuple(p[2:]) for p in points]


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


def signed_area(pts):
    """The polygon's signed area, positive when it runs clockwise on screen
    (y down)."""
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
