# SPDX-License-Identifier: GPL-3.0-or-later
"""Items (Di1..Di17) on the Di layer's canvas, under the default head.

The chin ends near (167, 73) here and the mouth spans x 125..206, y 16..61,
so items keep to the sides of it or below it.
"""

from .parts import numbered
from .toolkit import INK, SW, circle, cord, ellipse, group, path, polar, poly, pt, rect, smooth, star, trace, turn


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


ITEMS = [item_football, item_camera, item_drum, item_flowers, item_phone, item_guitar, item_cake, item_coffee,
         item_gift, item_book, item_trophy, item_balloon, item_laptop, item_pizza, item_icecream,
         item_controller, item_bowtie]

PARTS = numbered("Di", "Di", ITEMS)
