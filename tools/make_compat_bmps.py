#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write BMP files the way real tools write them, for the decoder's compatibility test.

Usage: make_compat_bmps.py [--sources DIR] DIRECTORY

Draws small source pictures (gradients, shapes, a few colours; odd and even widths from 1 to 9
and two of a few hundred), then has ImageMagick (convert) and Pillow write them as BMP in
every variant listed below. Files are named <variant>_w<width>.bmp; the variant names the
writer first (im_, pil_), or derived_ for a tool's file changed in one stated way where no
installed tool writes that habit. With --sources, the source pictures are kept in DIR as
rgb_w<width>.png (opaque) and alpha_w<width>.png (with transparency).

Needs ImageMagick and Pillow (Debian: imagemagick, python3-pil); /usr/bin/python3 has Pillow.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageCms, ImageDraw
except ImportError:
    sys.exit("make_compat_bmps.py needs Pillow (Debian package python3-pil)")

WIDTHS = list(range(1, 10)) + [300, 301]

# Black and white as -monochrome makes it, less the dithering, which takes ImageMagick 140 MB
# and a tenth of a second a picture: two grey levels stretched to black and white.
MONOCHROME = ["-colorspace", "Gray", "+dither", "-colors", "2", "-normalize"]

# ImageMagick variants: name, source kind, convert options, output format. Profile options
# name "{icc}", an ICC profile the script makes with Pillow.
IM_VARIANTS = [
    ("im_bmp3_24bit", "rgb", [], "BMP3"),
    ("im_bmp2_core_24bit", "rgb", [], "BMP2"),
    ("im_v5_24bit", "rgb", [], "BMP"),
    # No rendering intent: ImageMagick writes the 108-byte V4 header instead of V5.
    ("im_v4_24bit", "rgb", ["-intent", "Undefined"], "BMP"),
    ("im_v5_embedded_profile", "rgb", ["-profile", "{icc}"], "BMP"),
    # Palettes without dithering: dithering costs ImageMagick most of a second a picture.
    # It writes 8 bits for 17 colours or more, 4 bits for 3 to 16, 1 bit for 2.
    ("im_bmp3_rle8", "rgb", ["+dither", "-colors", "256", "-compress", "RLE"], "BMP3"),
    ("im_v5_rle8", "rgb", ["+dither", "-colors", "256", "-compress", "RLE"], "BMP"),
    # The profile goes after the pixels even in a V3 file: trailing bytes after the stream.
    ("im_bmp3_rle8_profile_after", "rgb",
     ["-profile", "{icc}", "+dither", "-colors", "256", "-compress", "RLE"], "BMP3"),
    ("im_bmp3_16_colours_rle8", "rgb", ["+dither", "-colors", "16", "-compress", "RLE"], "BMP3"),
    ("im_bmp3_palette", "rgb", ["+dither", "-colors", "256", "-compress", "None"], "BMP3"),
    ("im_bmp3_16_colours", "rgb", ["+dither", "-colors", "16", "-compress", "None"], "BMP3"),
    ("im_bmp2_core_palette", "rgb", ["+dither", "-colors", "256"], "BMP2"),
    ("im_bmp2_core_16_colours", "rgb", ["+dither", "-colors", "16"], "BMP2"),
    ("im_bmp3_monochrome", "rgb", MONOCHROME, "BMP3"),
    ("im_bmp2_core_monochrome", "rgb", MONOCHROME, "BMP2"),
    ("im_bmp3_two_colours", "rgb", ["+dither", "-colors", "2", "-compress", "None"], "BMP3"),
    ("im_v5_rgb555", "rgb", ["-define", "bmp:subtype=RGB555"], "BMP"),
    ("im_v5_rgb565", "rgb", ["-define", "bmp:subtype=RGB565"], "BMP"),
    ("im_v5_argb4444", "alpha", ["-define", "bmp:subtype=ARGB4444"], "BMP"),
    ("im_v5_argb1555", "alpha", ["-define", "bmp:subtype=ARGB1555"], "BMP"),
    ("im_v5_32bit_alpha_mask", "alpha", [], "BMP"),
    ("im_bmp3_32bit_no_mask", "alpha", ["-define", "bmp3:alpha=true"], "BMP3"),
    # ImageMagick marks these as bit fields but writes no masks: a broken file.
    ("im_bmp3_rgb565_without_masks", "rgb", ["-define", "bmp:subtype=RGB565"], "BMP3"),
]


def draw_rgb(w, h):
    """A gradient under a yellow disc and a blue corner block: runs and varied pixels both."""
    im = Image.new("RGB", (w, h))
    im.putdata([(x * 255 // max(1, w - 1), y * 255 // max(1, h - 1), 128)
                for y in range(h) for x in range(w)])
    d = ImageDraw.Draw(im)
    d.ellipse((w // 4, h // 4, max(w // 4, w * 3 // 4), max(h // 4, h * 3 // 4)),
              fill=(250, 240, 20))
    d.rectangle((0, 0, max(0, w // 3 - 1), max(0, h // 3 - 1)), fill=(10, 20, 200))
    if w > 2:
        d.line((w - 1, 0, w - 1, h - 1), fill=(255, 255, 255))
    return im


def draw_alpha(w, h):
    """The same picture with transparency: clear, half and opaque areas."""
    im = draw_rgb(w, h).convert("RGBA")
    alpha = Image.new("L", (w, h))
    alpha.putdata([(x * 255 // max(1, w - 1)) if y % 3 else (0 if x % 2 else 255)
                   for y in range(h) for x in range(w)])
    im.putalpha(alpha)
    return im


def height_for(width):
    return 6 if width < 10 else 31


def two_colours(rgb):
    """A checkerboard in two colours, neither black nor white, kept as an 8-bit palette."""
    two = Image.new("P", rgb.size)
    two.putpalette([200, 30, 40, 20, 220, 60])
    two.putdata([(x + y) % 2 for y in range(rgb.height) for x in range(rgb.width)])
    return two


# Pillow variants: name, and the picture Pillow is given, made from the opaque source and the
# one with transparency.
PILLOW_VARIANTS = [
    ("pil_1bit", lambda rgb, alpha: rgb.convert("1")),
    ("pil_4_colours", lambda rgb, alpha: rgb.quantize(4)),
    ("pil_8bit_palette", lambda rgb, alpha: rgb.quantize(256)),
    ("pil_two_colours_8bit", lambda rgb, alpha: two_colours(rgb)),
    ("pil_grey_l", lambda rgb, alpha: rgb.convert("L")),
    ("pil_24bit", lambda rgb, alpha: rgb),
    ("pil_32bit_rgba", lambda rgb, alpha: alpha),
]


def write_pillow(out, width, rgb, alpha):
    for name, make in PILLOW_VARIANTS:
        make(rgb, alpha).save(os.path.join(out, f"{name}_w{width}.bmp"), "BMP")


def run_imagemagick(out, sources, icc):
    """One convert run per variant writes it for every width."""
    for name, kind, options, fmt in IM_VARIANTS:
        inputs = [sources[(kind, w)] for w in WIDTHS]
        options = [icc if o == "{icc}" else o for o in options]
        target = os.path.join(out, f"{name}_w%[filename:w].bmp")
        subprocess.run(["convert", *inputs, *options, "-set", "filename:w", "%w", "+adjoin",
                        f"{fmt}:{target}"], check=True)


def reverse_rows(data):
    """The same uncompressed picture stored top-down: rows reversed, height negated."""
    data = bytearray(data)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert height > 0 and compression in (0, 3)
    stride = (width * bits + 31) // 32 * 4
    rows = [data[offset + r * stride:offset + (r + 1) * stride] for r in range(height)]
    data[offset:offset + stride * height] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -height)
    return bytes(data)


def stated_image_size(value):
    def change(data):
        data = bytearray(data)
        struct.pack_into("<I", data, 34, value)
        return bytes(data)
    return change


# Habits of real writers that no installed tool writes, made from a tool's file.
DERIVED = [
    ("derived_top_down_24bit", "im_bmp3_24bit", reverse_rows),
    ("derived_top_down_palette", "im_bmp3_palette", reverse_rows),
    ("derived_top_down_rgb565", "im_v5_rgb565", reverse_rows),
    ("derived_image_size_zero_24bit", "im_bmp3_24bit", stated_image_size(0)),
    ("derived_image_size_zero_rle8", "im_bmp3_rle8", stated_image_size(0)),
    ("derived_image_size_too_small_rle8", "im_bmp3_rle8", stated_image_size(2)),
    ("derived_image_size_too_large_rle8", "im_bmp3_rle8", stated_image_size(1 << 20)),
]


def write_derived(out):
    for name, base, change in DERIVED:
        for w in WIDTHS:
            with open(os.path.join(out, f"{base}_w{w}.bmp"), "rb") as f:
                data = change(f.read())
            with open(os.path.join(out, f"{name}_w{w}.bmp"), "wb") as f:
                f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--sources", help="keep the source pictures in this folder")
    args = parser.parse_args()
    os.makedirs(args.directory, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        source_dir = args.sources or scratch
        os.makedirs(source_dir, exist_ok=True)
        sources = {}
        for w in WIDTHS:
            rgb = draw_rgb(w, height_for(w))
            alpha = draw_alpha(w, height_for(w))
            for kind, picture in (("rgb", rgb), ("alpha", alpha)):
                sources[(kind, w)] = os.path.join(source_dir, f"{kind}_w{w}.png")
                picture.save(sources[(kind, w)])
            write_pillow(args.directory, w, rgb, alpha)
        icc = os.path.join(scratch, "made.icc")
        with open(icc, "wb") as f:
            f.write(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
        run_imagemagick(args.directory, sources, icc)
    write_derived(args.directory)
    count = (len(IM_VARIANTS) + len(PILLOW_VARIANTS) + len(DERIVED)) * len(WIDTHS)
    print(f"wrote {count} files to {args.directory}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
