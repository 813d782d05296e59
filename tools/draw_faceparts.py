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


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=SW, rot=0):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(fill, stroke, sw)}{t}/>'


def rect(x, y, w, h, fill, stroke=INK, sw=SW, r=0, rot=0, rc=None):
    t = ""
    if rot:
        cx, cy = rc if rc else (x + w / 2, y + h / 2)
        t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"'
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
