#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a header from a folder above its own.

The program's folders are layered, and includes may only point down:

    app -> editor -> render -> {catalogue, adjust, output} -> stage -> base

A folder may include its own headers and those of any folder below it, never
one above it nor a sibling on its own level. tools/, tests/ and bench/ sit
outside the layers and may include anything. Each folder is also a library
whose include path holds only its own folder and those below it, so the build
refuses such an include as well; this check names every one at once.

Usage: check_include_direction.py [SOURCE_ROOT]
"""

import os
import re
import sys

LEVELS = {
    "base": 0,
    "stage": 1,
    "catalogue": 2,
    "adjust": 2,
    "output": 2,
    "render": 3,
    "editor": 4,
    "app": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+/[^"]+)"', re.MULTILINE)


def included_folder(root, source_dir, included):
    """The top folder an include reaches. A path that starts with ".." is
    found from the including file's folder; one that climbs out of a folder
    with ".." further on leaves it: neither is stopped by the include path."""
    if included.startswith(".."):
        included = os.path.relpath(os.path.join(source_dir, included), root)
    return os.path.normpath(included).split(os.sep)[0]


def violations(root):
    found = []
    for folder, level in sorted(LEVELS.items()):
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as source:
                    text = source.read()
                for match in INCLUDE.finditer(text):
                    target = included_folder(root, dirpath, match.group(1))
                    if target == folder or target not in LEVELS:
                        continue
                    if LEVELS[target] >= level:
                        line = text.count("\n", 0, match.start()) + 1
                        found.append(f"{os.path.relpath(path, root)}:{line}: {folder}/ "
                                     f"includes {target}/ ({match.group(0).strip()})")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = violations(os.path.abspath(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) run the wrong way between folders")
        return 1
    print("every include runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
