# SPDX-License-Identifier: GPL-3.0-or-later
"""Where each layer's box lies on the stage, read from stage/StageTables.h.

A part is drawn on a canvas the size of its layer's box at reset, so that it
fits the layer 1:1 after a reset. That box is the layer's row in
kResetGeometry, completed from its creation box in kLayerSpecs where the reset
keeps a bound (kKeep) - the same rule as resetBox() in the header. Every part
is laid out for the default head, the Tete layer's box at reset; head_in()
gives that box in a part's own coordinates.

The header is read with a few regular expressions over the two tables' rows.
Anything unexpected (a table not found, a row that does not parse, a row
count different from the declared array size, a layer without a creation
box) raises TableError naming the header, rather than drawing at a guess.
"""

import functools
import re
from dataclasses import dataclass
from pathlib import Path

TABLE = Path(__file__).resolve().parents[2] / "stage" / "StageTables.h"
HEAD_LAYER = "Tete"


class TableError(RuntimeError):
    """The stage table could not be read."""


@dataclass(frozen=True)
class Box:
    left: float
    top: float
    width: float
    height: float

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    @property
    def cx(self):
        return self.left + self.width / 2

    @property
    def cy(self):
        return self.top + self.height / 2

    def moved(self, dx, dy):
        return Box(self.left + dx, self.top + dy, self.width, self.height)


_INT = r"(-?\d+)"
_BOUND = r"(-?\d+|kKeep)"
_SEP = r"\s*,\s*"


class _Header:
    """The header's text, and errors that name it."""

    def __init__(self, path):
        self.path = Path(path)
        try:
            text = self.path.read_text(encoding="utf-8")
        except OSError as e:
            raise self.error(f"cannot read the stage table ({e.strerror})") from None
        # Comments out, so that a row commented out is not read. (A "//"
        # inside a string of the two tables would cut its row, which then
        # fails to parse rather than being misread.)
        self.text = re.sub(r"/\*.*?\*/|//[^\n]*", "", text, flags=re.S)

    def error(self, what):
        return TableError(f"{self.path}: {what}")

    def table(self, name, element):
        """The rows text of `std::array<element, size> name{{ ... }};` and
        the declared size."""
        m = re.search(r"std::array<\s*" + element + _SEP + r"(\w+)\s*>\s*" + name
                      + r"\s*\{\{(.*?)\}\};", self.text, re.S)
        if not m:
            raise self.error(f"table {name} not found")
        size = m.group(1)
        return m.group(2), int(size) if size.isdigit() else self.constant(size)

    def constant(self, name):
        m = re.search(r"constexpr\s+int\s+" + name + r"\s*=\s*" + _INT + r"\s*;", self.text)
        if not m:
            raise self.error(f"constant {name} not found")
        return int(m.group(1))

    def rows(self, body, row_re, table, expected):
        """Every row of the table body, each a match of row_re; a row-shaped
        piece of text that does not match fails, as does a wrong row count."""
        starts = re.findall(r"\{\s*LayerId::", body)
        rows = [m.groups() for m in re.finditer(row_re, body)]
        if len(rows) != len(starts):
            raise self.error(f"{table}: {len(starts) - len(rows)} of {len(starts)} rows not understood")
        if len(rows) != expected:
            raise self.error(f"{table} has {len(rows)} rows, its array declares {expected}")
        return rows


def read_table(path=TABLE):
    """The creation box of every layer and the reset rows, as
    ({layer: Box}, [(layer, left, top, width or None, height or None)]),
    None marking a bound the reset keeps."""
    header = _Header(path)

    body, size = header.table("kLayerSpecs", "LayerSpec")
    spec_re = (r"\{\s*LayerId::(\w+)" + _SEP + r'"(\w+)"' + _SEP
               + r"\{\s*" + _INT + _SEP + _INT + _SEP + _INT + _SEP + _INT + r"\s*\}")
    creation = {}
    for layer, name, *bounds in header.rows(body, spec_re, "kLayerSpecs", size):
        if layer != name:
            raise header.error(f"kLayerSpecs row LayerId::{layer} is named \"{name}\"")
        creation[layer] = Box(*map(int, bounds))

    body, size = header.table("kResetGeometry", "ResetBox")
    keep = header.constant("kKeep")
    reset_re = r"\{\s*LayerId::(\w+)" + _SEP + _INT + _SEP + _INT + _SEP + _BOUND + _SEP + _BOUND + r"\s*\}"

    def bound(v):
        v = keep if v == "kKeep" else int(v)
        return None if v == keep else v

    resets = []
    for layer, left, top, width, height in header.rows(body, reset_re, "kResetGeometry", size):
        if layer not in creation:
            raise header.error(f"kResetGeometry names layer {layer}, which kLayerSpecs lacks")
        resets.append((layer, int(left), int(top), bound(width), bound(height)))
    return creation, resets


def reset_boxes(creation, resets):
    """Each layer's box after a reset: its creation box with the reset's
    bounds written over it, in the order the reset writes them."""
    boxes = dict(creation)
    for layer, left, top, width, height in resets:
        b = boxes[layer]
        boxes[layer] = Box(left, top, b.width if width is None else width,
                           b.height if height is None else height)
    return boxes


@functools.cache
def _boxes():
    boxes = reset_boxes(*read_table())
    if HEAD_LAYER not in boxes:
        raise TableError(f"{TABLE}: no layer {HEAD_LAYER} for the head")
    return boxes


def box(layer):
    """The layer's box on the stage at reset."""
    try:
        return _boxes()[layer]
    except KeyError:
        raise TableError(f"{TABLE}: no layer {layer}") from None


def canvas(layer):
    """A part's canvas size (width, height) for the layer."""
    b = box(layer)
    return b.width, b.height


def head_in(layer):
    """The default head's box in the coordinates of a part of the layer."""
    b = box(layer)
    return box(HEAD_LAYER).moved(-b.left, -b.top)
