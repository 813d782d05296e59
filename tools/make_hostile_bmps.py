#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write a corpus of malformed BMP files, each named after the trap it sets.

Usage: make_hostile_bmps.py [--valid] DIRECTORY

Every file written is one that the part-file loader must refuse (empty.bmp excepted: an
empty file loads as an empty picture). With --valid, a few well-formed pictures named
valid_*.bmp are written too, as seeds for fuzzing.
"""

import argparse
import os
import random
import struct
import sys
import zlib

PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def bmp(width=3, height=2, bits=24, compression=0, header_size=40, planes=1, colors_used=0,
        image_size=0, palette=(), masks_after=(), header_masks=(0, 0, 0, 0), pixels=b"",
        gap=0, offset=None, file_size=None):
    """Assemble a BMP from its parts exactly as given; nothing is checked or fixed."""
    if header_size == 12:
        header = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, planes, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", header_size, width, height, planes, bits,
                             compression, image_size, 2835, 2835, colors_used, 0)
        if header_size != 64:
            for mask in header_masks:
                if len(header) < header_size:
                    header += struct.pack("<I", mask)
        header += b"\0" * max(0, header_size - len(header))
    for mask in masks_after:
        header += struct.pack("<I", mask)
    for r, g, b in palette:
        header += bytes((b, g, r)) if header_size == 12 else bytes((b, g, r, 0))
    header += b"\0" * gap
    pixel_offset = 14 + len(header) if offset is None else offset
    total = 14 + len(header) + len(pixels) if file_size is None else file_size
    return b"BM" + struct.pack("<IHHI", total & 0xFFFFFFFF, 0, 0, pixel_offset) + header + pixels


def rows(values, bits, top_down=False):
    """Pack top-down rows of pixel values into padded BMP rows (bottom-up unless top_down)."""
    out = b""
    for row in (values if top_down else reversed(values)):
        if bits < 8:
            line = bytearray((len(row) * bits + 7) // 8)
            for x, v in enumerate(row):
                line[x * bits // 8] |= v << (8 - bits - (x * bits) % 8)
            line = bytes(line)
        else:
            line = b"".join(v.to_bytes(bits // 8, "little") for v in row)
        out += line + b"\0" * (-len(line) % 4)
    return out


def png_bytes():
    """A 2x2 red PNG, written by hand so the tool needs nothing but the standard library."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + b"\xff\0\0" * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def jpeg_like_bytes():
    """Start and end markers around a JFIF header: enough to look like a JPEG stream."""
    return b"\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xff\xd9"


RGB24 = [[0x112233, 0x445566, 0x778899], [0xAABBCC, 0xDDEEFF, 0x010203]]
GOOD24 = bmp(pixels=rows(RGB24, 24))


def v5_with_profile(colour_space, offset, size, trailing=b""):
    """A 24-bit V5 file whose colour space names a profile at offset (from the header's start)."""
    data = bytearray(bmp(header_size=124, pixels=rows(RGB24, 24) + trailing))
    struct.pack_into("<4s", data, 14 + 56, colour_space[::-1])
    struct.pack_into("<II", data, 14 + 112, offset, size)
    return bytes(data)


def rle(compression, width, height, stream, **extra):
    bits = 8 if compression == 1 else 4
    args = dict(width=width, height=height, bits=bits, compression=compression,
                colors_used=4, palette=PALETTE16[9:13], pixels=bytes(stream))
    args.update(extra)
    return bmp(**args)


def hostile():
    rng = random.Random(20240611)
    garbage = bytes(rng.randrange(256) for _ in range(4096))
    with_header_size = bytearray(GOOD24)
    with_header_size[14:18] = struct.pack("<I", 41)
    huge_header = bytearray(GOOD24)
    huge_header[14:18] = struct.pack("<I", 0x7F000000)
    masks_missing = bytearray(GOOD24[:54])
    masks_missing[28] = 16
    masks_missing[30] = 3
    return {
        "empty": b"",
        "signature_only": b"BM",
        "truncated_file_header": GOOD24[:10],
        "truncated_info_header": GOOD24[:30],
        "truncated_pixel_data": GOOD24[:-1],
        "truncated_to_headers": GOOD24[:54],
        "wrong_signature": b"BA" + GOOD24[2:],
        "unknown_header_size": bytes(with_header_size),
        "header_size_past_end": bytes(huge_header),
        "huge_dimensions_100000": bmp(width=100000, height=100000, pixels=rows(RGB24, 24)),
        "huge_dimensions_int_max": bmp(width=0x7FFFFFFF, height=0x7FFFFFFF),
        "huge_width_one_row": bmp(width=1 << 30, height=1, bits=1, palette=PALETTE16[:2]),
        "width_past_side_cap": bmp(width=32769, height=1, bits=1, palette=PALETTE16[:2],
                                   pixels=b"\0" * 4100),
        "negative_width": bmp(width=-3, pixels=rows(RGB24, 24)),
        "zero_width": bmp(width=0, pixels=rows(RGB24, 24)),
        "zero_height": bmp(height=0, pixels=rows(RGB24, 24)),
        "zero_by_zero": bmp(width=0, height=0),
        "height_int_min": bmp(height=-0x80000000, pixels=rows(RGB24, 24)),
        "core_header_zero_height": bmp(header_size=12, height=0, pixels=rows(RGB24, 24)),
        "planes_2": bmp(planes=2, pixels=rows(RGB24, 24)),
        "bitcount_0": bmp(bits=0, pixels=rows(RGB24, 24)),
        "bitcount_7": bmp(bits=7, pixels=rows(RGB24, 24)),
        "bitcount_64": bmp(bits=64, pixels=rows(RGB24, 24) * 4),
        "core_header_16bpp": bmp(header_size=12, bits=16, pixels=rows(RGB24, 24)),
        "offset_past_end": bmp(offset=100000, pixels=rows(RGB24, 24)),
        "offset_near_4gb": bmp(offset=0xFFFFFFF0, pixels=rows(RGB24, 24)),
        "offset_inside_header": bmp(offset=20, pixels=rows(RGB24, 24)),
        "offset_inside_palette": bmp(width=2, height=1, bits=8, colors_used=2,
                                     palette=PALETTE16[:2], offset=58, pixels=b"\0\1\0\0"),
        "palette_longer_than_file": bmp(width=1, height=1, bits=8, colors_used=200,
                                        palette=PALETTE16[:1], pixels=b"\0" * 4),
        "palette_longer_than_depth": bmp(width=1, height=1, bits=4, colors_used=17,
                                         palette=PALETTE16 + [(0, 0, 0)], pixels=b"\0" * 4),
        "palette_huge_colours_used_24bpp": bmp(colors_used=0xFFFFFFFF, pixels=rows(RGB24, 24)),
        "palette_index_out_of_range_8bpp": bmp(width=2, height=2, bits=8, colors_used=2,
                                               palette=PALETTE16[:2],
                                               pixels=rows([[0, 1], [2, 0]], 8)),
        "palette_index_out_of_range_4bpp": bmp(width=2, height=1, bits=4, colors_used=15,
                                               palette=PALETTE16[:15],
                                               pixels=rows([[0, 15]], 4)),
        "palette_index_out_of_range_1bpp": bmp(width=8, height=1, bits=1, colors_used=1,
                                               palette=PALETTE16[:1],
                                               pixels=rows([[0] * 7 + [1]], 1)),
        "bitfields_zero_mask": bmp(bits=16, compression=3, masks_after=(0xF800, 0, 0x1F),
                                   pixels=rows(RGB24, 24)),
        "bitfields_overlapping": bmp(bits=16, compression=3, masks_after=(0xF800, 0x0FE0, 0x1F),
                                     pixels=rows(RGB24, 24)),
        "bitfields_non_contiguous": bmp(bits=16, compression=3,
                                        masks_after=(0xF800, 0x05E0, 0x1F),
                                        pixels=rows(RGB24, 24)),
        "bitfields_mask_wider_than_pixel": bmp(bits=16, compression=3,
                                               masks_after=(0x1F0000, 0x07E0, 0x1F),
                                               pixels=rows(RGB24, 24)),
        "bitfields_on_24bpp": bmp(compression=3, masks_after=(0xFF0000, 0xFF00, 0xFF),
                                  pixels=rows(RGB24, 24)),
        "bitfields_masks_missing": bytes(masks_missing),
        "bitfields_v5_zero_masks": bmp(header_size=124, bits=32, compression=3,
                                       pixels=rows(RGB24, 32)),
        "v5_embedded_profile_past_end": v5_with_profile(b"MBED", 124 + 24, 3000, b"\0" * 16),
        "alpha_bitfields": bmp(bits=32, compression=6,
                               masks_after=(0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                               pixels=rows(RGB24, 32)),
        "os2_header_huffman": bmp(header_size=64, bits=1, compression=3, palette=PALETTE16[:2],
                                  pixels=rows([[0, 1, 0], [1, 0, 1]], 1)),
        "os2_header_rle24": bmp(header_size=64, compression=4, pixels=b"\x03\0\0\0\0\x01"),
        "png_file_named_bmp": png_bytes(),
        "png_compressed_bmp": bmp(bits=0, compression=5, image_size=len(png_bytes()),
                                  pixels=png_bytes()),
        "jpeg_compressed_bmp": bmp(bits=0, compression=4, image_size=len(jpeg_like_bytes()),
                                   pixels=jpeg_like_bytes()),
        "unknown_compression": bmp(compression=99, pixels=rows(RGB24, 24)),
        "random_garbage": garbage,
        "signature_then_random_garbage": b"BM" + garbage,
        "rle8_literal_truncated": rle(1, 8, 2, [0, 6, 1, 1, 1]),
        "rle8_delta_truncated": rle(1, 3, 2, [0, 2, 1]),
        "rle8_ends_before_rows_filled": rle(1, 2, 2, [2, 1, 0, 0]),
        "rle8_no_data": rle(1, 2, 2, []) + b"",
        "rle8_cut_short_after_clipped_run": rle(1, 3, 2, [5, 1]),
        "rle8_clipped_run_index_out_of_range": rle(1, 3, 1, [5, 7, 0, 1]),
        "rle4_clipped_literal_truncated": rle(2, 3, 2, [0, 5, 0x12, 0x31]),
        "rle8_index_out_of_range": rle(1, 2, 1, [2, 4, 0, 1]),
        "rle8_literal_index_out_of_range": rle(1, 4, 1, [0, 3, 1, 9, 1, 0, 0, 1]),
        "rle8_top_down": rle(1, 2, -1, [2, 1, 0, 1]),
        "rle8_on_4bpp": rle(1, 2, 1, [2, 1, 0, 1], bits=4),
        "rle8_huge_picture_short_stream": rle(1, 30000, 30000, [255, 1, 0, 0]),
        "rle4_second_nibble_out_of_range": rle(2, 3, 1, [2, 0x14, 0, 1]),
        "rle4_literal_odd_nibble_out_of_range": rle(2, 3, 1, [0, 3, 0x12, 0x50, 0, 1]),
        "rle4_on_8bpp": rle(2, 2, 1, [2, 0x11, 0, 1], bits=8),
    }


def valid():
    pal2 = [(16, 32, 48), (240, 224, 208)]
    idx = [[0, 1, 2, 3], [3, 2, 1, 0], [1, 1, 2, 2]]
    return {
        "valid_1bpp": bmp(width=10, height=3, bits=1, palette=pal2,
                          pixels=rows([[1, 0, 1, 1, 0, 0, 0, 1, 0, 1]] * 3, 1)),
        "valid_4bpp": bmp(width=4, height=3, bits=4, palette=PALETTE16, pixels=rows(idx, 4)),
        "valid_8bpp": bmp(width=4, height=3, bits=8, colors_used=4, palette=PALETTE16[:4],
                          pixels=rows(idx, 8)),
        "valid_24bpp": GOOD24,
        "valid_24bpp_top_down": bmp(height=-2, pixels=rows(RGB24, 24, top_down=True)),
        "valid_32bpp": bmp(bits=32, pixels=rows(RGB24, 32)),
        "valid_16bpp_565": bmp(bits=16, compression=3, masks_after=(0xF800, 0x07E0, 0x1F),
                               pixels=rows([[0xF800, 0x07E0, 0x001F], [0, 0xFFFF, 0x1234]], 16)),
        "valid_32bpp_v5_bitfields": bmp(header_size=124, bits=32, compression=3,
                                        header_masks=(0xFF, 0xFF00, 0xFF0000, 0),
                                        pixels=rows(RGB24, 32)),
        "valid_core_8bpp": bmp(header_size=12, width=4, height=3, bits=8,
                               palette=(PALETTE16 * 16), pixels=rows(idx, 8)),
        "valid_os2_24bpp": bmp(header_size=64, pixels=rows(RGB24, 24)),
        "valid_v5_linked_profile": v5_with_profile(b"LINK", 124 + 24, 9, b"made.icc\0"),
        "valid_rle8": rle(1, 5, 3, [2, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1]),
        "valid_rle4": rle(2, 5, 2, [5, 0x31, 0, 0, 0, 3, 0x20, 0x30, 0, 1]),
        # Habits of real writers, accepted: pixels past the row's end are dropped, a jump out
        # of the picture or the row after the last one ends it, the stated size is not used.
        "valid_rle8_run_past_row_end": rle(1, 3, 2, [4, 1, 0, 1]),
        "valid_rle8_literal_past_row_end": rle(1, 3, 2, [0, 4, 1, 1, 1, 1, 0, 1]),
        "valid_rle8_delta_past_right": rle(1, 3, 2, [0, 2, 4, 0, 0, 1]),
        "valid_rle8_delta_past_top": rle(1, 3, 2, [0, 2, 0, 2, 0, 1]),
        "valid_rle8_run_above_last_row": rle(1, 1, 1, [1, 0, 0, 0, 1, 0, 0, 1]),
        "valid_rle8_stated_size_past_end": rle(1, 2, 1, [2, 1, 0, 1], image_size=1000),
        "valid_rle8_end_of_lines_forever": rle(1, 2, 2, [2, 1, 0, 0, 2, 1] + [0, 0] * 1000),
        "valid_rle4_run_past_row_end": rle(2, 3, 1, [4, 0x12, 0, 1]),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--valid", action="store_true",
                        help="also write well-formed valid_*.bmp seeds")
    args = parser.parse_args()
    os.makedirs(args.directory, exist_ok=True)
    files = hostile()
    if args.valid:
        files.update(valid())
    for name, data in files.items():
        with open(os.path.join(args.directory, name + ".bmp"), "wb") as f:
            f.write(data)
    print(f"wrote {len(files)} files to {args.directory}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
