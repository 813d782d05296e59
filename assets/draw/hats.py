# SPDX-License-Identifier: GPL-3.0-or-later
"""Hats (Ca1..Ca30) on the Ca layer's canvas, over the default head.

The head's top is at y 62 here and the hats are symmetric about its middle,
x 163.5. A hat's band rests near y 100, wide enough to cover the hair under
it. Round crowns are domes (super-ellipses standing on a slightly sagging
foot), with bands that follow their curve.
"""

import math

from . import geometry
from .parts import numbered
from .toolkit import (INK, SW, circle, cord, ellipse, f, line, mirrored, path, polar, poly, pt, scallops, smooth,
                      star, trace)

AC = geometry.head_in("Ca").cx   # the head's middle


def dome_pts(cx, yb, hw, h, p=2.4, n=16):
    """Points of a rounded dome standing on y = yb, from its left foot over
    the top to its right foot (a super-ellipse's upper half)."""
    pts = []
    for i in range(n + 1):
        t = math.pi * i / n
        c, s = -math.cos(t), math.sin(t)
        x = cx + hw * math.copysign(abs(c) ** (2 / p), c)
        y = yb - h * abs(s) ** (2 / p)
        pts.append((x, y))
    return pts


def dome_width(hw, h, p, dy):
    """Half width of dome_pts' outline at height dy above its foot."""
    k = min(1.0, max(0.0, dy / h))
    return hw * (1 - k ** p) ** (1 / p)


def dome(cx, yb, hw, h, fill, p=2.4, sag=6):
    pts = dome_pts(cx, yb, hw, h, p)
    d = smooth(pts, closed=False)
    d += f" Q{pt((cx, yb + 2 * sag))} {pt(pts[0])}Z"
    return path(d, fill)


def band_on_dome(cx, yb, hw, h, p, y0, y1, fill, sag=6, stroke=INK):
    """A strip of a dome between two heights, curved like the dome's foot."""
    w0 = dome_width(hw, h, p, yb - y0)
    w1 = dome_width(hw, h, p, yb - y1)
    s0 = sag * w0 / hw
    s1 = sag * w1 / hw
    d = (f"M{pt((cx - w1, y1))} Q{pt((cx, y1 + 2 * s1))} {pt((cx + w1, y1))} "
         f"L{pt((cx + w0, y0))} Q{pt((cx, y0 + 2 * s0))} {pt((cx - w0, y0))}Z")
    return path(d, fill, stroke)


def hat_top():
    body, sh, light, band = "#34343e", "#1f1f26", "#5f5f74", "#d8343c"
    b = [path("M106,104 L102,12 Q163.5,2 225,12 L221,104 Q163.5,114 106,104Z", body)]
    b.append(ellipse(163.5, 12, 61, 9, light))
    b.append(path("M118,24 L122,92 L134,94 L131,24Z", light, None))
    b.append(path("M104,70 Q163.5,80 223,70 L222,98 Q163.5,108 105,98Z", band))
    b.append(path("M58,92 Q163.5,118 269,92 Q280,100 266,110 Q163.5,132 61,110 Q47,100 58,92Z", sh))
    return b


def hat_cowboy():
    body, sh, light, band = "#b06a30", "#834b1e", "#d4955a", "#4a2a14"
    b = [path("M98,106 Q92,52 110,30 Q130,14 148,30 Q163.5,40 179,30 Q197,14 217,30 Q235,52 229,106Z", body)]
    b.append(trace("M163.5,44 Q160,70 163.5,88", sh, 3))
    b.append(path("M118,34 Q110,60 112,92 L124,92 Q122,60 128,38Z", light, None))
    b.append(path("M96,84 Q163.5,96 231,84 L230,104 Q163.5,116 97,104Z", band))
    b.append(star(196, 96, 9, 4, "#dfe6ee"))
    b.append(path("M6,66 Q28,100 84,104 Q163.5,114 243,104 Q299,100 321,66 Q318,106 272,120 Q163.5,138 55,120 "
                  "Q9,106 6,66Z", body))
    b.append(trace("M40,104 Q100,122 163.5,124 Q227,122 287,104", sh, 3))
    return b


def hat_party():
    cone, stripe, pom = "#4aa8ff", "#ffd23f", "#ff4f9a"
    tip = (150, 17)
    bl, br = (106, 98), (214, 92)
    b = [path(f"M{pt(bl)} L{pt(tip)} L{pt(br)} Q{pt((162, 108))} {pt(bl)}Z", cone)]

    def side(p, t):
        return (tip[0] + (p[0] - tip[0]) * t, tip[1] + (p[1] - tip[1]) * t)
    for t0, t1 in ((0.28, 0.4), (0.56, 0.68), (0.84, 0.94)):
        a0, a1, b0, b1 = side(bl, t0), side(bl, t1), side(br, t0), side(br, t1)
        b.append(path(f"M{pt(a0)} Q{pt(((a0[0] + b0[0]) / 2, (a0[1] + b0[1]) / 2 + 10 * t0))} {pt(b0)} L{pt(b1)} "
                      f"Q{pt(((a1[0] + b1[0]) / 2, (a1[1] + b1[1]) / 2 + 10 * t1))} {pt(a1)}Z", stripe, INK, 2.5))
    pom_pts = [polar((tip[0], tip[1] + 2), a, 13) for a in range(0, 360, 40)]
    b.append(path(scallops(pom_pts, 0.3), pom))
    b.append(path(f"M{pt(bl)} Q{pt((162, 108))} {pt(br)} L{pt((216, 102))} Q{pt((162, 118))} {pt((103, 108))}Z",
                  pom))
    return b


def hat_crown():
    gold, sh, light = "#f7c520", "#d49a0a", "#ffe98a"
    b = [path("M90,104 L84,40 L112,64 L126,24 L146,60 L163.5,14 L181,60 L201,24 L215,64 L243,40 L237,104 "
              "Q163.5,116 90,104Z", gold)]
    b.append(path("M102,60 L106,92 L114,92 L110,66Z", light, None))
    for (x, y) in ((84, 40), (126, 24), (163.5, 14), (201, 24), (243, 40)):
        b.append(circle(x, y, 7, light))
    b.append(path("M88,82 Q163.5,94 239,82 L237,104 Q163.5,116 90,104Z", sh))
    b.append(ellipse(163.5, 96, 9, 8, "#e8304a"))
    b.append(ellipse(126, 94, 7, 6, "#2f7de8"))
    b.append(ellipse(201, 94, 7, 6, "#2fbf5a"))
    return b


def hat_helmet():
    body, sh, light = "#2f8fe8", "#1d66b4", "#8cc8ff"
    pts = dome_pts(163.5, 106, 92, 84, p=2.2)
    b = [path(smooth(pts, closed=False) + " Q163.5,92 71.5,106Z", body)]
    b.append(path("M110,34 Q163.5,18 217,34 L214,44 Q163.5,30 113,44Z", "#ffffff", INK, 2.5))
    for x0, x1, yt in ((98, 108, 52), (124, 128, 38), (158, 158, 34), (189, 188, 38), (219, 229, 52)):
        b.append(trace(f"M{x0},{yt + 8} L{x1},{yt + 34}", INK, 9))
    b.append(path("M90,50 Q84,70 84,90 L94,92 Q94,70 100,54Z", light, None))
    b.append(path("M92,96 Q163.5,86 235,96 L230,110 Q163.5,102 97,110Z", sh))
    return b


def hat_beret():
    body, sh, light = "#d8303c", "#a51f2a", "#f27a82"
    b = [path("M100,102 Q58,98 66,72 Q78,40 150,34 Q252,30 266,68 Q274,94 230,100Z", body)]
    b.append(path("M92,60 Q120,44 160,42 Q130,52 106,66Z", light, None))
    b.append(path("M146,36 Q146,22 156,20 Q160,28 158,36Z", body))
    b.append(path("M96,96 Q163.5,108 234,96 L232,108 Q163.5,120 98,108Z", sh))
    return b


def hat_beanie():
    body, sh, light = "#1fb5a8", "#128a80", "#7fe6da"
    hw, h, p, yb = 80, 76, 2.2, 100
    b = [path(scallops([polar((163.5, 24), a, 17) for a in range(0, 360, 30)], 0.28), "#ffffff")]
    b.append(dome(163.5, yb, hw, h, body, p))
    b.append(band_on_dome(163.5, yb, hw, h, p, 62, 50, "#ffffff"))
    b.append(path("M110,72 Q104,84 104,92 L114,92 Q114,84 118,74Z", light, None))
    b.append(path("M80,86 Q163.5,76 247,86 L247,114 Q163.5,104 80,114Z", sh))
    for x in range(96, 240, 14):
        b.append(trace(f"M{x},{86 - (4 if 120 < x < 210 else 2)} L{x},{110 - (4 if 120 < x < 210 else 2)}", body, 3))
    return b


def hat_wizard():
    body, sh, gold = "#3b3fb8", "#2a2c8a", "#ffd23f"
    b = [path("M96,100 Q112,52 146,26 Q178,4 224,4 Q198,14 194,40 Q206,72 232,100Z", body)]
    b.append(path("M142,40 Q128,60 122,88 L134,88 Q138,62 150,44Z", "#6a70e8", None))
    b.append(star(170, 70, 11, 5, gold))
    b.append(star(184, 34, 7, 3, gold))
    b.append(path("M136,56 Q128,66 134,76 Q124,74 124,64 Q126,56 136,56Z", gold, INK, 2.5))
    b.append(path("M104,74 Q163.5,84 223,74 L228,92 Q163.5,102 100,92Z", gold))
    b.append(path("M36,96 Q163.5,80 291,96 Q304,108 282,116 Q163.5,130 45,116 Q23,108 36,96Z", sh))
    return b


def hat_cap():
    body, sh, light = "#e23b3b", "#b02727", "#ff8a8a"
    hw, h, p, yb = 86, 80, 2.3, 104
    b = [dome(163.5, yb, hw, h, body, p)]
    b += [trace("M163.5,28 Q126,40 116,100", sh, 3), trace("M163.5,28 Q201,40 211,100", sh, 3)]
    b.append(path("M98,56 Q90,74 90,92 L100,94 Q100,74 106,60Z", light, None))
    b.append(circle(163.5, 27, 6, sh))
    b.append(circle(163.5, 70, 17, "#ffffff"))
    b.append(star(163.5, 71, 12, 5, "#ffc61a", stroke=INK, sw=2.5))
    b.append(path("M80,98 Q163.5,84 247,98 Q256,112 232,118 Q163.5,130 95,118 Q71,112 80,98Z", sh))
    b.append(trace("M92,104 Q163.5,94 235,104", "#8a1c1c", 3))
    return b


def hat_sombrero():
    straw, light, red, green = "#f2c14e", "#ffe39a", "#e0403a", "#2fae5a"
    b = [path("M108,98 Q110,32 138,14 Q163.5,2 189,14 Q217,32 219,98Z", straw)]
    b.append(path("M128,26 Q116,50 116,86 L126,86 Q128,50 138,30Z", light, None))
    b.append(path("M110,72 Q163.5,82 217,72 L218,94 Q163.5,104 109,94Z", red))
    zig = "M112,88 " + " ".join(f"L{112 + 9 * i},{78 if i % 2 else 88}" for i in range(1, 12))
    b.append(trace(zig, green, 3))
    b.append(path("M2,88 Q20,80 74,90 Q163.5,104 253,90 Q307,80 325,88 Q322,110 262,118 Q163.5,130 65,118 "
                  "Q5,110 2,88Z", straw))
    b.append(trace("M14,100 Q80,118 163.5,120 Q247,118 313,100", red, 5))
    for x in (40, 90, 140, 187, 237, 287):
        y = 112 + (6 if 80 < x < 250 else 0)
        b.append(circle(x, y + 9, 5, green if x in (90, 187, 287) else red))
    return b


def hat_toque():
    white, sh = "#fbfbfb", "#d5dbe6"
    puff = [(104, 66), (90, 44), (100, 18), (128, 8), (148, 16), (166, 4), (190, 10), (206, 22), (232, 26),
            (242, 48), (226, 66)]
    b = [path(scallops(puff, 0.25), white)]
    b += [trace("M130,50 Q140,34 156,34", sh, 3), trace("M190,46 Q200,36 212,40", sh, 3)]
    b.append(path("M102,104 L106,58 Q163.5,68 221,58 L225,104 Q163.5,114 102,104Z", white))
    for x in (126, 148, 171, 193, 210):
        b.append(trace(f"M{x},{68 if 120 < x < 207 else 66} L{x + 1},{104 if 140 < x < 190 else 102}", sh, 3))
    b.append(path("M102,92 Q163.5,102 225,92 L225,104 Q163.5,114 102,104Z", sh))
    return b


def hat_pirate():
    body, gold = "#2a2a32", "#f2c230"
    b = [path("M38,94 Q64,36 112,54 Q138,18 163.5,16 Q189,18 215,54 Q263,36 289,94 Q240,82 202,98 "
              "Q163.5,112 125,98 Q87,82 38,94Z", body)]
    b.append(trace("M44,92 Q88,78 125,94 Q163.5,108 202,94 Q239,78 283,92", gold, 5))
    b.append(path("M130,34 Q150,24 163.5,24 Q140,30 136,44Z", "#55556a", None))
    # skull and crossbones
    b += [trace("M140,82 L187,52", "#f4f1e8", 6), trace("M140,52 L187,82", "#f4f1e8", 6)]
    for (x, y) in ((140, 82), (187, 52), (140, 52), (187, 82)):
        b.append(circle(x, y, 4.5, "#f4f1e8", None))
    b.append(path("M163.5,42 Q178,42 178,56 Q178,64 172,66 L171,72 L156,72 L155,66 Q149,64 149,56 Q149,42 163.5,42Z",
                  "#f4f1e8"))
    b += [circle(158, 56, 3.5, INK, None), circle(169, 56, 3.5, INK, None)]
    return b


def hat_graduation():
    body, light, gold = "#26262e", "#50506a", "#f2c230"
    b = [path("M92,104 L96,58 Q163.5,70 231,58 L235,104 Q163.5,116 92,104Z", body)]
    b.append(path("M36,48 L163.5,78 L291,48 L291,56 L163.5,88 L36,56Z", "#15151a"))
    b.append(path("M36,48 L163.5,20 L291,48 L163.5,78Z", body))
    b.append(path("M70,46 L163.5,26 L190,32 L96,52Z", light, None))
    b += cord("M163.5,48 Q220,50 260,56 L262,104", gold, 4)
    b.append(path("M254,100 L270,100 L274,130 L250,130Z", gold))
    b.append(circle(163.5, 48, 6, gold))
    return b


def hat_bowler():
    body, sh, light, band = "#5a3a28", "#3e271a", "#8a6046", "#1e1612"
    hw, h, p, yb = 76, 76, 2.1, 102
    b = [dome(163.5, yb, hw, h, body, p)]
    b.append(path("M108,50 Q98,64 96,84 L106,84 Q108,66 116,54Z", light, None))
    b.append(band_on_dome(163.5, yb, hw, h, p, 102, 86, band))
    b.append(path("M74,100 Q163.5,118 253,100 Q266,96 262,108 Q163.5,130 65,108 Q61,96 74,100Z", sh))
    return b


def hat_viking():
    metal, sh, light = "#a9b3bf", "#737d8a", "#e2e8ef"
    horn, hsh = "#f4ecd2", "#cbb98a"
    horn_pts = "M96,90 Q52,88 38,54 Q30,34 20,10 Q54,26 64,50 Q74,64 98,66Z"
    b = mirrored([path(horn_pts, horn)], AC)
    b += mirrored([trace("M44,60 Q54,56 60,44", hsh, 3), trace("M56,76 Q66,70 70,58", hsh, 3)], AC)
    hw, h, p, yb = 84, 80, 2.2, 106
    b.append(dome(163.5, yb, hw, h, metal, p))
    b.append(path("M156,27 L171,27 L172,90 L155,90Z", sh))
    b.append(path("M104,50 Q94,66 92,86 L102,86 Q104,68 112,54Z", light, None))
    b.append(band_on_dome(163.5, yb, hw, h, p, 106, 86, sh))
    for x in (98, 124, 150, 177, 203, 229):
        b.append(circle(x, 96 + (3 if 115 < x < 212 else 0), 4, light, INK, 2))
    for y in (40, 60, 78):
        b.append(circle(163.5, y, 3.5, light, INK, 2))
    return b


def hat_cap_backwards():
    body, sh, light = "#2fae5a", "#1f8240", "#84e0a0"
    hw, h, p, yb = 86, 80, 2.3, 104
    pts = dome_pts(163.5, yb, hw, h, p)
    d = smooth(pts, closed=False) + f" Q163.5,{yb + 12} {pt(pts[0])}Z"
    d += " M140,106 Q138,76 163.5,74 Q189,76 187,106 Q163.5,112 140,106Z"
    b = [path(d, body, INK, SW, evenodd=True)]
    b += [trace("M163.5,28 Q126,40 116,102", sh, 3), trace("M163.5,28 Q201,40 211,102", sh, 3)]
    b.append(circle(163.5, 27, 6, sh))
    b.append(path("M98,56 Q90,74 90,92 L100,94 Q100,74 106,60Z", light, None))
    b.append(path("M134,92 Q163.5,98 193,92 L193,102 Q163.5,108 134,102Z", sh, INK, 2.5))
    for x in (148, 160, 172):
        b.append(circle(x, 97.5 + (1 if x == 160 else 0), 2.2, INK, None))
    return b


def hat_straw():
    straw, sh, band = "#efc86a", "#c99a3c", "#d8343c"
    hw, h, p, yb = 66, 62, 2.4, 96
    b = [dome(163.5, yb, hw, h, straw, p, sag=4)]
    b += [trace("M106,56 Q163.5,44 221,56", sh, 3), trace("M100,72 Q163.5,62 227,72", sh, 3)]
    b.append(band_on_dome(163.5, yb, hw, h, p, 92, 74, band, sag=4))
    edge = []
    for i in range(25):
        x = 18 + i * (291 / 24)
        y = 104 + 14 * math.sin(math.pi * i / 24)
        edge.append((x, y + (5 if i % 2 else 0)))
    d = "M18,100 Q163.5,84 309,100 " + " ".join(f"L{pt(p)}" for p in reversed(edge)) + " Z"
    b.append(path(d, straw))
    b.append(trace("M46,106 Q163.5,100 281,106", sh, 3))
    b.append(trace("M70,114 Q163.5,112 257,114", sh, 3))
    return b


def hat_santa():
    red, white, fur = "#d8262f", "#ffffff", "#dfe4ec"
    b = [path("M94,92 Q98,40 150,20 Q204,6 238,40 Q260,66 266,112 L246,114 Q240,76 220,62 Q230,78 233,92Z", red)]
    b.append(path("M124,42 Q108,60 106,84 L116,84 Q120,62 134,48Z", "#f06a70", None))
    b.append(path(scallops([polar((256, 122), a, 16) for a in range(0, 360, 36)], 0.3), white))
    band = [(82, 84), (112, 78), (143, 76), (163.5, 75), (184, 76), (215, 78), (245, 84), (248, 98), (245, 112),
            (215, 106), (184, 104), (163.5, 104), (143, 104), (112, 106), (82, 112), (79, 98)]
    b.append(path(scallops(band, 0.18), white))
    b += [trace("M100,96 Q110,92 118,96", fur, 3), trace("M150,92 Q160,88 170,92", fur, 3),
          trace("M204,96 Q214,92 224,96", fur, 3)]
    return b


def hat_fedora():
    felt, sh, light, band = "#7a7f8c", "#575b66", "#a9aebb", "#26262e"
    b = [path("M100,102 Q96,52 114,34 Q138,42 163.5,30 Q189,42 213,34 Q231,52 227,102Z", felt)]
    b.append(trace("M163.5,34 Q158,50 163.5,66", sh, 3))
    b.append(path("M114,44 Q106,66 108,90 L118,90 Q118,66 124,48Z", light, None))
    b.append(path("M99,80 Q163.5,92 228,80 L228,100 Q163.5,112 99,100Z", band))
    b.append(path("M200,88 Q214,54 246,30 Q236,62 212,92Z", "#e0483a", INK, 2.5))
    b.append(trace("M208,86 Q222,62 240,40", "#9a2a20", 2.5))
    b.append(path("M46,96 Q163.5,82 281,96 Q294,104 274,112 Q163.5,128 53,112 Q33,104 46,96Z", felt))
    b.append(trace("M62,104 Q163.5,116 265,104", sh, 3))
    return b


def cap_panels(cx, yb, hw, top_y, feet, fill):
    """Panels of a skull cap, each between two seams running from the top
    button (cx, top_y) down to the cap's foot at the given x pairs; the seams
    bow outwards like the dome under them."""
    out = []
    for x0, x1 in feet:
        c0 = (cx + (x0 - cx) * 0.78, top_y + (yb - top_y) * 0.2)
        c1 = (cx + (x1 - cx) * 0.78, top_y + (yb - top_y) * 0.2)
        s0 = 6 * (1 - ((x0 - cx) / hw) ** 2)
        s1 = 6 * (1 - ((x1 - cx) / hw) ** 2)
        d = (f"M{pt((cx, top_y))} Q{pt(c0)} {pt((x0, yb + s0))} Q{pt(((x0 + x1) / 2, yb + (s0 + s1) / 2 + 4))} "
             f"{pt((x1, yb + s1))} Q{pt(c1)} {pt((cx, top_y))}Z")
        out.append(path(d, fill, None))
    return out


def hat_propeller():
    body, light, sh = "#f28c28", "#f8b878", "#c06614"
    hw, h, p, yb = 82, 68, 2.2, 102
    b = cord("M163.5,36 L163.5,20", "#b8c0cc", 3)   # the propeller's shaft
    b.append(dome(163.5, yb, hw, h, body, p))
    b += cap_panels(163.5, yb, hw, 36, ((107, 135), (192, 220)), light)
    for x in (107, 135, 192, 220):
        c = (163.5 + (x - 163.5) * 0.78, 36 + (yb - 36) * 0.2)
        b.append(trace(f"M163.5,36 Q{pt(c)} {x},{yb + 6 * (1 - ((x - 163.5) / hw) ** 2)}", sh, 3))
    b.append(band_on_dome(163.5, yb, hw, h, p, yb, yb - 10, sh))
    b.append(circle(163.5, 36, 6, sh))
    # the propeller: two blades of different colours on a yellow hub
    b.append(ellipse(133, 22, 29, 8, "#e8304a", rot=-8))
    b.append(ellipse(194, 18, 29, 8, "#2f7de8", rot=-8))
    b.append(trace("M114,24 Q130,20 146,21", "#ff8a9a", 3))
    b.append(trace("M176,19 Q192,15 208,14", "#8cc8ff", 3))
    b.append(circle(163.5, 20, 7, "#ffd23f"))
    return b


def hat_fez():
    red, sh, light = "#c8262e", "#94181e", "#ec6a70"
    b = [path("M108,102 L124,34 Q163.5,42 203,34 L219,102 Q163.5,114 108,102Z", red)]
    b.append(path("M128,46 L117,94 L128,96 L137,48Z", light, None))
    b.append(ellipse(163.5, 34, 39.5, 8, sh))
    # the tassel: a cord from the top's button over the right edge, a black fringe
    b += cord("M163.5,34 Q194,30 207,40 Q214,50 214,64", "#2a2630", 3)
    b.append(path("M208,62 L220,62 L228,94 Q214,100 200,94Z", "#2a2630"))
    b += [trace("M208,72 L206,92", "#55506a", 2), trace("M214,72 L214,95", "#55506a", 2),
          trace("M220,72 L222,92", "#55506a", 2)]
    b.append(path("M207,60 L221,60 L221,68 L207,68Z", "#f2c230", INK, 2.5))
    b.append(circle(163.5, 34, 4.5, "#2a2630"))
    return b


def hat_hardhat():
    yellow, sh, light = "#f7c31a", "#c89400", "#ffe27a"
    hw, h, p, yb = 80, 74, 2.3, 100
    b = [dome(163.5, yb, hw, h, yellow, p)]
    # the raised ridges over the crown, from the back down to the front
    b.append(path("M151,30 Q163.5,22 176,30 L175,58 L152,58Z", light, INK, 2.5))
    b += [trace("M134,32 Q120,52 116,94", sh, 3), trace("M193,32 Q207,52 211,94", sh, 3)]
    b.append(path("M98,52 Q90,70 90,88 L100,90 Q100,70 106,56Z", light, None))
    # the headlamp on its bracket
    b.append(path("M146,64 L181,64 L178,88 L149,88Z", "#6d7480"))
    b.append(circle(163.5, 76, 14, "#9aa3ae"))
    b.append(circle(163.5, 76, 8.5, "#ffffff", INK, 2.5))
    b.append(path("M60,96 Q163.5,78 267,96 Q278,104 264,112 Q163.5,130 63,112 Q49,104 60,96Z", yellow))
    b.append(trace("M74,104 Q163.5,96 253,104", sh, 3))
    return b


def leaf(cx, cy, length, width, angle, fill, vein):
    """A pointed leaf from its stalk end (cx, cy) along angle (degrees,
    0 = right, 90 = up), with its vein."""
    tip = polar((cx, cy), angle, length)
    l1 = polar(polar((cx, cy), angle, length * 0.5), angle + 90, width)
    r1 = polar(polar((cx, cy), angle, length * 0.5), angle - 90, width)
    d = f"M{pt((cx, cy))} Q{pt(l1)} {pt(tip)} Q{pt(r1)} {pt((cx, cy))}Z"
    return [path(d, fill, INK, 2.5), trace(f"M{pt((cx, cy))} L{pt(polar((cx, cy), angle, length * 0.7))}", vein, 2)]


def flower(cx, cy, r, petal, heart, n=5, rot=0):
    """A round-petalled flower seen from the front."""
    b = [circle(*polar((cx, cy), rot + 90 + i * 360 / n, r * 0.62), r * 0.5, petal, INK, 2.5) for i in range(n)]
    b.append(circle(cx, cy, r * 0.36, heart, INK, 2.5))
    return b


def hat_flowers():
    green, dark, light = "#3fae4a", "#24782c", "#8ad884"

    def ring(x):
        """The wreath's middle line round the front of the head."""
        u = (x - 163.5) / 82
        return 90 + 10 * (1 - u * u)

    b = cord("M80," + f"{ring(80):.2f} " + " ".join(f"L{x},{ring(x):.2f}" for x in range(90, 248, 10)), dark, 5)
    # leaves in pairs along the vine, one up and one down, leaning outwards
    for i, x in enumerate(range(86, 246, 16)):
        side = -1 if x < 163.5 else 1
        up = 90 - side * 55 + (x - 163.5) * 0.2
        down = -90 + side * 55 - (x - 163.5) * 0.1
        b += leaf(x, ring(x), 32, 10, up, green if i % 2 else light, dark)
        b += leaf(x + side * 6, ring(x) + 2, 28, 9, down, light if i % 2 else green, dark)
    b += leaf(80, ring(80), 30, 9, 195, green, dark) + leaf(247, ring(247), 30, 9, -15, green, dark)
    for (x, petal, heart, r) in ((92, "#7ec8ff", "#ffffff", 12), (235, "#7ec8ff", "#ffffff", 12),
                                 (120, "#ffffff", "#ffb020", 17), (207, "#ffffff", "#ffb020", 17),
                                 (163.5, "#ff7eb6", "#ffd23f", 21)):
        b += flower(x, ring(x) - 4, r, petal, heart, rot=(x * 7) % 72)
    return b


def hat_knight():
    steel, sh, light, plume = "#a4afbd", "#727c8a", "#e2e8ef", "#d8343c"
    # the plume, behind the crest
    feathers = [(156, 32), (150, 16), (158, 6), (176, 3), (198, 6), (220, 16), (236, 32), (246, 52), (248, 74),
                (236, 60), (222, 48), (204, 40), (184, 36)]
    b = [path(scallops(feathers, 0.18), plume)]
    b += [trace("M164,24 Q184,10 212,16 Q232,26 240,48", "#f07a80", 3),
          trace("M172,32 Q198,24 222,36 Q236,48 242,62", "#a51f2a", 3)]
    pts = dome_pts(163.5, 112, 92, 86, p=2.2)
    top = smooth(pts, closed=False)
    # the cheek guards down the sides of the face, and the face opening
    d = (top + " L255,120 Q262,158 248,200 L228,196 Q238,160 232,122 Q163.5,108 95,122 Q89,160 99,196 "
         "L79,200 Q65,158 72,120Z")
    b.append(path(d, steel))
    b.append(path("M84,130 Q80,160 88,190 L94,188 Q88,160 92,132Z", light, None))
    b.append(path("M154,28 Q163.5,24 173,28 L172,62 L155,62Z", sh, INK, 2.5))
    # the visor, pushed up onto the crown, with its eye slits
    b.append(band_on_dome(163.5, 112, 92, 86, 2.2, 100, 60, light))
    for y in (72, 84):
        b.append(trace(f"M110,{y + 2} Q163.5,{y + 12} 217,{y + 2}", INK, 4))
    for x in (84, 243):
        b.append(circle(x, 104, 6, sh, INK, 2.5))
    for x, y in ((84, 144), (87, 176), (243, 144), (240, 176)):
        b.append(circle(x, y, 3, light, INK, 2))
    return b


def hat_flatcap():
    tweed, sh, light = "#71794a", "#4f5532", "#9aa26c"
    b = [path("M76,102 Q70,70 98,58 Q163.5,38 229,58 Q257,70 251,102Z", tweed)]
    # herringbone flecks of the tweed
    for row, y in enumerate(range(58, 96, 9)):
        half = min(56 + 10 * row, 80)
        for x in range(int(163.5 - half) + (row % 2) * 8, int(163.5 + half), 16):
            b.append(trace(f"M{x - 3},{y - 3} L{x},{y + 1} L{x + 3},{y - 3}", sh, 2))
    b.append(path("M92,64 Q80,76 80,92 L88,92 Q90,78 100,68Z", light, None))
    # the seam where the front panel comes forward over the peak
    b.append(trace("M80,88 Q96,64 163.5,58 Q231,64 247,88", sh, 3))
    b.append(path("M78,96 Q163.5,84 249,96 Q256,108 236,114 Q163.5,124 91,114 Q71,108 78,96Z", sh))
    b.append(trace("M96,106 Q163.5,98 231,106", tweed, 3))
    b.append(circle(163.5, 48, 5, tweed, INK, 2.5))
    return b


def bell(cx, cy, r, fill):
    """A jingle bell with its slit."""
    return [circle(cx, cy, r, fill), line(cx - r * 0.5, cy + r * 0.2, cx + r * 0.5, cy + r * 0.2, INK, 2.5),
            circle(cx, cy + r * 0.55, 1.8, INK, None)]


def hat_jester():
    purple, sh, light, gold = "#7d3fc4", "#5a2a92", "#a878e8", "#f5c020"
    gsh = "#c89400"
    left = "M98,94 Q86,44 56,32 Q30,24 16,48 Q12,60 22,70 Q30,52 48,56 Q78,66 134,90Z"
    b = mirrored([path(left, purple), trace("M52,46 Q80,52 98,78", light, 3)], AC)
    b.append(path("M134,90 Q130,54 144,30 Q156,10 176,8 Q196,10 202,24 Q188,20 182,28 Q194,54 194,90Z", gold))
    b.append(trace("M154,36 Q146,58 146,84", gsh, 3))
    b += bell(20, 70, 10, gold) + bell(307, 70, 10, gold) + bell(204, 24, 9, gold)
    b.append(path("M90,84 Q163.5,98 237,84 L236,106 Q163.5,120 91,106Z", sh))
    for x in (110, 137, 163.5, 190, 217):
        y = 96 + (6 if 120 < x < 207 else 2)
        b.append(path(f"M{x},{y - 6} L{x + 5},{y} L{x},{y + 6} L{x - 5},{y}Z", gold, INK, 2))
    return b


def hat_ushanka():
    leather, lsh, fur, fsh = "#6e4a2e", "#4e3320", "#d2ab80", "#b08658"
    hw, h, p, yb = 80, 66, 2.2, 94
    # ear flaps hanging down each side of the face
    flap = [(70, 92), (98, 100), (100, 140), (96, 180), (82, 192), (66, 184), (60, 150), (62, 112)]
    b = mirrored([path(scallops(flap, 0.16), fur), trace("M76,120 Q72,150 80,178", fsh, 3)], AC)
    b.append(dome(163.5, yb, hw, h, leather, p))
    b += [trace("M163.5,30 L163.5,70", lsh, 3), trace("M120,40 Q106,56 104,72", lsh, 3),
          trace("M207,40 Q221,56 223,72", lsh, 3)]
    b.append(path("M104,44 Q96,56 94,70 L102,70 Q104,58 110,48Z", "#94684a", None))
    # the front flap, turned up
    front = [(76, 106), (78, 84), (98, 70), (130, 64), (163.5, 62), (197, 64), (229, 70), (249, 84), (251, 106),
             (228, 112), (196, 116), (163.5, 118), (131, 116), (99, 112)]
    b.append(path(scallops(front, 0.14), fur))
    b += [trace("M100,84 Q108,80 116,84", fsh, 3), trace("M150,78 Q160,74 170,78", fsh, 3),
          trace("M206,84 Q214,80 222,84", fsh, 3), trace("M124,100 Q132,96 140,100", fsh, 3),
          trace("M186,100 Q194,96 202,100", fsh, 3)]
    return b


def hat_peaked():
    navy, sh, light = "#27406e", "#1a2c4e", "#4d6aa0"
    gold, gsh = "#f2c230", "#c0901a"
    b = [path("M104,100 L96,66 Q80,56 96,44 Q163.5,26 231,44 Q247,56 231,66 L223,100Z", navy)]
    b.append(path("M104,42 Q130,34 160,34 Q130,40 112,50Z", light, None))
    b.append(path("M98,66 Q163.5,78 229,66 L223,100 Q163.5,110 104,100Z", "#222226"))
    # chin cord over the band, badge in front
    b += cord("M106,90 Q163.5,102 221,90", gold, 3)
    for x in (106, 221):
        b.append(circle(x, 90, 5, gold, INK, 2.5))
    b.append(ellipse(163.5, 70, 16, 18, gold))
    b.append(ellipse(163.5, 70, 9, 11, sh, INK, 2.5))
    b.append(star(163.5, 71, 7, 3, gold, INK, 2))
    b.append(trace("M146,66 Q148,80 158,86", gsh, 2.5))
    b.append(trace("M181,66 Q179,80 169,86", gsh, 2.5))
    # the glossy black peak
    b.append(path("M96,98 Q163.5,110 231,98 Q240,112 206,120 Q163.5,128 121,120 Q87,112 96,98Z", "#222226"))
    b.append(trace("M116,110 Q140,116 160,116", "#5a5a5e", 3))
    return b


def hat_catears():
    pink, sh, light, bow = "#e0508c", "#b03468", "#ffb0d0", "#5fb8f0"
    c = (163.5, 157.5)
    b = []
    # the ears, standing on the band and leaning a little outwards
    for a, lean in ((52, 2), (128, -2)):
        b.append(path(f"M{pt(polar(c, a - 16, 100))} L{pt(polar(c, a + lean, 156))} "
                      f"L{pt(polar(c, a + 16, 100))}Z", pink))
        b.append(path(f"M{pt(polar(c, a - 7, 112))} L{pt(polar(c, a + lean, 140))} "
                      f"L{pt(polar(c, a + 7, 112))}Z", light, INK, 2.5))
    outer = [polar(c, a, 110) for a in range(14, 167, 8)]
    inner = [polar(c, a, 96) for a in range(166, 13, -8)]
    b.append(poly(outer + inner, pink))
    b.append(trace(smooth([polar(c, a, 100) for a in range(18, 163, 8)], closed=False), sh, 2.5))
    # a little bow at the right ear's foot
    bx, by = polar(c, 30, 103)
    for k in (-1, 1):
        loop = [(bx, by), (bx + k * 20, by - 17), (bx + k * 25, by + 1), (bx + k * 18, by + 16)]
        b.append(path(f"M{pt(loop[0])} C{pt(loop[1])} {pt(loop[2])} {pt(loop[2])} C{pt(loop[2])} {pt(loop[3])} "
                      f"{pt(loop[0])}Z", bow, INK, 2.5))
    b.append(circle(bx, by, 6.5, bow, INK, 2.5))
    return b


def hat_bucket():
    denim, sh, light = "#6f9fd8", "#4c78ae", "#a8c8f0"
    b = [path("M110,96 L118,46 Q122,32 163.5,30 Q205,32 209,46 L217,96Z", denim)]
    b.append(path("M124,48 L116,88 L124,88 L132,50Z", light, None))
    for x0, y, x1 in ((121, 44, 206), (119, 58, 208)):
        b.append(trace(f"M{x0},{y} Q163.5,{y + 6} {x1},{y}", sh, 2))
    b.append(path("M106,86 Q163.5,98 221,86 L250,108 Q258,118 240,120 Q163.5,132 87,120 Q69,118 77,108Z",
                  denim))
    # two rows of stitches round the brim
    for x0, x1, y0, sag in ((88, 239, 100, 8), (82, 245, 110, 9)):
        for i in range(14):
            t0, t1 = (i + 0.15) / 14, (i + 0.6) / 14
            xs = [x0 + (x1 - x0) * t for t in (t0, t1)]
            ys = [y0 + sag * (1 - (2 * t - 1) ** 2) for t in (t0, t1)]
            b.append(line(xs[0], ys[0], xs[1], ys[1], sh, 2.5))
    b.append(trace("M106,86 Q163.5,98 221,86", sh, 3))
    return b


HATS = [hat_top, hat_cowboy, hat_party, hat_crown, hat_helmet, hat_beret, hat_beanie, hat_wizard, hat_cap,
        hat_sombrero, hat_toque, hat_pirate, hat_graduation, hat_bowler, hat_viking, hat_cap_backwards,
        hat_straw, hat_santa, hat_fedora, hat_propeller, hat_fez, hat_hardhat, hat_flowers, hat_knight, hat_flatcap,
        hat_jester, hat_ushanka, hat_peaked, hat_catears, hat_bucket]

PARTS = numbered("Ca", "Ca", HATS)
