# SPDX-License-Identifier: GPL-3.0-or-later
"""A part file's drawing: its name, its canvas and the function that draws it."""

from dataclasses import dataclass
from typing import Callable

from . import geometry
from .toolkit import svg


@dataclass(frozen=True)
class Part:
    name: str            # the part file's name without ".bmp"
    width: int
    height: int
    draw: Callable[[], list]   # returns the SVG elements, painted in order

    def svg(self):
        return svg(self.width, self.height, self.draw())


def numbered(prefix, layer, drawings):
    """Parts prefix1, prefix2, ... drawn by the functions in order, each on
    the canvas of the layer's box at reset."""
    w, h = geometry.canvas(layer)
    return [Part(f"{prefix}{i}", w, h, draw) for i, draw in enumerate(drawings, 1)]
