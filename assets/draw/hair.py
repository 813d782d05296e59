# SPDX-License-Identifier: GPL-3.0-or-later
"""Hair (Ch1..Ch48) on the Ch layer's canvas, round the default head.

Brows start near y 120 here and the eyes reach the head's sides, so fringes
stop above y 118 and side hair stays thin at eye level. Most styles are a
cap: an outline over the crown, from ear to ear, then back along the face
through a fringe; a hair colour gives its fill, shading lines, shine and
outline.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, SW, bumpy_then_smooth, circle, cord, ellipse, f, group, line, mirror_pts, path, polar,
                      poly, rect, scallops, shade, smooth, trace)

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


# Textures, plaits, locks and knots for the styles that follow.

def inside(p, pts):
    """Whether the point p lies inside the polygon through pts."""
    x, y = p[0], p[1]
    hit = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i][:2], pts[i - 1][:2]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def edge_gap(p, pts):
    """The distance from p to the nearest side of the polygon through pts."""
    best = 1e9
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i - 1][:2], pts[i][:2]
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((p[0] - x1) * dx + (p[1] - y1) * dy) / ((dx * dx + dy * dy) or 1)))
        best = min(best, math.hypot(p[0] - x1 - t * dx, p[1] - y1 - t * dy))
    return best


def stubble(region, fill, step=9, margin=5, r=1.3):
    """Dots on a staggered grid over the region (a polygon), kept `margin`
    inside its edge: the texture of a shaved or buzzed scalp."""
    xs = [p[0] for p in region]
    ys = [p[1] for p in region]
    out = []
    row = 0
    y = min(ys) + margin
    while y < max(ys):
        x = min(xs) + margin + (step / 2 if row % 2 else 0)
        while x < max(xs):
            if inside((x, y), region) and edge_gap((x, y), region) > margin:
                out.append(circle(x, y, r, fill, None))
            x += step
        y += step * 0.8
        row += 1
    return out


def along(pts, step):
    """Points every `step` along the polyline pts, each with the direction
    (degrees, y down) the line runs there."""
    out = []
    d = 0.0
    seg = []
    for i in range(len(pts) - 1):
        a, c = pts[i], pts[i + 1]
        seg.append((a, c, math.hypot(c[0] - a[0], c[1] - a[1])))
    total = sum(s[2] for s in seg)
    while d <= total:
        rest = d
        for a, c, ln in seg:
            if rest <= ln:
                t = rest / ln
                out.append(((a[0] + (c[0] - a[0]) * t, a[1] + (c[1] - a[1]) * t),
                            math.degrees(math.atan2(c[1] - a[1], c[0] - a[0]))))
                break
            rest -= ln
        d += step
    return out


def flat_plait(pts, col, width=24, step=12):
    """A plait pinned flat along the polyline pts: a band of hair crossed by
    its strands, slanting alternately from each edge to the middle."""
    base, _, _, out = HAIR[col]
    d = smooth(pts, closed=False)
    b = [trace(d, out, width + 5), trace(d, base, width)]
    h = width / 2 - 1.5
    for p, th in along(pts, step):
        ux, uy = math.cos(math.radians(th)), math.sin(math.radians(th))
        nx, ny = -uy, ux
        for s in (1, -1):
            o = step / 2 if s < 0 else 0
            x0, y0 = p[0] + ux * o + nx * s * h, p[1] + uy * o + ny * s * h
            x1, y1 = p[0] + ux * (o + step * 0.9) - nx * s * 2, p[1] + uy * (o + step * 0.9) - ny * s * 2
            cx, cy = p[0] + ux * (o + step * 0.2) + nx * s * 2, p[1] + uy * (o + step * 0.2) + ny * s * 2
            b.append(trace(f"M{f(x0)},{f(y0)} Q{f(cx)},{f(cy)} {f(x1)},{f(y1)}", out, 2.5))
    return b


def plait(pts, col, half=14, step=13, tie="#e8405a"):
    """A thick plait along the polyline pts: lobes leaning alternately left and
    right, ending in a tie and a tuft (unless tie is None: a plait whose ends
    are tucked away)."""
    base, sh, _, out = HAIR[col]
    b = []
    end = None
    for k, (p, th) in enumerate(along(pts, step)):
        nx, ny = -math.sin(math.radians(th)), math.cos(math.radians(th))
        side = 1 if k % 2 else -1
        cx, cy = p[0] + nx * side * half * 0.38, p[1] + ny * side * half * 0.38
        b.append(ellipse(cx, cy, half * 0.9, half * 0.62, base, out, SW, rot=th - 90 - side * 30))
        # the strand's crease, from the lobe's outer edge towards the middle
        b.append(line(cx - nx * side * half * 0.5, cy - ny * side * half * 0.5,
                      cx + nx * side * half * 0.1, cy + ny * side * half * 0.1, sh, 2.5))
        end = (p, th)
    if tie is None:
        return b
    (x, y), th = end
    ux, uy = math.cos(math.radians(th)), math.sin(math.radians(th))
    nx, ny = -uy, ux
    tx, ty = x + ux * 10, y + uy * 10
    tuft = [(tx + nx * 8, ty + ny * 8), (tx + ux * 22 + nx * 12, ty + uy * 22 + ny * 12, True),
            (tx + ux * 14, ty + uy * 14), (tx + ux * 22 - nx * 12, ty + uy * 22 - ny * 12, True),
            (tx - nx * 8, ty - ny * 8)]
    b.append(path(smooth(tuft), base, out, SW))
    b.append(rect(tx - 10, ty - 5, 20, 10, tie, INK, 2.5, 3, rot=th - 90, rc=(tx, ty)))
    return b


def coil(x, y, r, col):
    """A small knot of hair twisted on itself: a disc with a spiral."""
    base, sh, light, out = HAIR[col]
    b = [circle(x, y, r, base, out, SW)]
    b.append(trace(f"M{f(x - r * 0.62)},{f(y)} A{f(r * 0.62)},{f(r * 0.62)} 0 1 1 {f(x + r * 0.3)},{f(y + r * 0.56)}"
                   f" A{f(r * 0.36)},{f(r * 0.36)} 0 1 1 {f(x)},{f(y - r * 0.1)}", sh, 2.5))
    b.append(circle(x - r * 0.42, y - r * 0.5, r * 0.2, light, None))
    return b


def oval_ring(cx, cy, rx, ry, n, a0=0):
    """n points round an ellipse, clockwise on screen."""
    angles = [math.radians(a0 + 360 * i / n) for i in range(n)]
    return [(cx + rx * math.cos(a), cy + ry * math.sin(a)) for a in angles]


def curl_marks(points, size=6):
    """Little hooked strokes, the texture of tight curls."""
    return [f"M{x - size},{y + size / 2} Q{x - size},{y - size} {x + 1},{y - size} "
            f"Q{x + size + 2},{y - size / 2} {x + size - 1},{y + size / 2}" for (x, y) in points]


def sym(outer, inner):
    """A whole outline, symmetric about the middle of the canvas, from its
    left half: the outer edge (from the bottom up to the middle) and the inner
    edge along the face (from the middle down to the bottom)."""
    pts = list(outer) + mirror_x(list(reversed(outer))) + mirror_x(list(reversed(inner))) + list(inner)
    # a point on the middle line would come twice in a row
    return [p for i, p in enumerate(pts) if p[:2] != pts[i - 1][:2]]


def bezier(p0, p1, p2, n=8):
    """n + 1 points along the quadratic curve from p0 to p2 pulled towards p1."""
    out = []
    for i in range(n + 1):
        t = i / n
        out.append(((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0],
                    (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1]))
    return out


def lock(pts, w0, w1=0.0):
    """Outline of a lock of hair along the polyline pts, w0 wide at its start
    and narrowing to w1, ending in a point."""
    n = len(pts)
    left, right = [], []
    for i, p in enumerate(pts):
        a, c = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        dx, dy = c[0] - a[0], c[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((p[0] - dy / ln * w, p[1] + dx / ln * w))
        right.append((p[0] + dy / ln * w, p[1] - dx / ln * w))
    return left[:-1] + [tuple(pts[-1]) + (True,)] + list(reversed(right[:-1]))


def hair_lob():
    c = "darkbrown"
    # shoulder length, cut straight, ends flicking out; parted on the left,
    # the fringe swept over to the right temple
    pts = [(18, 250, True), (30, 232), (26, 196)]
    pts += [hp(a, crown_r(a, 10, 11)) for a in range(174, 5, -12)]
    pts += [(242, 196), (238, 232), (250, 250, True), (228, 256), (204, 252, True), (210, 222), hp(-10, -8),
            hp(10, -9), hp(30, -14), (196, 106), (166, 96), (134, 90), (108, 82), (96, 72, True), (84, 88),
            (70, 104), hp(150, -14), hp(170, -9), hp(190, -8), (57, 222), (63, 252, True), (40, 256)]
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 122, 58, 5, -6))
    b += hair_lines(c, ["M96,72 Q140,70 200,106", "M104,82 Q150,84 194,112", "M96,72 L96,62",
                        "M84,88 Q70,100 66,118", "M38,196 Q36,226 40,244", "M229,196 Q231,226 227,244"])
    return b


def hair_long_wavy():
    c = "purple"
    # parted in the middle, falling in waves past the shoulders
    outer = [(44, 298, True), (26, 282), (32, 256), (18, 230), (28, 204), (18, 178)]
    outer += [hp(a, crown_r(a, 10, 13)) for a in range(168, 95, -12)]
    inner = [(133.5, 84, True), (108, 92), (84, 100), hp(152, -14), hp(172, -9), hp(190, -8), (64, 208),
             (54, 232), (66, 258), (58, 282), (68, 298, True), (56, 292)]
    pts = sym(outer, inner)
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 126, 60, 6, -5))
    waves = ["M34,190 Q22,214 34,236 Q46,258 34,280", "M46,206 Q38,226 48,246 Q58,266 50,286",
             "M239,190 Q251,214 239,236 Q227,258 239,280", "M227,206 Q235,226 225,246 Q215,266 223,286",
             "M133.5,84 L133.5,70", "M126,88 Q96,92 80,112", "M141,88 Q171,92 187,112"]
    b += hair_lines(c, waves)
    return b


def hair_side_braid():
    c = "chestnut"
    # swept over from a parting on the left, gathered at the right ear into
    # one thick plait falling over the shoulder
    fr = [(64, 116), (78, 92), (94, 78, True), (128, 88), (166, 98), (198, 112)]
    b = [hair_fill(smooth(cap(top=8, side_out=6, side_in=-6, fringe=fr)), c)]
    gather = [hp(40, -4), hp(20, 6), hp(-2, 12), hp(-18, 10), (236, 196), (216, 196), hp(-4, -8), hp(14, -10)]
    b.append(hair_fill(smooth(gather), c))
    b += plait([(228, 182), (236, 214), (236, 244), (232, 262)], c, half=20, step=16, tie="#3fb27a")
    b.append(shine(c, 130, 70, 3, -7))
    b += hair_lines(c, ["M94,78 L98,66", "M104,80 Q160,80 214,130", "M112,72 Q170,72 222,120",
                        "M84,92 Q72,104 68,116", "M234,136 Q242,160 236,180"])
    return b


def hair_afro_puff():
    c = "black"
    # pulled back tight into one big round puff on top, with a headband
    fr = [(68, 106), (98, 94), (133.5, 90), (169, 94), (199, 106)]
    b = [hair_fill(smooth(cap(top=2, side_out=2, side_in=-6, fringe=fr)), c)]
    b += hair_lines(c, ["M84,100 Q100,82 116,74", "M183,100 Q167,82 151,74", "M133.5,92 L133.5,76",
                        "M60,130 Q70,100 96,80", "M207,130 Q197,100 171,80"])
    puff = oval_ring(133.5, 44, 70, 38, 20)
    b.append(hair_fill(scallops(puff, 0.2), c))
    b += hair_lines(c, curl_marks([(92, 40), (116, 24), (150, 22), (176, 36), (104, 60), (136, 48), (166, 60),
                                   (80, 58), (190, 56)]))
    b.append(path(smooth([(84, 28), (106, 14), (130, 10), (112, 20), (92, 34)]), HAIR[c][2], None))
    b.append(rect(100, 72, 67, 14, "#f2c230", INK, SW, 6))
    b += [circle(x, 79, 2.6, "#e8405a", None) for x in (112, 126, 141, 155)]
    return b


def hair_round_afro():
    c = "pink"
    # a big round afro, larger than the head all round, in small tight bumps
    cx, cy = 133.5, 134
    outer = [(cx + 130 * math.cos(math.radians(a)), cy - 130 * math.sin(math.radians(a))) for a in range(212, -33, -9)]
    inner = [hp(-12, -6), hp(10, -9), hp(30, -13), (196, 108), (167, 100), (133.5, 97), (100, 100), (71, 108),
             hp(150, -13), hp(170, -9), hp(192, -6)]
    b = [hair_fill(bumpy_then_smooth(outer, 0.16, inner), c)]
    b += hair_lines(c, curl_marks([(64, 60), (100, 34), (140, 26), (64, 110), (36, 150), (230, 150), (26, 196),
                                   (244, 196), (110, 70), (160, 66), (200, 96), (86, 86), (170, 40)], 5))
    b.append(path(smooth([(52, 62), (84, 30), (126, 16), (100, 30), (66, 56)]), HAIR[c][2], None))
    # an afro pick stuck in at the top right: its teeth go into the hair
    pick = []
    for x in (-12, -4, 4, 12):
        pick += cord(f"M{x},0 L{x},22", "#2bb3a8", 3)
    pick.append(rect(-19, -30, 38, 32, "#2bb3a8", INK, SW, 9))
    pick.append(rect(-11, -21, 22, 8, "#1f8079", None, 0, 4))
    b.append(group(pick, "translate(214 44) rotate(28)"))
    return b


def hair_messy_bun():
    c = "grey"
    b = []
    # two chopsticks through the bun, drawn first so the bun covers their middle
    b.append(rect(68, 32, 132, 9, "#d8453a", INK, 2.5, 3, rot=-16))
    b.append(rect(68, 34, 132, 9, "#d8453a", INK, 2.5, 3, rot=14))
    fr = [(70, 104), (100, 94), (133.5, 90), (167, 94), (197, 104)]
    b.append(hair_fill(smooth(cap(top=3, side_out=3, side_in=-6, fringe=fr)), c))
    b += rope("M96,28 Q80,8 100,6 Q116,8 110,24", c, 4)
    b += rope("M170,24 Q188,6 196,22", c, 4)
    bun = oval_ring(133.5, 38, 44, 30, 12, 10)
    b.append(hair_fill(scallops(bun, 0.22), c))
    b += hair_lines(c, ["M106,42 Q108,18 132,18 Q158,18 160,38", "M116,54 Q136,64 156,52", "M124,32 Q140,26 148,40",
                        "M84,98 Q100,78 118,70", "M183,98 Q167,78 149,70", "M133.5,92 L133.5,72"])
    # wavy wisps that got away, by the temples
    wisp = [(74, 100), (64, 124), (74, 148), (64, 170)]
    for w in (wisp, mirror_x(wisp)):
        b.append(hair_fill(smooth(lock(w, 12)), c))
    b.append(shine(c, 150, 110, 2, -6))
    return b


def hair_low_chignon():
    c = "black"
    # sleek, parted on the right, swept down the left side into a bun at the nape
    fr = [(62, 126), (78, 100), (108, 86), (148, 80), (170, 74, True), (188, 90), (204, 116)]
    b = []
    b.append(hair_fill(smooth([hp(160, -6), hp(166, 6), hp(186, 8), hp(204, 4), (40, 226), (64, 214),
                               hp(194, -7), hp(176, -9)]), c))
    b.append(hair_fill(scallops(oval_ring(38, 222, 27, 24, 9, 15), 0.16), c))
    b += hair_lines(c, ["M24,214 Q34,202 48,208 Q58,220 48,232", "M30,236 Q40,242 52,236"])
    b.append(hair_fill(smooth(cap(top=6, side_out=4, side_in=-6, fringe=fr)), c))
    b.append(shine(c, 130, 84, 3, -7))
    b += hair_lines(c, ["M170,74 L170,64", "M160,80 Q110,84 72,118", "M150,72 Q100,74 62,112",
                        "M44,150 Q40,176 46,200"])
    # a flower tucked above the bun
    for k in range(5):
        px, py = polar((62, 196), 90 + k * 72, 8)
        b.append(circle(px, py, 7, "#e8384f", INK, 2.5))
    b.append(circle(62, 196, 5, "#ffd24a", INK, 2.5))
    return b


def hair_shaved_mohawk():
    c = "ginger"
    base, _, light, out = HAIR[c]
    # the shaved sides: a pale scalp of stubble, then a broad short brush
    scalp = cap(top=1, side_out=1, side_in=-5, temple_in=-10,
                fringe=[(68, 104), (100, 94), (133.5, 92), (167, 94), (199, 104)])
    b = [path(smooth(scalp), shade(base, 1.45), out, 2.5)]
    b += stubble(scalp, shade(base, 1.08), 9, 6, 1.4)
    brush = [(104, 100), (100, 70), (98, 36, True), (110, 44), (114, 22, True), (126, 36), (134, 16, True),
             (142, 36), (153, 22, True), (157, 44), (169, 36, True), (167, 70), (163, 100), (133.5, 96)]
    b.append(hair_fill(smooth(brush), c))
    b.append(trace("M116,92 Q110,64 118,38", light, 4))
    b += hair_lines(c, ["M133.5,94 L133.5,40", "M150,94 Q156,66 150,42"])
    return b


def hair_comb_over():
    c = "brown"
    # bald on top, hair cropped close round the sides, and a few long strands
    # from the left combed over the crown, the scalp showing between them
    b = []
    for p0, p1, p2, w in (((56, 134), (70, 52), (198, 80), 12), ((60, 118), (104, 50), (214, 104), 11),
                          ((62, 146), (110, 86), (190, 100), 10)):
        b.append(hair_fill(smooth(lock(bezier(p0, p1, p2, 10), w, 2)), c))
    side = [hp(146, -6), hp(156, 6), hp(176, 8), hp(198, 6), (46, 214, True), hp(198, -8), hp(178, -9),
            hp(158, -11)]
    b += [hair_fill(smooth(side), c), hair_fill(smooth(mirror_x(side)), c)]
    b += hair_lines(c, ["M38,130 Q30,156 36,182", "M229,130 Q237,156 231,182"])
    return b


def hair_high_ponytail():
    c = "green"
    fr = [(68, 108), (100, 94), (133.5, 90), (167, 94), (199, 108)]
    b = [hair_fill(smooth(cap(top=2, side_out=2, side_in=-6, fringe=fr)), c)]
    b += hair_lines(c, ["M84,102 Q104,76 124,66", "M183,102 Q163,76 143,66", "M133.5,92 L133.5,70",
                        "M60,130 Q70,96 112,70", "M207,130 Q197,96 155,70"])
    # tied on the crown, rising and falling over to the left like a fountain,
    # its end in locks
    tail = [(142, 58), (132, 24), (102, 8), (60, 8), (28, 26), (10, 70), (7, 128), (10, 176), (6, 212, True),
            (18, 196), (22, 222, True), (30, 190), (40, 208, True), (40, 176), (34, 134), (38, 92), (52, 62),
            (80, 48), (104, 54), (116, 68)]
    b.append(hair_fill(smooth(tail), c))
    b += hair_lines(c, ["M114,18 Q54,12 26,76 Q16,120 18,176", "M116,36 Q68,30 44,76 Q32,110 30,160"])
    b.append(path(smooth([(62, 14), (96, 10), (116, 18), (84, 20), (50, 30)]), HAIR[c][2], None))
    b.append(path(scallops(oval_ring(128, 62, 17, 12, 8), 0.2), "#f26aab", INK, SW))
    return b


def hair_curly_bob():
    c = "brown"
    # curls down to the chin, a fringe of curls above the brows
    outer = [hp(a, crown_r(a, 14, 16)) for a in range(-34, 215, 13)]
    inner = [(60, 246), (46, 210), hp(182, -6), hp(164, -9), hp(148, -14), (76, 112), (96, 118), (116, 110),
             (134, 118), (152, 110), (172, 118), (192, 112), hp(32, -14), hp(16, -9), hp(-2, -6), (221, 210),
             (207, 246)]
    pts = list(reversed(outer)) + list(reversed(inner))
    b = [hair_fill(scallops(pts, 0.26), c)]
    b.append(shine(c, 128, 64, 9, -2))
    b += hair_lines(c, curl_marks([(70, 90), (104, 74), (140, 68), (176, 78), (204, 96), (40, 140), (228, 140),
                                   (34, 186), (234, 186), (38, 226), (230, 226), (120, 96), (156, 94)]))
    return b


def hair_pixie():
    c = "silver"
    # cropped close, with a long fringe swept from the right in pointed locks,
    # and pointed at the ears
    fr = [(70, 104), (100, 94), (133.5, 90), (167, 94), (197, 104)]
    b = [hair_fill(smooth(cap(top=6, side_out=2, side_in=-8, fringe=fr)), c)]
    for wisp in ([hp(176, -3), hp(196, -2), (48, 202, True), hp(186, -12), hp(172, -11)],
                 mirror_x([hp(176, -3), hp(196, -2), (48, 202, True), hp(186, -12), hp(172, -11)])):
        b.append(hair_fill(smooth(wisp), c))
    for p0, p1, p2, w in (((200, 96), (176, 110), (150, 108), 20), ((190, 84), (150, 92), (122, 114), 26),
                          ((176, 78), (120, 80), (96, 116), 28), ((160, 76), (100, 76), (68, 114), 26)):
        b.append(hair_fill(smooth(lock(bezier(p0, p1, p2, 8), w, 2)), c))
    b.append(shine(c, 138, 96, 4, -6))
    b += hair_lines(c, ["M204,100 Q212,112 206,120"])
    return b


def hair_buzz_cut():
    c = "black"
    # clipped to a few millimetres: a thin shell of lighter stubble, the
    # hairline squared at the temples
    base, _, light, out = HAIR[c]
    scalp = cap(top=2, side_out=1, side_in=-5, temple_in=-9,
                fringe=[(66, 106, True), (90, 99), (133.5, 96), (177, 99), (201, 106, True)])
    b = [path(smooth(scalp), light, out, 2.5)]
    b += stubble(scalp, base, 8, 5, 1.4)
    return b


def hair_cornrows():
    c = "darkbrown"
    _, sh, _, out = HAIR[c]
    # the rows end in thin plaits hanging at the back, seen below the ears
    b = []
    for x0, x1 in ((44, 36), (62, 58)):
        for xa, xb in ((x0, x1), (HW - x0, HW - x1)):
            b += flat_plait([(xa, 190), (xb, 230), (xb, 258)], c, width=11, step=8)
            b.append(circle(xb, 262, 5, "#f0d040", INK, 2.5))
    fr = [(66, 112), (100, 100), (133.5, 98), (167, 100), (201, 112)]
    b.append(path(smooth(cap(top=3, side_out=3, side_in=-6, fringe=fr)), sh, out, SW))
    # rows plaited flat from the hairline back over the crown, scalp lines between
    rows = [((66, 116), 146), ((86, 106), 126), ((109, 101), 107), ((133.5, 99), 90)]
    rows += [((HW - s[0], s[1]), 180 - a) for s, a in rows[:-1]]
    for s, a in rows:
        e = hp(a, 0)
        mid = ((s[0] + e[0]) / 2 + (s[0] - 133.5) * 0.12, (s[1] + e[1]) / 2)
        b += flat_plait(bezier(s, mid, e, 6), c, width=13, step=8)
    return b


def hair_mullet():
    c = "blond"
    # short and spiky on top and over the ears, long at the back, falling
    # past the jaw in layered points
    outer = [(26, 292, True), (16, 262), (20, 224), (30, 196), hp(182, 4)]
    for a in range(176, 100, -16):
        outer.append(hp(a, crown_r(a, 8, 5)))
        outer.append(hp(a - 8, crown_r(a - 8, 18, 8)) + (True,))
    outer += [hp(96, 8), hp(90, 18) + (True,)]
    inner = [(133.5, 98), (120, 110, True), (106, 98), (92, 112, True), (80, 100), (68, 108), hp(150, -13),
             hp(170, -9), hp(188, -8), (56, 214), (72, 246), (76, 274, True), (62, 262), (50, 290, True), (40, 270)]
    b = [hair_fill(smooth(sym(outer, inner)), c)]
    b.append(shine(c, 128, 60, 2, -8))
    b += hair_lines(c, ["M100,86 L94,70", "M133.5,80 L133.5,64", "M167,86 L173,70", "M32,214 Q26,244 36,270",
                        "M241,214 Q247,244 237,270"])
    return b


def hair_swept_fringe():
    c = "blue"
    # long and straight, the fringe swept from a left parting across to the
    # right temple in one long tapering lock
    fr = [(206, 118, True), (184, 108), (158, 100), (128, 92), (104, 82), (88, 70, True), (82, 88), (70, 106)]
    b = [hair_fill(smooth(long_outline(fr, pointed=False, top=10, side=11)), c)]
    b.append(shine(c, 128, 62, 6, -5))
    b += hair_lines(c, ["M88,70 Q150,70 204,114", "M100,78 Q150,88 190,108", "M88,70 L86,60",
                        "M40,196 L38,284", "M227,196 L229,284", "M80,90 Q70,104 66,118"])
    return b


def hair_crown_braid():
    c = "blond"
    # combed back, with a plait laid over the head from ear to ear
    fr = [(68, 110), (100, 100), (133.5, 98), (167, 100), (199, 110)]
    b = [hair_fill(smooth(cap(top=6, side_out=5, side_in=-6, fringe=fr)), c)]
    b += hair_lines(c, ["M86,104 Q100,90 112,84", "M181,104 Q167,90 155,84", "M133.5,98 L133.5,84",
                        "M60,126 Q66,108 76,98", "M207,126 Q201,108 191,98"])
    b += flat_plait([hp(a, 0) for a in range(200, -21, -10)], c, width=24, step=12)
    return b


def hair_shaggy():
    c = "chestnut"
    # layered to the jaw, every layer ending in points
    left = [(54, 236, True), (42, 220), (30, 228, True), (30, 206), (16, 204, True), (24, 180), (12, 168, True),
            (24, 150), (16, 128, True)]
    crown = []
    for i, a in enumerate(range(156, 23, -12)):
        crown.append(hp(a, crown_r(a, 10, 8) + (8 if i % 2 else 0)) + ((True,) if i % 2 else ()))
    right = mirror_x(list(reversed(left)))
    inner = [(212, 214), hp(-8, -8), hp(12, -9), hp(30, -14), (198, 112), (188, 100), (180, 114, True),
             (166, 98), (154, 116, True), (140, 98), (124, 114, True), (110, 98), (96, 114, True), (86, 100),
             (72, 110), hp(150, -14), hp(168, -9), hp(188, -8), (55, 214)]
    pts = left + crown + right + inner
    b = [hair_fill(smooth(pts), c)]
    b.append(shine(c, 128, 66, 4, -6))
    b += hair_lines(c, ["M40,150 L30,178", "M44,184 L38,212", "M227,150 L237,178", "M223,184 L229,212",
                        "M100,86 Q110,76 124,72", "M150,72 Q166,78 176,88"])
    return b


def hair_beehive():
    c = "ginger"
    # a tall smooth hive, the sides flicked out at the jaw, and a ribbon
    left = [(16, 214, True), (30, 196), (28, 164), (34, 128), (52, 94), (58, 58), (78, 24), (106, 9), (133.5, 6)]
    inner = [(133.5, 90), (97, 94), (71, 106), hp(150, -14), hp(170, -9), hp(190, -8), (50, 204), (40, 214)]
    pts = left + mirror_x(list(reversed(left))) + mirror_x(list(reversed(inner))) + inner
    b = [hair_fill(smooth(pts), c)]
    b.append(path(smooth([(70, 60), (84, 28), (112, 12), (96, 32), (80, 66)]), HAIR[c][2], None))
    b += hair_lines(c, ["M84,84 Q80,46 118,28", "M183,84 Q187,46 149,28", "M110,80 Q116,46 150,38",
                        "M36,170 Q32,190 40,204", "M231,170 Q235,190 227,204"])
    b += cord("M62,104 Q133.5,66 205,104", "#2fb5c8", 9)
    b.append(circle(196, 96, 8, "#2fb5c8", INK, 2.5))
    return b


def hair_bantu_knots():
    c = "purple"
    # the hair parted into sections, each twisted into a small knot
    fr = [(68, 106), (100, 96), (133.5, 94), (167, 96), (199, 106)]
    b = [hair_fill(smooth(cap(top=2, side_out=2, side_in=-6, fringe=fr)), c)]
    # partings between the knots
    b += hair_lines(c, ["M100,96 L110,70 L133.5,64 L157,70 L167,96", "M110,70 L84,80 L62,112",
                        "M157,70 L183,80 L205,112"], 3)
    for a, r, size in ((90, 4, 21), (124, 4, 19), (56, 4, 19), (153, -2, 15), (27, -2, 15)):
        x, y = hp(a, r)
        b += coil(x, y, size, c)
    return b


def hair_liberty_spikes():
    c = "pink"
    # long stiff spikes standing out all round the crown
    base, _, light, out = HAIR[c]
    b = []
    for a in range(20, 161, 20):
        ln = 58 - 26 * abs(math.cos(math.radians(a)))
        tip = hp(a, ln)
        b.append(poly([hp(a - 9, -4), tip, hp(a + 9, -4)], base, out, SW))
        b.append(line(*hp(a - 3, 2), *hp(a - 1, ln - 14), light, 3))
    fr = [(70, 104), (92, 110, True), (104, 98), (133.5, 106, True), (163, 98), (175, 110, True), (197, 104)]
    b.append(hair_fill(smooth(cap(top=5, side_out=3, side_in=-6, fringe=fr)), c))
    return b


HAIRS = [hair_short_black, hair_long_straight, hair_curly_red, hair_afro, hair_default_brown,
         hair_spiky_blond, hair_bald_fringe, hair_ponytail, hair_punk_crest, hair_pigtails, hair_bob,
         hair_quiff, hair_mohawk, hair_side_part, hair_buns, hair_dreadlocks, hair_braids, hair_wavy_chestnut,
         hair_emo, hair_messy, hair_slicked, hair_wavy_long_blond, hair_top_knot, hair_grey_perm,
         hair_long_bangs_pink, hair_curtains, hair_hi_top,
         hair_lob, hair_long_wavy, hair_side_braid, hair_afro_puff, hair_round_afro, hair_messy_bun,
         hair_low_chignon, hair_shaved_mohawk, hair_comb_over, hair_high_ponytail, hair_curly_bob, hair_pixie,
         hair_buzz_cut, hair_cornrows, hair_mullet, hair_swept_fringe, hair_crown_braid, hair_shaggy,
         hair_beehive, hair_bantu_knots, hair_liberty_spikes]

PARTS = numbered("Ch", "Ch", HAIRS)
