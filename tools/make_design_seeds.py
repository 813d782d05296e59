#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write seed inputs for fuzzing the design reader: valid designs, designs
broken in the ways the reader must refuse, and PNG files carrying a design in
a text chunk (and one carrying none).

Usage: make_design_seeds.py DIRECTORY
"""

import json
import os
import struct
import sys
import zlib

LAYERS = [
    ("P2", None, (16, 56, 86, 222)), ("Sou", "Souliers2", (108, 306, 152, 77)),
    ("Tete", "Face3", (88, 122, 191, 191)), ("Oe", "Oe9", (100, 196, 166, 36)),
    ("Bo", "Bo3", (141, 256, 81, 45)), ("So", "So1", (102, 176, 166, 34)),
    ("Ba", "Ba2", (83, 183, 201, 148)), ("Ch", "Ch5", (50, 56, 273, 304)),
    ("Lu", "Lu5", (82, 168, 203, 81)), ("Ca", "Ca9", (20, 60, 327, 256)),
    ("Main", None, (244, 192, 86, 123)), ("Di", "Di4", (16, 240, 320, 145)),
]
SLOTS = ["hair", "eyebrows", "eyes", "mouth", "beard", "hat", "item", "glasses", "feet"]


def design(**changes):
    d = {
        "format": "quiro-design",
        "version": 1,
        "layers": [{"layer": name, "part": part, "left": box[0], "top": box[1],
                    "width": box[2], "height": box[3], "shown": True}
                   for name, part, box in LAYERS],
        "sign": {"line1": "Bienvenue ! sur le forum !!!!",
                 "line2": "Présentez-vous, Participez.", "shown": True},
        "takenOff": {slot: False for slot in SLOTS},
        "current": {"element": 0, "label": "- - -"},
    }
    d.update(changes)
    return d


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_with_text(text):
    rows = b"".join(b"\0" + b"\x40\x80\xc0" * 4 for _ in range(3))
    parts = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 3, 8, 2, 0, 0, 0))]
    if text is not None:
        parts.append(chunk(b"iTXt", b"quiro-design\0\0\0\0\0" + text.encode("utf-8")))
    parts += [chunk(b"IDAT", zlib.compress(rows)), chunk(b"IEND", b"")]
    return b"".join(parts)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = {
        "valid_default.quiro": design(),
        "valid_colours_word.quiro": design(colours={"cheveux": "#8a5636", "tete": "#FDE6D3"},
                                           word="Élodie 😀"),
        "broken_version.quiro": design(version=2),
        "broken_part_path.quiro": design(layers=[dict(l, part="../x") if l["layer"] == "Ch" else l
                                                 for l in design()["layers"]]),
        "broken_number.quiro": design(layers=[dict(l, left=40000) if l["layer"] == "Oe" else l
                                              for l in design()["layers"]]),
        "broken_missing_sign.quiro": {k: v for k, v in design().items() if k != "sign"},
    }
    for name, value in seeds.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(value, f, ensure_ascii=False)
    with open(os.path.join(out, "broken_not_json.quiro"), "wb") as f:
        f.write(b'{"format": "quiro-design", "version": 1, "layers": [')
    with open(os.path.join(out, "valid_in_png.png"), "wb") as f:
        f.write(png_with_text(json.dumps(design(), ensure_ascii=False)))
    with open(os.path.join(out, "png_without_design.png"), "wb") as f:
        f.write(png_with_text(None))


if __name__ == "__main__":
    main()
