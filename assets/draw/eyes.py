# SPDX-License-Identifier: GPL-3.0-or-later
"""Eyes (Oe1..Oe20): a pair on the Oe layer's canvas, on either side of the
head's middle.

Each design is a function of one eye: its centre x and its side (-1 for the
eye on the viewer's left, +1 for the other), so that slants mirror while
highlights stay on the same side for both eyes.
"""

import math

from .parts import numbered
from .toolkit import (INK, WHITE, arc_pts, circle, clamp_pts, ellipse, f, group, heart_d, line, oval_pts,
                      path, poly, pts_d, star_points, turn)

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


PARTS = numbered("Oe", "Oe", [lambda one=one: pair(one) for one in EYES])
