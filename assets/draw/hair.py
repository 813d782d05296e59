# SPDX-License-Identifier: GPL-3.0-or-later
"""Hair (Ch1..Ch27) on the Ch layer's canvas, round the default head.

Brows start near y 120 here and the eyes reach the head's sides, so fringes
stop above y 118 and side hair stays thin at eye level. Most styles are a
cap: an outline over the crown, from ear to ear, then back along the face
through a fringe; a hair colour gives its fill, shading lines, shine and
outline.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, SW, bumpy_then_smooth, circle, ellipse, mirror_pts, path, polar, poly, rect,
                      scallops, smooth, trace)

HW, HH = geometry.canvas("Ch")
HEAD = geometry.head_in("Ch")
HC = (HEAD.cx, HEAD.cy)   # the head's centre
HR = HEAD.width / 2       # the head's radius

# base, shade, light, outline
HAIR = {
    "black": ("#2e2c36", "#1b1a21", "#5a5870", "#0c0b10"),
    "darkbrown": ("#5b3419", "#40230f", "#86552c", "#1e1007"),
    "brown": ("#8c5429", "#6b3d1b", "#b97a42", "#2e1707"),
    "chestnut": ("#a5481f", "#7d3314", "#d0703a", "#3a1405"),
    "blond": ("#f7e07a", "#dfba45", "#fff3bd", "#6e4d0c"),
    "ginger": ("#e8692b", "#c04d17", "#ff9a5c", "#5a1e05"),
    "grey": ("#bdbdc6", "#93939f", "#e6e6ee", "#45454f"),
    "silver": ("#dcdce6", "#b0b0c0", "#f7f7ff", "#4a4a5c"),
    "blue": ("#3f7fe6", "#2a5cb8", "#86b6ff", "#0e2656"),
    "pink": ("#f26aab", "#cf4689", "#ffb0d4", "#5e1038"),
    "purple": ("#8c5ad6", "#6a3cb0", "#b892f0", "#2a104e"),
    "green": ("#46c46a", "#2c9a4c", "#8ae6a2", "#0c3a1a"),
}


def hp(a, r):
    """The point at angle a (degrees, 90 = straight up) and r outside the
    head's edge (inside when negative)."""
    return polar(HC, a, HR + r)


def hair_fill(d, col):
    base, _, _, out = HAIR[col]
    return path(d, base, out, SW)


def hair_lines(col, paths, sw=2.5):
    return [trace(p, HAIR[col][1], sw) for p in paths]


def shine(col, a0, a1, r_out, r_in, steps=10):
    """A light crescent hugging the crown: its tips at r_out, its middle
    reaching in to r_in (radii relative to the head's edge)."""
    pts = []
    for i in range(steps + 1):
        pts.append(hp(a0 + (a1 - a0) * i / steps, r_out))
    for i in range(steps - 1, 0, -1):
        s = math.sin(math.pi * i / steps)
        pts.append(hp(a0 + (a1 - a0) * i / steps, r_out - (r_out - r_in) * s))
    return path(smooth(pts), HAIR[col][2], None)


def crown_r(a, top, side):
    """Radius (relative to the head's edge) of a hair outline that is `top`
    above the head at the crown and `side` beside it at ear level."""
    s = max(0.0, math.sin(math.radians(a)))
    return side + (top - side) * s


def cap(top=8, side_a=-8, side_out=5, side_in=-7, temple_in=-13, fringe=None, ro=None, step=8):
    """Outline of a hair cap: over the crown from the right ear to the left
    ear, then back along the face through the fringe (given left to right)."""
    outer = []
    a = side_a
    while a < 180 - side_a:
        outer.append(hp(a, ro(a) if ro else crown_r(a, top, side_out)))
        a += step
    outer.append(hp(180 - side_a, ro(180 - side_a) if ro else side_out))
    inner = [hp(180 - side_a, side_in), hp(168, side_in - 1), hp(150, temple_in)]
    if fringe is None:
        fringe = [(70, 104), (100, 96), (133, 94), (167, 96), (197, 104)]
    inner += list(fringe)
    inner += [hp(30, temple_in), hp(12, side_in - 1), hp(side_a, side_in)]
    return outer + inner


def hair_short_black():
    c = "black"
    fr = [(68, 106), (84, 100, True), (92, 108, True), (108, 98, True), (118, 106, True), (134, 97, True),
          (146, 105, True), (162, 97, True), (174, 106, True), (190, 99, True), (198, 106)]
    b = [hair_fill(smooth(cap(top=6, fringe=fr)), c)]
    b.append(shine(c, 130, 60, 2, -8))
    b += hair_lines(c, ["M100,86 Q110,78 124,76", "M150,78 Q166,80 176,90"])
    return b


def mirror_x(pts):
    """The points mirrored across the middle of the canvas."""
    return mirror_pts(pts, HW / 2)


def long_outline(fringe, pointed=True, top=9, side=10):
    """Hair falling straight past the chin, beside the face, to y ~ 292."""
    pts = [(30, 286), (24, 240), (26, 190)]
    pts += [hp(a, crown_r(a, top, side)) for a in range(172, 7, -12)]
    pts += [(241, 190), (243, 240), (237, 286)]
    if pointed:
        pts += [(227, 296, True), (217, 288), (207, 298, True)]
    else:
        pts[-1] = pts[-1] + (True,)
        pts[0] = pts[0] + (True,)
        pts += [(237, 292, True), (197, 292, True)]
    pts += [(197, 290) + ((True,) if not pointed else ()), (206, 250), (214, 214), hp(-12, -7), hp(10, -9),
            hp(30, -13)]
    pts += list(fringe)
    pts += [hp(150, -13), hp(170, -9), hp(192, -7), (53, 214), (61, 250),
            (70, 290) + ((True,) if not pointed else ())]
    if pointed:
        pts += [(60, 298, True), (50, 288), (40, 296, True)]
    else:
        pts += [(70, 292, True), (30, 292, True)]
    return pts


def hair_long_straight():
    c = "brown"
    fr = [(197, 106), (167, 96), (150, 94), (133.5, 84, True), (117, 94), (100, 96), (70, 106)]
    b = [hair_fill(smooth(long_outline(fr)), c)]
    b.append(shine(c, 130, 55, 6, -5))
    b += hair_lines(c, ["M40,200 Q36,240 44,280", "M226,200 Q232,240 224,280",
                        "M133.5,84 L133.5,68", "M120,92 Q90,96 70,118", "M147,92 Q177,96 197,118"])
    return b


def hair_curly_red():
    c = "ginger"
    outer = [hp(a, crown_r(a, 14, 10)) for a in range(-16, 197, 14)]
    inner = [hp(196, -6), hp(176, -8), hp(156, -14), (74, 110), (92, 116), (112, 108), (133, 116),
             (154, 108), (174, 116), (194, 110), hp(24, -14), hp(4, -8), hp(-16, -6)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = [hair_fill(scallops(pts, 0.28), c)]
    b.append(shine(c, 128, 64, 8, -4))
    curls = []
    for (x, y) in [(60, 110), (92, 88), (128, 74), (166, 84), (204, 108), (40, 150), (226, 150), (110, 100), (150, 98)]:
        curls.append(f"M{x - 6},{y + 3} Q{x - 6},{y - 7} {x + 2},{y - 6} Q{x + 8},{y - 3} {x + 5},{y + 4}")
    b += hair_lines(c, curls)
    return b


def hair_afro():
    c = "darkbrown"
    cx, cy = 133.5, 122
    outer = [(cx + 124 * math.cos(math.radians(a)), cy - 114 * math.sin(math.radians(a))) for a in range(205, -26, -15)]
    inner = [hp(-8, -6), hp(12, -9), hp(32, -13), (196, 108), (167, 98), (133.5, 95), (100, 98), (71, 108),
             hp(148, -13), hp(168, -9), hp(188, -6)]
    b = [hair_fill(bumpy_then_smooth(outer, 0.22, inner), c)]
    blobs = []
    for (x, y) in [(70, 50), (110, 30), (156, 28), (198, 48), (40, 100), (228, 98), (30, 150), (238, 150),
                   (90, 70), (176, 68), (133, 58)]:
        blobs.append(f"M{x - 7},{y + 4} Q{x - 8},{y - 7} {x + 1},{y - 7} Q{x + 9},{y - 5} {x + 7},{y + 3}")
    b += hair_lines(c, blobs)
    b.append(path(smooth([(60, 40), (96, 18), (140, 10), (120, 22), (84, 36)]), HAIR[c][2], None))
    return b


def hair_default_brown():
    c = "brown"
    # short and tousled, with tufts over the ears that still show under a cap
    outer = [hp(-14, -4, ), (242, 186, True), hp(-2, 10), hp(8, 6)]
    for a in range(20, 170, 12):
        outer.append(hp(a, crown_r(a, 10, 6) + (5 if (a // 12) % 2 else 0)))
    outer += [hp(172, 6), hp(182, 10), (25, 186, True), hp(194, -4)]
    inner = [hp(186, -8), hp(168, -9), hp(150, -13), (68, 114, True), (80, 100), (94, 114, True), (108, 98),
             (124, 112, True), (140, 96), (158, 110, True), (174, 96), (192, 108, True), (199, 104)]
    inner += [hp(30, -13), hp(12, -9), hp(-6, -8)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 132, 58, 4, -6))
    b += hair_lines(c, ["M88,84 Q100,74 116,72", "M150,70 Q170,72 182,84", "M50,140 Q44,158 40,172",
                        "M217,140 Q223,158 227,172"])
    return b


def hair_spiky_blond():
    c = "blond"
    pts = [hp(-10, -6), hp(-6, 14, ), hp(4, 8)]
    a = 12
    i = 0
    while a < 170:
        tip = 18 + 22 * math.sin(math.radians(a))
        pts.append(hp(a, tip) + (True,))
        pts.append(hp(a + 10, 6 + 4 * math.sin(math.radians(a))))
        a += 20
        i += 1
    pts += [hp(184, 14), hp(190, -6)]
    fr = [hp(170, -10), hp(150, -14), (70, 104), (80, 114, True), (94, 100), (108, 116, True), (122, 100),
          (136, 116, True), (150, 100), (164, 116, True), (178, 100), (192, 114, True), (198, 104),
          hp(30, -14), hp(10, -10)]
    b = [hair_fill(smooth(pts + fr), c)]
    b.append(shine(c, 126, 64, 2, -9))
    b += hair_lines(c, ["M96,80 L90,64", "M133,72 L133,52", "M170,80 L178,64"])
    return b


def hair_bald_fringe():
    c = "grey"
    left = [(62, 124), (46, 112), (30, 118), (20, 134), (24, 150), (16, 164), (24, 182), (40, 192), (54, 186),
            (50, 170), (46, 152), (54, 136)]
    b = [hair_fill(scallops(left, 0.3), c)]
    b.append(hair_fill(scallops(mirror_x(left), 0.3), c))
    # a last proud curl on top
    b.append(trace("M118,72 Q112,52 128,48 Q146,46 142,62 Q138,72 130,66", HAIR[c][3], 7))
    b.append(trace("M118,72 Q112,52 128,48 Q146,46 142,62 Q138,72 130,66", HAIR[c][0], 3))
    b += hair_lines(c, ["M32,140 Q38,150 34,162", "M235,140 Q229,150 233,162"])
    return b


def hair_ponytail():
    c = "chestnut"
    tail = [(206, 96), (232, 78), (258, 96), (266, 136), (258, 180), (264, 222), (250, 264, True), (244, 226),
            (236, 186), (238, 140), (226, 112)]
    b = [hair_fill(smooth(tail), c)]
    b += hair_lines(c, ["M250,110 Q256,150 248,190", "M246,200 Q252,226 250,250"])
    pts = cap(top=6, side_out=4, side_in=-7, fringe=[(64, 120), (88, 96), (133, 84), (178, 96), (203, 120)])
    b.append(hair_fill(smooth(pts), c))
    b.append(shine(c, 128, 70, 2, -8))
    b += hair_lines(c, ["M100,92 Q150,76 208,96", "M76,112 Q120,74 210,98", "M133,86 Q176,80 214,100"])
    b.append(ellipse(218, 98, 10, 15, "#5ec8e6", INK, SW, rot=-40))
    return b


def hair_punk_crest():
    c = "green"
    tips = [(132, 0, -4), (122, 42, 1), (113, 8, 0), (104, 58, 1), (97, 10, 0), (90, 62, 1), (83, 10, 0),
            (76, 58, 1), (67, 8, 0), (58, 42, 1), (48, 0, -4)]
    pts = []
    for a, r, t in tips:
        p = hp(a, r)
        pts.append(p + (True,) if t == 1 else p)
    pts += [hp(60, -10), hp(90, -12), hp(120, -10)]
    b = []
    b.append(hair_fill(smooth(pts), c))
    b += hair_lines(c, ["M133.5,72 L133.5,20"])
    return b


def hair_pigtails():
    c = "ginger"
    tail = [(50, 128), (30, 132), (12, 160), (8, 204), (18, 240, True), (26, 206), (36, 178), (52, 156)]
    b = [hair_fill(smooth(tail), c)]
    b.append(hair_fill(smooth(mirror_x(tail)), c))
    b += hair_lines(c, ["M22,170 Q16,196 20,222", "M251,170 Q257,196 253,222"])
    fr = [(70, 110), (86, 104), (102, 114), (118, 104), (133.5, 96, True), (149, 104), (165, 114), (181, 104),
          (197, 110)]
    b.append(hair_fill(smooth(cap(top=7, side_out=4, fringe=fr)), c))
    b.append(shine(c, 128, 62, 3, -7))
    b += hair_lines(c, ["M133.5,96 L133.5,70"])
    for x, k in ((36, 1), (237, -1)):
        b.append(poly([(x, 138), (x - 16, 126), (x - 16, 152)], "#3a7be8"))
        b.append(poly([(x, 138), (x + 16, 126), (x + 16, 152)], "#3a7be8"))
        b.append(circle(x, 138, 6, "#6aa4ff"))
    return b


def hair_bob():
    c = "black"
    pts = [(236, 236), (246, 200), (244, 150)] + [hp(a, crown_r(a, 9, 14)) for a in range(16, 170, 12)] + \
          [(23, 150), (21, 200), (31, 236), (50, 246), (70, 238, True), (60, 214), (50, 186), hp(170, -8),
           hp(150, -13), (64, 112, True), (100, 115), (133.5, 116), (167, 115), (203, 112, True), hp(30, -13),
           hp(10, -8), (217, 186), (207, 214), (197, 238, True), (217, 246)]
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 134, 60, 4, -8))
    b += hair_lines(c, ["M36,160 Q34,200 44,232", "M231,160 Q233,200 223,232"])
    b += hair_lines(c, ["M90,114 L92,102", "M120,116 L121,102", "M147,116 L146,102", "M177,114 L175,102"])
    return b


def hair_quiff():
    c = "black"
    b = [hair_fill(smooth(cap(top=3, side_out=3, side_in=-6, fringe=[(70, 104), (133, 96), (197, 104)])), c)]
    q = [(72, 106), (64, 74), (82, 42), (118, 22), (164, 16), (204, 26), (220, 44), (200, 44), (180, 52),
         (200, 70), (202, 100), (178, 90), (150, 86), (118, 90), (94, 100)]
    b.append(hair_fill(smooth(q), c))
    b.append(path(smooth([(84, 50), (116, 30), (160, 24), (126, 38), (96, 60)]), HAIR[c][2], None))
    b += hair_lines(c, ["M86,86 Q100,52 150,44 Q184,42 190,60", "M104,92 Q120,66 160,62 Q180,62 186,76"])
    return b


def hair_mohawk():
    c = "blue"
    fin = [(116, 108), (112, 80), (100, 62, True), (114, 62), (106, 36, True), (120, 40), (116, 12, True),
           (130, 24), (136, 2, True), (144, 22), (156, 10, True), (152, 38), (166, 32, True), (158, 58),
           (170, 56, True), (154, 80), (151, 108)]
    b = []
    b.append(hair_fill(smooth(fin), c))
    b.append(trace("M124,96 Q122,60 132,30", HAIR[c][2], 4))
    b += hair_lines(c, ["M143,100 Q146,70 142,40"])
    return b


def hair_side_part():
    c = "blond"
    fr = [(64, 112), (80, 88), (94, 76, True), (118, 90), (150, 100), (178, 108), (199, 118, True)]
    b = [hair_fill(smooth(cap(top=8, side_out=5, fringe=fr)), c)]
    b.append(shine(c, 135, 100, 4, -6))
    b += hair_lines(c, ["M94,76 L100,66", "M104,80 Q150,78 196,108", "M112,70 Q160,70 206,100",
                        "M84,92 Q74,108 70,112"])
    return b


def hair_buns():
    c = "purple"
    b = []
    for x in (62, 205):
        b.append(circle(x, 66, 32, HAIR[c][0], HAIR[c][3], SW))
        b.append(trace(f"M{x - 14},{60} Q{x - 4},{44} {x + 12},{54} Q{x + 18},{72} {x},{76}", HAIR[c][1], 3))
        b.append(circle(x - 10, 54, 6, HAIR[c][2], None))
    fr = [(70, 106), (96, 98), (133.5, 88, True), (171, 98), (197, 106)]
    b.append(hair_fill(smooth(cap(top=5, side_out=4, fringe=fr)), c))
    b.append(shine(c, 120, 62, 2, -7))
    b += hair_lines(c, ["M133.5,88 L133.5,68", "M96,98 Q110,86 128,80", "M171,98 Q157,86 139,80"])
    for x, ang in ((86, 40), (181, -40)):
        b.append(ellipse(x, 86, 7, 12, "#ffd24a", INK, SW, rot=ang))
    return b


def rope(d, col, width=13):
    base, sh, _, out = HAIR[col]
    return [trace(d, out, width + 5), trace(d, base, width)]


def hair_dreadlocks():
    c = "darkbrown"
    b = []
    side_locks = ["M52,120 Q30,180 36,262", "M62,128 Q48,190 58,248", "M44,112 Q18,160 18,226",
                  "M72,122 Q66,170 74,214"]
    for d in side_locks:
        b += rope(d, c)
    for d in side_locks:
        nums = [float(v) for v in d.replace("M", "").replace("Q", " ").replace(",", " ").split()]
        m = "M{},{} Q{},{} {},{}".format(HW - nums[0], nums[1], HW - nums[2], nums[3], HW - nums[4], nums[5])
        b += rope(m, c)
    outer = [hp(a, crown_r(a, 10, 6)) for a in range(-10, 191, 10)]
    inner = [hp(190, -8), hp(168, -10), hp(150, -14), (70, 104), (133.5, 96), (197, 104), hp(30, -14),
             hp(12, -10), hp(-10, -8)]
    b.append(hair_fill(bumpy_then_smooth(list(reversed(outer)), 0.18, list(reversed(inner))), c))
    for d in ["M86,92 L84,110", "M108,90 L106,111", "M133.5,88 L133.5,110", "M159,90 L161,111",
              "M181,92 L183,110"]:
        b += rope(d, c, 11)
    b += hair_lines(c, ["M70,80 Q100,60 130,60", "M150,62 Q180,66 200,84"])
    # bands on some locks
    for (x, y) in [(33, 238), (234, 238), (20, 206), (247, 206)]:
        b.append(rect(x - 9, y - 4, 18, 8, "#e8c040", INK, 2.5, 2))
    return b


def braid(x0, y0, n, lean, col, tie):
    base, sh, _, out = HAIR[col]
    b = []
    x, y = x0, y0
    for i in range(n):
        rot = 28 if i % 2 else -28
        b.append(ellipse(x + (5 if i % 2 else -5), y, 12, 9, base, out, SW, rot=rot))
        y += 14
        x += lean
    tip = [(x - 6, y - 6), (x - 12, y + 18, True), (x, y + 10), (x + 12, y + 18, True), (x + 6, y - 6)]
    b.append(path(smooth(tip), base, out, SW))
    b.append(rect(x - 10, y - 10, 20, 8, tie, INK, 2.5, 3))
    return b


def hair_braids():
    c = "blond"
    b = braid(38, 160, 8, -0.5, c, "#e8405a") + braid(235, 160, 8, 0.5, c, "#e8405a")
    fr = [(68, 112), (92, 102), (120, 96), (133.5, 86, True), (147, 96), (175, 102), (199, 112)]
    b.append(hair_fill(smooth(cap(top=7, side_out=6, side_in=-6, fringe=fr)), c))
    b.append(shine(c, 126, 64, 3, -7))
    b += hair_lines(c, ["M133.5,86 L133.5,66", "M120,96 Q98,96 80,108", "M147,96 Q169,96 187,108"])
    return b


def hair_wavy_chestnut():
    c = "chestnut"
    outer = [(240, 204), (246, 180)] + [hp(a, crown_r(a, 9, 12)) for a in range(6, 175, 14)] + [(21, 180),
                                                                                               (27, 204)]
    rest = [(14, 214, True), (36, 212), (52, 198), hp(186, -8), hp(168, -10), hp(150, -14), (68, 112),
            (86, 98), (104, 108), (124, 94), (146, 104), (168, 92), (188, 104), (200, 108), hp(30, -14),
            hp(12, -10), hp(-6, -8), (215, 198), (231, 212), (253, 214, True)]
    b = [hair_fill(bumpy_then_smooth(list(reversed(outer)), 0.12, list(reversed(rest))), c)]
    b.append(shine(c, 130, 62, 4, -6))
    b += hair_lines(c, ["M86,98 Q94,80 112,74", "M124,94 Q140,74 160,72", "M168,92 Q186,84 196,92",
                        "M38,170 Q34,190 42,204", "M229,170 Q233,190 225,204"])
    return b


def hair_emo():
    c = "black"
    pts = [hp(-20, -4), (236, 214, True), hp(-8, 4), (246, 160, True), hp(10, 6), (244, 118, True)]
    pts += [hp(a, crown_r(a, 9, 7)) for a in range(30, 171, 14)]
    pts += [(22, 124, True), hp(182, 6), (26, 176, True), hp(194, 2), (34, 214, True), hp(200, -5),
            hp(184, -9), hp(164, -11), (66, 100), (86, 96), (112, 100), (136, 106), (152, 118, True),
            (156, 108), (176, 118), (190, 132, True), (194, 122), (206, 136, True), hp(16, -10), hp(-6, -8)]
    b = [hair_fill(smooth(pts), c)]
    streak = [(110, 72), (134, 74), (160, 88), (184, 110), (196, 126, True), (176, 108), (150, 94), (124, 84)]
    b.append(path(smooth(streak), "#3f7fe6", None))
    b.append(shine(c, 140, 100, 4, -6))
    b += hair_lines(c, ["M80,90 Q120,84 160,104"])
    return b


def hair_messy():
    c = "ginger"
    jit = [6, 16, 4, 20, 8, 24, 5, 18, 10, 26, 6, 15, 9, 22, 5, 17, 7]
    pts = [hp(-12, -6), (240, 190, True), hp(-2, 8)]
    a = 8
    i = 0
    while a < 176:
        r = crown_r(a, 8, 6) + jit[i % len(jit)]
        pts.append(hp(a + (4 if i % 3 == 0 else -3), r) + ((True,) if i % 2 else ()))
        a += 11
        i += 1
    pts += [hp(182, 8), (26, 194, True), hp(192, -6), hp(176, -9), hp(154, -13), (70, 108), (82, 116, True),
            (96, 102), (110, 112, True), (128, 98), (142, 116, True), (156, 100), (176, 114, True), (186, 100),
            (200, 108), hp(26, -13), hp(6, -9)]
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 128, 70, 2, -8))
    b += hair_lines(c, ["M80,74 L94,90", "M150,64 L140,84", "M196,78 L182,92", "M120,60 Q124,72 118,82"])
    return b


def hair_slicked():
    c = "darkbrown"
    fr = [(62, 122), (76, 98), (100, 86), (133.5, 82), (167, 86), (191, 98), (205, 122)]
    b = [hair_fill(smooth(cap(top=6, side_out=3, side_in=-7, fringe=fr)), c)]
    b.append(path(smooth([hp(150, 0), hp(120, 2), hp(90, 3), hp(60, 2), hp(40, -2), hp(62, -10), hp(90, -12),
                          hp(118, -12), hp(146, -8)]), HAIR[c][2], None))
    b += hair_lines(c, ["M80,112 Q90,80 120,72", "M100,96 Q120,84 150,84 Q180,86 196,104",
                        "M76,100 Q100,78 140,74 Q176,72 204,92"])
    return b


def hair_wavy_long_blond():
    c = "blond"
    left = [(30, 290), (20, 262), (28, 236), (18, 210), (26, 184), (20, 160)]
    crown = [hp(a, crown_r(a, 10, 12)) for a in range(166, 12, -14)]
    right = mirror_x(list(reversed(left)))
    bumpy = left + crown + right
    rest = [(226, 294, True), (212, 284), (198, 292, True), (204, 256), (212, 222), hp(-14, -8), hp(6, -9),
            hp(28, -14), (200, 108), (170, 92), (140, 84, True), (120, 96), (100, 106), (74, 112), hp(150, -14),
            hp(172, -9), hp(194, -8), (55, 222), (63, 256), (69, 292, True), (55, 284), (41, 294, True)]
    b = [hair_fill(bumpy_then_smooth(bumpy, 0.14, rest), c)]
    b.append(shine(c, 128, 66, 4, -6))
    b += hair_lines(c, ["M140,84 L144,68", "M140,84 Q110,90 86,110", "M36,190 Q30,230 42,270",
                        "M231,190 Q237,230 225,270"])
    return b


def hair_top_knot():
    c = "brown"
    b = [circle(133.5, 40, 27, HAIR[c][0], HAIR[c][3], SW)]
    b.append(trace("M116,40 Q120,22 138,22 Q152,26 150,44", HAIR[c][1], 3))
    fr = [(64, 116), (84, 96), (110, 86), (133.5, 84), (157, 86), (183, 96), (203, 116)]
    b.append(hair_fill(smooth(cap(top=4, side_out=3, side_in=-6, fringe=fr)), c))
    b.append(shine(c, 140, 110, 2, -7))
    b += hair_lines(c, ["M90,94 Q110,72 126,66", "M177,94 Q157,72 141,66", "M133.5,84 L133.5,68"])
    b.append(rect(116, 58, 35, 10, "#e84848", INK, SW, 4))
    return b


def hair_grey_perm():
    c = "silver"
    outer = [hp(a, crown_r(a, 18, 14)) for a in range(-22, 203, 15)]
    inner = [hp(202, -4), hp(180, -6), hp(158, -12), (74, 106), (98, 114), (120, 106), (146, 114), (170, 106),
             (194, 112), hp(22, -12), hp(0, -6), hp(-22, -4)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = [hair_fill(scallops(pts, 0.3), c)]
    b.append(shine(c, 128, 70, 10, 0))
    curls = []
    for (x, y) in [(66, 96), (100, 78), (136, 70), (172, 78), (204, 96), (36, 140), (232, 140), (30, 186),
                   (238, 186), (120, 96), (158, 94)]:
        curls.append(f"M{x - 6},{y + 3} Q{x - 7},{y - 6} {x + 1},{y - 6} Q{x + 8},{y - 4} {x + 6},{y + 3}")
    b += hair_lines(c, curls)
    return b


def hair_long_bangs_pink():
    c = "pink"
    fr = [(201, 106), (190, 114), (133.5, 117), (77, 114), (66, 106)]
    b = [hair_fill(smooth(long_outline(fr, pointed=False, top=10, side=12)), c)]
    b.append(shine(c, 130, 60, 6, -5))
    b += hair_lines(c, ["M100,116 L101,100", "M133.5,117 L133.5,100", "M167,116 L166,100",
                        "M40,190 L38,284", "M227,190 L229,284"])
    return b


def hair_curtains():
    c = "brown"
    fr = [(62, 128), (74, 108), (96, 92), (118, 84), (133.5, 74, True), (149, 84), (171, 92), (193, 108),
          (205, 128)]
    b = [hair_fill(smooth(cap(top=8, side_out=7, side_a=-14, side_in=-6, fringe=fr)), c)]
    b.append(shine(c, 128, 100, 4, -6))
    b.append(shine(c, 80, 52, 4, -6))
    b += hair_lines(c, ["M133.5,74 L133.5,66", "M126,80 Q96,86 78,110", "M141,80 Q171,86 189,110",
                        "M42,150 Q40,170 44,188", "M225,150 Q227,170 223,188"])
    return b


def hair_hi_top():
    c = "black"
    pts = [hp(-8, 2), hp(10, 3), hp(32, 3), (202, 34), (196, 18), (186, 12), (81, 12), (71, 18), (65, 34),
           hp(148, 3), hp(170, 3), hp(188, 2), hp(188, -6), hp(168, -8), hp(150, -13), (64, 116),
           (78, 96, True), (120, 90), (147, 90), (189, 96, True), (203, 116), hp(30, -13), hp(12, -8), hp(-8, -6)]
    b = [hair_fill(smooth(pts), c)]
    b.append(path(smooth([(86, 20), (181, 20), (174, 28), (93, 28)]), HAIR[c][2], None))
    curls = []
    for y in (44, 64):
        for x in range(86, 185, 16):
            xx = x + (8 if y == 64 else 0)
            curls.append(f"M{xx - 5},{y + 2} Q{xx},{y - 5} {xx + 5},{y + 2}")
    b += hair_lines(c, curls)
    return b


HAIRS = [hair_short_black, hair_long_straight, hair_curly_red, hair_afro, hair_default_brown,
         hair_spiky_blond, hair_bald_fringe, hair_ponytail, hair_punk_crest, hair_pigtails, hair_bob,
         hair_quiff, hair_mohawk, hair_side_part, hair_buns, hair_dreadlocks, hair_braids, hair_wavy_chestnut,
         hair_emo, hair_messy, hair_slicked, hair_wavy_long_blond, hair_top_knot, hair_grey_perm,
         hair_long_bangs_pink, hair_curtains, hair_hi_top]

PARTS = numbered("Ch", "Ch", HAIRS)
