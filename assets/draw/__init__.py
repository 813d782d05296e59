# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the part pictures: the SVG sources in assets/parts/ that the build
renders into the 225 part files.

    toolkit    the SVG vocabulary (elements, numbers, colours, outlines)
    geometry   each layer's box at reset, read from stage/StageTables.h
    parts      a part: its name, canvas and drawing function
    heads, eyes, eyebrows, mouths, beards, glasses,
    hair, hats, items, shoes
               one module per family of parts

Run it with `python3 -m assets.draw` from the repository's top folder (see
__main__). The SVGs are generated: edit the drawing code and run it again
rather than editing them by hand.
"""
