# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the part pictures as SVG, by default into assets/parts/, and the
closed eyes into assets/closed-eyes/.

    python3 -m assets.draw [--check] [--out FOLDER] [family ...]

run from the repository's top folder. A family is named by its module
(heads, eyes, eyebrows, mouths, beards, glasses, hair, hats, items, shoes,
blank) or by its part names' prefix (Face, Oe, So, Bo, Ba, Lu, Ch, Ca, Di,
Souliers, Rien); without one, every part is written.

The eyes family also draws the closed form of each eye (Oe1..Oe25 again,
same canvas), shown instead of the open one while the avatar blinks. Those
go into a folder of their own, closed-eyes beside the parts' folder (with
--out FOLDER, FOLDER/closed-eyes). Their lids are filled with LID, a
placeholder the program replaces with the head's colour.

--check writes nothing: it compares each picture with the file already in
its folder, and fails (exit status 1) naming every file that is missing or
differs, and, when every family drawing into a folder is checked, every SVG
there that no drawing makes.
"""

import argparse
import sys
from pathlib import Path

from .geometry import TableError
from .parts import Part

PARTS_DIR = Path(__file__).resolve().parents[1] / "parts"
CLOSED_EYES_DIR = PARTS_DIR.parent / "closed-eyes"


def families():
    """(module name, part prefix, parts, closed eyes) of every family, in
    drawing order; only the eyes have closed forms."""
    from . import beards, eyebrows, eyes, glasses, hair, hats, heads, items, mouths, shoes
    # The blank part: loaded for an emptied layer, it fits no layer in particular.
    blank = [Part("Rien", 8, 8, lambda: [])]
    return [
        ("heads", "Face", heads.PARTS, []),
        ("eyes", "Oe", eyes.PARTS, eyes.CLOSED_PARTS),
        ("eyebrows", "So", eyebrows.PARTS, []),
        ("mouths", "Bo", mouths.PARTS, []),
        ("beards", "Ba", beards.PARTS, []),
        ("glasses", "Lu", glasses.PARTS, []),
        ("hair", "Ch", hair.PARTS, []),
        ("hats", "Ca", hats.PARTS, []),
        ("items", "Di", items.PARTS, []),
        ("shoes", "Souliers", shoes.PARTS, []),
        ("blank", "Rien", blank, []),
    ]


def main(argv):
    ap = argparse.ArgumentParser(prog="python3 -m assets.draw", description=__doc__.split("\n\n")[0])
    ap.add_argument("family", nargs="*", help="module name or part prefix; all families when none")
    ap.add_argument("--out", type=Path, help=f"folder of the part SVGs (default {PARTS_DIR}); "
                    f"the closed eyes go into its subfolder closed-eyes (default {CLOSED_EYES_DIR})")
    ap.add_argument("--check", action="store_true", help="compare with the folder instead of writing")
    args = ap.parse_args(argv)

    try:
        table = families()
    except TableError as e:
        print(f"assets.draw: {e}", file=sys.stderr)
        return 2

    names = {n for row in table for n in row[:2]}
    unknown = [w for w in args.family if w not in names]
    if unknown:
        ap.error(f"unknown family {', '.join(unknown)}; choose among "
                 + ", ".join(f"{m} ({p})" for m, p, *_ in table))
    chosen = [row for row in table
              if not args.family or row[0] in args.family or row[1] in args.family]

    out = args.out or PARTS_DIR
    closed_out = args.out / "closed-eyes" if args.out else CLOSED_EYES_DIR
    # (folder, pictures, whether every family drawing into it is chosen)
    folders = [(out, [p for row in chosen for p in row[2]], len(chosen) == len(table)),
               (closed_out, [p for row in chosen for p in row[3]],
                all(row in chosen for row in table if row[3]))]
    folders = [entry for entry in folders if entry[1]]

    if args.check:
        return max(check(parts, folder, complete) for folder, parts, complete in folders)
    for folder, parts, _ in folders:
        folder.mkdir(parents=True, exist_ok=True)
        for p in parts:
            (folder / f"{p.name}.svg").write_text(p.svg(), encoding="utf-8")
        print(f"{len(parts)} pictures written to {folder}")
    return 0


def check(parts, folder, complete):
    """Compares the pictures with the folder's files; with complete, an SVG
    there that none of them makes is a problem too."""
    problems = []
    for p in parts:
        f = folder / f"{p.name}.svg"
        if not f.exists():
            problems.append(f"{f.name}: missing")
        elif f.read_text(encoding="utf-8") != p.svg():
            problems.append(f"{f.name}: differs from its drawing")
    if complete:
        drawn = {f"{p.name}.svg" for p in parts}
        problems += [f"{f.name}: no drawing makes it" for f in sorted(folder.glob("*.svg")) if f.name not in drawn]
    for line in problems:
        print(f"{folder.name}/{line}", file=sys.stderr)
    print(f"{len(parts)} pictures checked against {folder}: "
          + (f"{len(problems)} problems" if problems else "all current"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
