# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the part pictures as SVG, by default into assets/parts/.

    python3 -m assets.draw [--check] [--out FOLDER] [family ...]

run from the repository's top folder. A family is named by its module
(heads, eyes, eyebrows, mouths, beards, glasses, hair, hats, items, shoes,
blank) or by its part names' prefix (Face, Oe, So, Bo, Ba, Lu, Ch, Ca, Di,
Souliers, Rien); without one, every part is written.

--check writes nothing: it compares each picture with the file already in
the folder, and fails (exit status 1) naming every file that is missing or
differs, and, when every family is checked, every SVG there that no drawing
makes.
"""

import argparse
import sys
from pathlib import Path

from .geometry import TableError
from .parts import Part

PARTS_DIR = Path(__file__).resolve().parents[1] / "parts"


def families():
    """(module name, part prefix, parts) of every family, in drawing order."""
    from . import beards, eyebrows, eyes, glasses, hair, hats, heads, items, mouths, shoes
    # The blank part: loaded for an emptied layer, it fits no layer in particular.
    blank = [Part("Rien", 8, 8, lambda: [])]
    return [
        ("heads", "Face", heads.PARTS),
        ("eyes", "Oe", eyes.PARTS),
        ("eyebrows", "So", eyebrows.PARTS),
        ("mouths", "Bo", mouths.PARTS),
        ("beards", "Ba", beards.PARTS),
        ("glasses", "Lu", glasses.PARTS),
        ("hair", "Ch", hair.PARTS),
        ("hats", "Ca", hats.PARTS),
        ("items", "Di", items.PARTS),
        ("shoes", "Souliers", shoes.PARTS),
        ("blank", "Rien", blank),
    ]


def main(argv):
    ap = argparse.ArgumentParser(prog="python3 -m assets.draw", description=__doc__.split("\n\n")[0])
    ap.add_argument("family", nargs="*", help="module name or part prefix; all families when none")
    ap.add_argument("--out", type=Path, default=PARTS_DIR, help=f"folder of the SVGs (default {PARTS_DIR})")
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
                 + ", ".join(f"{m} ({p})" for m, p, _ in table))
    chosen = [parts for module, prefix, parts in table
              if not args.family or module in args.family or prefix in args.family]
    parts = [p for family in chosen for p in family]

    if args.check:
        return check(parts, args.out, every_family=not args.family)
    args.out.mkdir(parents=True, exist_ok=True)
    for p in parts:
        (args.out / f"{p.name}.svg").write_text(p.svg(), encoding="utf-8")
    print(f"{len(parts)} pictures written to {args.out}")
    return 0


def check(parts, folder, every_family):
    problems = []
    for p in parts:
        f = folder / f"{p.name}.svg"
        if not f.exists():
            problems.append(f"{f.name}: missing")
        elif f.read_text(encoding="utf-8") != p.svg():
            problems.append(f"{f.name}: differs from its drawing")
    if every_family:
        drawn = {f"{p.name}.svg" for p in parts}
        problems += [f"{f.name}: no drawing makes it" for f in sorted(folder.glob("*.svg")) if f.name not in drawn]
    for line in problems:
        print(line, file=sys.stderr)
    print(f"{len(parts)} pictures checked against {folder}: "
          + (f"{len(problems)} problems" if problems else "all current"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
