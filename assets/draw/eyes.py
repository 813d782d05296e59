# SPDX-License-Identifier: GPL-3.0-or-later
"""Eyes (Oe1..Oe25): a pair on the Oe layer's canvas, on either side of the
head's middle.

Each design is a function of one eye: its centre x and its side (-1 for the
eye on the viewer's left, +1 for the other), so that slants mirror while
highlights stay on the same side for both eyes.

Each design also has a closed form (CLOSED_EYES, drawn as CLOSED_PARTS with
the same names, written into assets/closed-eyes/), shown instead of the open
eye while the avatar blinks; its lids are filled with LID, which the program
replaces with the head's colour.
"""

import math

from .parts import numbered
from .toolkit import (INK, LID, WHITE, arc_pts, circle, clamp_pts, ellipse, f, group, heart_d, line,
                      oval_pts, path, poly, pt, pts_d, rect, shade, smooth, star_points, trace, turn)

# Eye centres: 35 px either side of x 83, half a pixel left of the head's middle.
EYE_L, EYE_R, EYE_Y = 48, 118, 18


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


def bored_shape(cx, side):
    """The bored eye's heavy lid line y(x) and the white below it."""
    lid = lambda x: EYE_Y - 1 + 0.08 * (x - cx) * side
    return lid, clamp_pts(oval_pts(cx, EYE_Y + 2, 15, 13), top=lid)


def eye_bored(cx, side):
    lid, white = bored_shape(cx, side)
    pupil = clamp_pts(oval_pts(cx + 1, EYE_Y + 5, 6.5, 6.5, 32), top=lid)
    return [path(pts_d(white, True), WHITE, None),
            path(pts_d(pupil, True), INK, None),
            path(pts_d(white, True), "none", INK, 3),
            line(cx - 16, lid(cx - 16), cx + 16, lid(cx + 16), INK, 4.5)]


def angry_shape(cx, side):
    """The angry eye's frowning lid line y(x), sloping down towards the
    head's middle, and the white below it."""
    lid = lambda x: EYE_Y - 6 + 0.55 * (x - cx) * -side
    return lid, clamp_pts(oval_pts(cx, EYE_Y + 1, 15, 15), top=lid)


def eye_angry(cx, side):
    inward = -side
    lid, white = angry_shape(cx, side)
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


def side_shape(cx, side):
    """The side glance's flat lid line y(x) and the white below it."""
    lid = lambda x: EYE_Y - 5
    return lid, clamp_pts(oval_pts(cx, EYE_Y + 1, 16, 14), top=lid)


def eye_side(cx, side):
    lid, white = side_shape(cx, side)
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


def cat_d(cx):
    """The cat eye's almond, before it is turned."""
    return (f"M{f(cx - 17)} {f(EYE_Y)} Q{f(cx)} {f(EYE_Y - 24)} {f(cx + 17)} {f(EYE_Y)} "
            f"Q{f(cx)} {f(EYE_Y + 24)} {f(cx - 17)} {f(EYE_Y)} Z")


def eye_cat(cx, side):
    rot = 12 * side
    return [group([path(cat_d(cx), "#b8e03a", INK, 3),
                   ellipse(cx, EYE_Y, 2.8, 10, INK, None),
                   circle(cx - 6, EYE_Y - 4, 2, WHITE, None)],
                  turn(rot, cx, EYE_Y))]


def eye_squeeze(cx, side):
    inward = -side
    tip = cx + 9 * inward
    back = cx - 9 * inward
    return [poly([(back, EYE_Y - 10), (tip, EYE_Y + 1), (back, EYE_Y + 12)], "none", INK, 5,
                 closed=False)]


# Eyes added after the first twenty: robot screens, made-up eyes with long
# lashes, sewn-on buttons, dollar signs and pleading wet eyes.

ROBOT_METAL = "#aab4be"
ROBOT_SCREEN = "#1d2a33"
ROBOT_GLOW = "#38e0ff"


def eye_robot(cx, side):
    """A screen in a metal bezel with a glowing square pupil."""
    return [rect(cx - 16, EYE_Y - 13, 32, 26, ROBOT_METAL, INK, 3, 6),
            rect(cx - 11, EYE_Y - 8, 22, 16, ROBOT_SCREEN, INK, 2, 3),
            rect(cx - 5, EYE_Y - 5, 10, 10, ROBOT_GLOW, None, 0, 2),
            rect(cx - 3.5, EYE_Y - 3.5, 3.5, 3.5, "#d6fbff", None, 0, 1),
            circle(cx - 13, EYE_Y - 10, 1.5, INK, None),
            circle(cx + 13, EYE_Y - 10, 1.5, INK, None),
            circle(cx - 13, EYE_Y + 10, 1.5, INK, None),
            circle(cx + 13, EYE_Y + 10, 1.5, INK, None)]


GLAM_TURN = 6          # degrees the made-up eye is tilted, outer corner up
GLAM_W = 18            # half its width
GLAM_Y = EYE_Y + 2     # height of its corners
GLAM_UP, GLAM_DOWN = 12, 9   # how far its upper and lower lids bulge


def glam_lid(cx, bulge):
    """The made-up eye's lid bulging by bulge (up when negative) as y(x)."""
    def y_of(x):
        t = min(1.0, max(0.0, (x - cx + GLAM_W) / (2 * GLAM_W)))
        return GLAM_Y + 4 * bulge * t * (1 - t)
    return y_of


def glam_d(cx):
    """The made-up eye's almond, before it is turned."""
    x0, x1 = cx - GLAM_W, cx + GLAM_W
    return (f"M{f(x0)} {f(GLAM_Y)} Q{f(cx)} {f(GLAM_Y - 2 * GLAM_UP)} {f(x1)} {f(GLAM_Y)} "
            f"Q{f(cx)} {f(GLAM_Y + 2 * GLAM_DOWN)} {f(x0)} {f(GLAM_Y)} Z")


def glam_pts(cx, steps=24):
    """The almond as points, upper lid then lower lid."""
    top, bottom = glam_lid(cx, -GLAM_UP), glam_lid(cx, GLAM_DOWN)
    xs = [cx - GLAM_W + 2 * GLAM_W * i / steps for i in range(steps)]
    return [(x, top(x)) for x in xs] + [(2 * cx - x, bottom(2 * cx - x)) for x in xs]


def glam_wing(cx, side, y):
    """The eyeliner's flick out of the outer corner at height y."""
    x = cx + GLAM_W * side
    return trace(f"M{pt((x - 2 * side, y + 0.5))} Q{pt((x + 3 * side, y))} {pt((x + 6 * side, y - 6))}",
                 INK, 4)


def eye_glam(cx, side):
    """An almond eye with a green iris cut by the lids, a heavy liner with a
    flick and three long lashes towards the outer corner."""
    top, bottom = glam_lid(cx, -GLAM_UP), glam_lid(cx, GLAM_DOWN)
    iris = clamp_pts(oval_pts(cx, GLAM_Y, 8, 8, 48), top=top, bottom=bottom)
    pupil = clamp_pts(oval_pts(cx, GLAM_Y, 4, 4, 32), top=top, bottom=bottom)
    liner = trace(f"M{f(cx - GLAM_W)} {f(GLAM_Y)} Q{f(cx)} {f(GLAM_Y - 2 * GLAM_UP)} "
                  f"{f(cx + GLAM_W)} {f(GLAM_Y)}", INK, 4.5)
    lash_items = []
    for dx, a in ((4, 80), (9, 62), (13.5, 42)):
        bx = cx + side * dx
        by = top(bx) - 0.5
        lash_items.append(line(bx, by, bx + side * 5.5 * math.cos(math.radians(a)),
                               by - 5.5 * math.sin(math.radians(a)), INK, 3))
    return [group([path(glam_d(cx), WHITE, None),
                   path(pts_d(iris, True), "#2fa36b", None),
                   path(pts_d(pupil, True), INK, None),
                   circle(cx - 3, GLAM_Y - 2.5, 2.2, WHITE, None),
                   path(glam_d(cx), "none", INK, 3),
                   liner, glam_wing(cx, side, GLAM_Y)] + lash_items,
                  turn(-GLAM_TURN * side, cx, EYE_Y))]


BUTTON = "#2f9fb0"


def eye_button(cx, side):
    """A four-holed button sewn on with a cross of pale thread."""
    holes = [(cx + dx, EYE_Y + dy) for dx in (-3.5, 3.5) for dy in (-3.5, 3.5)]
    thread = "#f5ecd6"
    items = [circle(cx, EYE_Y, 14.5, BUTTON),
             circle(cx, EYE_Y, 10, "none", shade(BUTTON, 0.7), 2.5),
             ellipse(cx - 8, EYE_Y - 8, 3, 1.8, shade(BUTTON, 1.6), None, rot=-45)]
    items += [circle(x, y, 2.2, INK, None) for x, y in holes]
    return items + [line(*holes[0], *holes[3], thread, 2.5), line(*holes[1], *holes[2], thread, 2.5)]


def dollar_d(cx, cy):
    """The S of a dollar sign centred on (cx, cy), 16 px tall."""
    pts = [(5, -5.5), (1, -8), (-4, -6.5), (-4.5, -2.5), (0, 0), (4.5, 2.5), (4, 6.5), (-1, 8), (-5, 5.5)]
    return smooth([(cx + x, cy + y) for x, y in pts], closed=False)


def eye_money(cx, side):
    """A white eye whose iris is a green dollar sign."""
    green = "#0f8a3c"
    return [circle(cx, EYE_Y, 15.5, WHITE),
            trace(dollar_d(cx, EYE_Y), green, 4),
            line(cx, EYE_Y - 12, cx, EYE_Y + 12, green, 3)]


def pleading_brim(cx):
    """The wet brim along the bottom of the pleading eye: the white cut by
    a gently waving line."""
    return clamp_pts(oval_pts(cx, EYE_Y, 15.5, 16, 64),
                     top=lambda x: EYE_Y + 9 + 1.2 * math.sin((x - cx) / 3))


def eye_pleading(cx, side):
    """A big dark brown iris filling most of the eye, two large shines and a
    brim of tears along the lower lid."""
    return [ellipse(cx, EYE_Y, 15.5, 16, WHITE, None),
            ellipse(cx, EYE_Y + 2, 12, 13.5, "#6b3618", None),
            ellipse(cx, EYE_Y + 3, 7, 8, INK, None),
            path(pts_d(pleading_brim(cx), True), "#9fdcff", None),
            ellipse(cx + 6, EYE_Y + 11.5, 2.5, 1.2, WHITE, None),
            ellipse(cx - 4.5, EYE_Y - 4, 5, 5.5, WHITE, None),
            circle(cx + 4.5, EYE_Y + 2, 2.6, WHITE, None),
            ellipse(cx, EYE_Y, 15.5, 16, "none")]


EYES = [eye_round, eye_dot, eye_bean, eye_bored, eye_angry, eye_happy, eye_cross,
        eye_star, eye_friendly, eye_heart, eye_sleepy, eye_wink, eye_anime,
        eye_tearful, eye_surprised, eye_dizzy, eye_side, eye_googly, eye_cat,
        eye_squeeze, eye_robot, eye_glam, eye_button, eye_money, eye_pleading]


PARTS = numbered("Oe", "Oe", [lambda one=one: pair(one) for one in EYES])


# --------------------------------------------------------------------------
# Closed eyes
# --------------------------------------------------------------------------
#
# Each closed eye is drawn instead of its open eye while the avatar blinks.
# A lid filled with LID (which the program turns into the head's colour)
# covers everything the open eye draws, outlined as the open eye is; across
# it runs the seam where the lids meet, with lashes at the outer corner for
# the eyes that have lashes or a lid line. Marks that already look shut stay
# as they are, over a patch of lid.

SEAM = 4      # width of the line where the lids meet
LASH = 3      # width of a lash


def curve(cx, y, sag, tilt=0.0):
    """The line y(x) through (cx, y), sloping by tilt and bending up by sag
    at 17 px either side, so its middle hangs lowest."""
    return lambda x: y + tilt * (x - cx) - sag * ((x - cx) / 17) ** 2


def bend(x0, x1, y_of, sw=SEAM):
    """The line y_of(x) (a curve() or any other parabola) from x0 to x1,
    written as the quadratic curve it is."""
    xm = (x0 + x1) / 2
    ctrl = (xm, 2 * y_of(xm) - (y_of(x0) + y_of(x1)) / 2)
    return trace(f"M{pt((x0, y_of(x0)))} Q{pt(ctrl)} {pt((x1, y_of(x1)))}", INK, sw)


def inside(outline, p):
    """Whether the point p lies inside the closed outline (a list of points)."""
    x, y = p
    hit = False
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def span(outline, cx, y_of):
    """The x range, about cx, over which the line y_of(x) stays inside the
    outline, each end found to a hundredth of a pixel."""
    def edge(step):
        a, b = cx, cx + step
        while inside(outline, (b, y_of(b))):
            a, b = b, b + step
        for _ in range(20):
            m = (a + b) / 2
            a, b = (m, b) if inside(outline, (m, y_of(m))) else (a, m)
        return a
    return edge(-1), edge(1)


def seam(outline, cx, y_of, sw=SEAM, inset=1.2):
    """The seam along y_of(x) from one side of the lid's outline to the
    other, and its two ends' x. It stops inset px short of the outline's
    middle so that its round ends stay within the outline."""
    x0, x1 = span(outline, cx, y_of)
    x0, x1 = x0 + inset, x1 - inset
    return bend(x0, x1, y_of, sw), (x0, x1)


def lashes(y_of, ends, side, angles=(-20, 25), length=6):
    """Lashes fanning out from the seam's outer end (the one on the eye's
    side), at the given angles in degrees below the horizontal."""
    x = ends[1] if side > 0 else ends[0]
    y = y_of(x)
    return [line(x, y, x + side * length * math.cos(math.radians(a)), y + length * math.sin(math.radians(a)),
                 INK, LASH) for a in angles]


def dome(arc, sw):
    """The lid behind an arc drawn sw wide: the area the arc closes on,
    grown by the arc's half width so that it hides the arc too."""
    return path(pts_d(arc, True), LID, LID, sw)


def cubic_pts(d, steps=12):
    """Points along a path made of one M and C segments only."""
    nums = [float(v) for v in d.replace("M", " ").replace("C", " ").replace("Z", " ").split()]
    p = list(zip(nums[0::2], nums[1::2]))
    out = []
    for i in range(0, len(p) - 1, 3):
        p0, p1, p2, p3 = p[i:i + 4]
        for j in range(steps):
            t = j / steps
            u = 1 - t
            out.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * e
                             for a, b, c, e in zip(p0, p1, p2, p3)))
    return out


def closed_round(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 14.5, 14.5), cx, curve(cx, EYE_Y + 5, 4.5))
    return [circle(cx, EYE_Y, 14.5, LID), s]


def closed_dot(cx, side):
    # no outline to follow: a bare patch of lid, and the seam is the eye
    return [ellipse(cx, EYE_Y, 7.5, 10, LID, None),
            bend(cx - 7, cx + 7, curve(cx, EYE_Y + 3, 3 * (17 / 7) ** 2))]


def closed_bean(cx, side):
    return [ellipse(cx, EYE_Y, 9, 16.5, LID, None),
            bend(cx - 8.5, cx + 8.5, curve(cx, EYE_Y + 4.5, 4 * (17 / 8.5) ** 2), 4.5)]


def closed_bored(cx, side):
    lid, white = bored_shape(cx, side)
    # low and flat, along the heavy lid
    s, _ = seam(white, cx, curve(cx, EYE_Y + 9, 1.5, 0.08 * side))
    return [path(pts_d(white, True), LID, INK, 3), s,
            line(cx - 16, lid(cx - 16), cx + 16, lid(cx + 16), INK, 4.5)]


def closed_angry(cx, side):
    lid, white = angry_shape(cx, side)
    # slanted like the frowning lid
    s, _ = seam(white, cx, curve(cx, EYE_Y + 6, 1, -0.4 * side))
    return [path(pts_d(white, True), LID, INK, 3), s,
            line(cx - 16, lid(cx - 16), cx + 16, lid(cx + 16), INK, 4.5)]


def closed_happy(cx, side):
    # already shut
    arc = arc_pts(cx, EYE_Y + 8, 12.5, 12, 195, 345)
    return [dome(arc, 5)] + eye_happy(cx, side)


def closed_cross(cx, side):
    # already shut
    return [rect(cx - 10, EYE_Y - 10, 20, 20, LID, None)] + eye_cross(cx, side)


def closed_star(cx, side):
    star = star_points(cx, EYE_Y + 1, 17, 7.5)
    tip_x, tip_y = star[2]                     # the right-hand point
    s, _ = seam(star, cx, curve(cx, tip_y + 6.5, 6.5 * (17 / (tip_x - cx)) ** 2))
    return [poly(star, LID, INK, 2.5), s]


def closed_friendly(cx, side):
    y_of = curve(cx, EYE_Y + 6, 5.5)
    s, ends = seam(oval_pts(cx, EYE_Y, 13.5, 16), cx, y_of)
    return [ellipse(cx, EYE_Y, 13.5, 16, LID), s] + lashes(y_of, ends, side)


def closed_heart(cx, side):
    d = heart_d(cx, EYE_Y + 1, 17)
    y_of = curve(cx, EYE_Y + 7, 7)
    s, ends = seam(cubic_pts(d), cx, y_of)
    return [path(d, LID, INK, 2.5), s] + lashes(y_of, ends, side)


def closed_sleepy(cx, side):
    # already shut
    return [dome(arc_pts(cx, EYE_Y - 4, 13, 11, 20, 160), 4.5)] + eye_sleepy(cx, side)


def closed_wink(cx, side):
    if side < 0:
        return closed_friendly(cx, side)
    # the winking eye is already shut
    return [dome(arc_pts(cx, EYE_Y + 9, 12.5, 11, 200, 340), 5)] + eye_wink(cx, side)


def closed_anime(cx, side):
    # the heavy upper lash line and its flick stay; the seam is curved and
    # as heavy as they are
    y_of = curve(cx, EYE_Y + 9, 9)
    s, ends = seam(oval_pts(cx, EYE_Y + 1.5, 15, 15), cx, y_of, 5)
    return ([circle(cx, EYE_Y + 1.5, 15, LID)] + eye_anime(cx, side)[-2:]
            + [s] + lashes(y_of, ends, side))


def closed_tearful(cx, side):
    y_of = curve(cx, EYE_Y + 2, 4.5)
    s, ends = seam(oval_pts(cx, EYE_Y - 3, 13.5, 12.5), cx, y_of)
    # the tear is on the cheek, so it stays
    return ([ellipse(cx, EYE_Y - 3, 13.5, 12.5, LID), s] + lashes(y_of, ends, side)
            + eye_tearful(cx, side)[-1:])


def closed_surprised(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 16, 16), cx, curve(cx, EYE_Y + 5, 4.5))
    return [circle(cx, EYE_Y, 16, LID), s]


def closed_dizzy(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 15.5, 15.5), cx, curve(cx, EYE_Y + 4, 3.5))
    return [circle(cx, EYE_Y, 15.5, LID), s]


def closed_side(cx, side):
    lid, white = side_shape(cx, side)
    s, _ = seam(white, cx, curve(cx, EYE_Y + 8, 1.5))
    return [path(pts_d(white, True), LID, INK, 3), s,
            line(cx - 17, lid(cx - 17), cx + 17, lid(cx + 17), INK, 4.5)]


def closed_googly(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 16, 16), cx, curve(cx, EYE_Y + 5, 4.5))
    return [circle(cx, EYE_Y, 16, LID), s]


def closed_cat(cx, side):
    # a contented curve from corner to corner, turned with the almond
    top = [(cx + 17 - 34 * i / 24, EYE_Y - 48 * (i / 24) * (1 - i / 24)) for i in range(24)]
    almond = top + [(2 * cx - x, 2 * EYE_Y - y) for x, y in top]
    s, _ = seam(almond, cx, curve(cx, EYE_Y + 5, 5))
    return [group([path(cat_d(cx), LID, INK, 3), s], turn(12 * side, cx, EYE_Y))]


def closed_squeeze(cx, side):
    # already shut: the mark stays, over the lid between its arms
    tip, back = cx - 9 * side, cx + 9 * side
    return [poly([(back, EYE_Y - 10), (tip, EYE_Y + 1), (back, EYE_Y + 12)], LID, None)] + eye_squeeze(cx, side)


def closed_robot(cx, side):
    # the shutter comes down over the whole bezel; its seam is straight
    bezel = [(cx - 16, EYE_Y - 13), (cx + 16, EYE_Y - 13), (cx + 16, EYE_Y + 13), (cx - 16, EYE_Y + 13)]
    s, _ = seam(bezel, cx, curve(cx, EYE_Y + 3, 0), inset=2)
    return [rect(cx - 16, EYE_Y - 13, 32, 26, LID, INK, 3, 6), s]


def closed_glam(cx, side):
    # the liner lies along the seam, its flick still up at the outer corner,
    # and the three lashes hang from the closed lid
    y_of = curve(cx, GLAM_Y + 6, 6)
    s, ends = seam(glam_pts(cx), cx, y_of, 4.5, inset=2.2)
    x_out = ends[1] if side > 0 else ends[0]
    hang = []
    for k, a in ((0, 30), (1, 55), (2, 80)):
        x = x_out - side * 4.5 * k
        y = y_of(x)
        hang.append(line(x, y, x + side * 5.5 * math.cos(math.radians(a)), y + 5.5 * math.sin(math.radians(a)),
                         INK, LASH))
    return [group([path(glam_d(cx), LID, INK, 3), s, glam_wing(cx, side, y_of(x_out))] + hang,
                  turn(-GLAM_TURN * side, cx, EYE_Y))]


def closed_button(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 14.5, 14.5), cx, curve(cx, EYE_Y + 5, 4.5))
    return [circle(cx, EYE_Y, 14.5, LID), s]


def closed_money(cx, side):
    s, _ = seam(oval_pts(cx, EYE_Y, 15.5, 15.5), cx, curve(cx, EYE_Y + 5, 4.5))
    return [circle(cx, EYE_Y, 15.5, LID), s]


def closed_pleading(cx, side):
    # the lid covers the white, tears and all, outlined as the white is
    s, _ = seam(oval_pts(cx, EYE_Y, 15.5, 16), cx, curve(cx, EYE_Y + 6, 5.5))
    return [ellipse(cx, EYE_Y, 15.5, 16, LID), s]


CLOSED_EYES = [closed_round, closed_dot, closed_bean, closed_bored, closed_angry, closed_happy,
               closed_cross, closed_star, closed_friendly, closed_heart, closed_sleepy, closed_wink,
               closed_anime, closed_tearful, closed_surprised, closed_dizzy, closed_side,
               closed_googly, closed_cat, closed_squeeze, closed_robot, closed_glam, closed_button,
               closed_money, closed_pleading]


CLOSED_PARTS = numbered("Oe", "Oe", [lambda one=one: pair(one) for one in CLOSED_EYES])
