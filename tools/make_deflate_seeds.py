#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write seed inputs for fuzzing our DEFLATE encoder (tests/output/fuzz_deflate):
PNG rows like the ones the editor compresses: flat areas, an antialiased
edge, gradients, noise, rows of 1, 3 and 4 bytes a pixel, no rows at all, and
one picture larger than zlib's window and the parse's slices.

Each seed is what the fuzzer reads: a byte picking the bytes a pixel (its
value modulo 3 indexes 1, 3, 4) and the width's high bits (its value divided
by 3, modulo 4, times 256), a byte with the width's low bits (width - 1), then
the rows, each behind its filter byte 0.

Usage: make_deflate_seeds.py DIRECTORY
"""

import os
import random
import sys

PIXEL_BYTES = (1, 3, 4)


def seed(pixel_bytes, width, height, pixel):
    """The seed of a width x height picture whose pixel(x, y) gives its bytes."""
    high, low = divmod(width - 1, 256)
    head = bytes([PIXEL_BYTES.index(pixel_bytes) + 3 * high, low])
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))[:pixel_bytes]
    return head + bytes(rows)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(20240607)

    def cartoon(x, y):
        # A disc on a flat background, with a one-pixel antialiased rim.
        d = (x - 20) ** 2 + (y - 12) ** 2
        if d < 90:
            return (250, 200, 60, 255)
        if d < 110:
            return (160, 120, 40, 200)
        return (255, 255, 255, 0)

    noise = [bytes(rng.randrange(256) for _ in range(4)) for _ in range(64)]
    seeds = {
        "flat_rgb": seed(3, 24, 6, lambda x, y: (200, 30, 30)),
        "cartoon_rgb": seed(3, 40, 24, cartoon),
        "cartoon_rgba": seed(4, 40, 24, cartoon),
        "gradient_rgba": seed(4, 17, 9, lambda x, y: (x * 15, y * 28, (x + y) * 7, 255 - x)),
        "grey_stripes": seed(1, 33, 12, lambda x, y: ((x // 4 % 2) * 255,)),
        "noise_rgb": seed(3, 16, 16, lambda x, y: noise[(x * 7 + y * 13) % 64]),
        "one_pixel": seed(4, 1, 1, lambda x, y: (1, 2, 3, 4)),
        "no_rows": seed(3, 5, 0, lambda x, y: (0, 0, 0)),
        "wide_rows": seed(1, 700, 2, lambda x, y: (x * y % 251,)),
    }
    # 300 x 40 RGB: 36 KB of rows, past zlib's 32 KiB window and two of the
    # parse's 16 KiB slices, with flat bands and noisy ones repeating 20 rows
    # apart.
    band = [bytes(rng.randrange(256) for _ in range(3)) for _ in range(300)]
    seeds["large_bands_rgb"] = seed(
        3, 300, 40, lambda x, y: band[x] if y % 20 < 5 else (y * 3 % 256, 90, 200))
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
