# SPDX-License-Identifier: GPL-3.0-or-later
"""Shoes (Souliers, Souliers2) on the Sou layer's canvas, under the head: a
pair of canvas sneakers, toes outward, red or blue.
"""

from . import geometry
from .parts import Part
from .toolkit import INK, circle, group, mirrored, path, rect, trace

SOW, SOH = geometry.canvas("Sou")


def sneaker(canvas, dark):
    white = "#ffffff"
    b = [path("M8,62 Q2,50 14,45 L36,36 Q40,22 48,18 L66,16 Q76,16 75,30 L74,62Z", canvas)]
    b.append(path("M45,19 Q43,11 50,10 Q57,10 58,17Z", canvas))
    b.append(path("M8,62 Q2,50 14,45 L24,42 Q18,52 22,62Z", white))
    for (x, y) in ((27, 41), (34, 36), (41, 30)):
        b.append(group([rect(-7, -3, 14, 6, white, INK, 2, 2.5)], f"translate({x} {y}) rotate(-28)"))
    b.append(path("M52,22 Q48,36 56,48 L54,48 Q46,36 50,22Z", dark, None))
    b.append(circle(64, 40, 8, white, INK, 2.5))
    b.append(circle(64, 40, 3.5, dark, None))
    b.append(path("M4,62 L75,62 L75,68 Q75,75 68,75 L12,75 Q3,75 4,66Z", white))
    b.append(trace("M8,68 L72,68", dark, 2.5))
    return b


def shoes(canvas, dark):
    """A sneaker on the left half and its mirror image on the right."""
    return mirrored(sneaker(canvas, dark), SOW / 2)


def shoes_red():
    return shoes("#e23b3b", "#a51f2a")


def shoes_blue():
    return shoes("#2f6fd8", "#1d4a9c")


PARTS = [Part("Souliers", SOW, SOH, shoes_red), Part("Souliers2", SOW, SOH, shoes_blue)]
