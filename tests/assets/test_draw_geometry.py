#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The drawing package's reading of the stage table (assets/draw/geometry.py):
the reset box rule, and a loud failure on a table it cannot read."""

import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from assets.draw import geometry  # noqa: E402
from assets.draw.geometry import Box, TableError  # noqa: E402

# A small header in the shape of stage/StageTables.h: two layers, one reset
# row keeping both sizes, one writing them.
HEADER = """
inline constexpr int kLayerCount = 2;
inline constexpr std::array<LayerSpec, kLayerCount> kLayerSpecs{{
    {LayerId::Tete, "Tete", {10, 20, 30, 40}, AutoSize | Transparent, "tete.bmp", true},
    {LayerId::Oe, "Oe", {1, 2, 3, 4}, FitProportional | Transparent, nullptr, true},
}};
inline constexpr int kKeep = -1;
inline constexpr std::array<ResetBox, 2> kResetGeometry{{
    {LayerId::Tete, 11, 21, kKeep, kKeep},
    {LayerId::Oe, 5, 6, 70, 80},
}};
"""


class ReadTable(unittest.TestCase):
    def read(self, text):
        with tempfile.TemporaryDirectory() as d:
            p = Path(d) / "StageTables.h"
            p.write_text(text, encoding="utf-8")
            return geometry.read_table(p)

    def test_reset_keeps_the_creation_size_where_it_says_kKeep(self):
        boxes = geometry.reset_boxes(*self.read(HEADER))
        self.assertEqual(boxes["Tete"], Box(11, 21, 30, 40))
        self.assertEqual(boxes["Oe"], Box(5, 6, 70, 80))

    def test_a_literal_kKeep_value_keeps_too(self):
        boxes = geometry.reset_boxes(*self.read(HEADER.replace("kKeep, kKeep}", "-1, 44}")))
        self.assertEqual(boxes["Tete"], Box(11, 21, 30, 44))

    def test_a_row_it_cannot_parse_fails(self):
        with self.assertRaisesRegex(TableError, "kResetGeometry: 1 of 2 rows not understood"):
            self.read(HEADER.replace("{LayerId::Oe, 5, 6, 70, 80}", "{LayerId::Oe, 5, 6, 70}"))

    def test_a_row_count_other_than_the_declared_size_fails(self):
        with self.assertRaisesRegex(TableError, "kLayerSpecs has 2 rows, its array declares 3"):
            self.read(HEADER.replace("kLayerCount = 2", "kLayerCount = 3"))

    def test_a_missing_table_fails(self):
        with self.assertRaisesRegex(TableError, "table kResetGeometry not found"):
            self.read(HEADER.replace("kResetGeometry", "kOtherGeometry"))

    def test_a_reset_row_for_an_unknown_layer_fails(self):
        with self.assertRaisesRegex(TableError, "names layer Lu, which kLayerSpecs lacks"):
            self.read(HEADER.replace("{LayerId::Oe, 5, 6", "{LayerId::Lu, 5, 6"))

    def test_a_missing_header_fails(self):
        with self.assertRaisesRegex(TableError, "cannot read the stage table"):
            geometry.read_table(Path(tempfile.gettempdir()) / "no-such-folder" / "StageTables.h")

    def test_a_row_commented_out_is_not_read(self):
        text = HEADER.replace("    {LayerId::Oe, 5, 6, 70, 80},", "    // {LayerId::Oe, 5, 6, 70, 80},\n"
                              "    {LayerId::Oe, 7, 8, 90, 100}, // was 5, 6, 70, 80")
        self.assertEqual(geometry.reset_boxes(*self.read(text))["Oe"], Box(7, 8, 90, 100))

    def test_the_project_table_gives_every_layer_a_box(self):
        text = geometry.TABLE.read_text(encoding="utf-8")
        enum = re.search(r"enum class LayerId : int\s*\{([^}]*)\}", text)
        self.assertIsNotNone(enum, "LayerId enumeration not found")
        layers = {name.strip() for name in enum.group(1).split(",")}
        boxes = geometry.reset_boxes(*geometry.read_table())
        self.assertEqual(set(boxes), layers)
        self.assertTrue(all(b.width > 0 and b.height > 0 for b in boxes.values()), boxes)


if __name__ == "__main__":
    unittest.main()
