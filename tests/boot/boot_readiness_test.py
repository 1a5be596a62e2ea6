#!/usr/bin/python3
"""The check that `make boot-demo` makes of a disk before it boots it
(scripts/boot_readiness.py): disks made by our tool, and made ones damaged
afterwards, each with the reason it gives. The environment names the inputs
(see boot_disks.py)."""

import os
import shutil
import struct
import sys
import tempfile
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "scripts"))
from boot_disks import BootDisks  # noqa: E402
from boot_readiness import Blank, bios_refusal  # noqa: E402


def patched(source, folder, name, offset, data):
    """A copy of the image SOURCE with DATA written at OFFSET."""
    path = os.path.join(folder, name)
    shutil.copyfile(source, path)
    with open(path, "r+b") as image:
        image.seek(offset)
        image.write(data)
    return path


class BiosReadiness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="ornak-readiness.")
        cls.folder = cls._folder.name
        cls.disks = BootDisks(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_a_made_disk_of_either_layout_boots(self):
        for layout in ("hdd", "zip"):
            with self.subTest(layout=layout):
                self.assertIsNone(bios_refusal(self.disks.loaded(layout)))

    def test_a_fresh_image_is_blank(self):
        path = os.path.join(self.folder, "fresh.img")
        with open(path, "wb") as image:
            image.truncate(256 << 20)
        with self.assertRaises(Blank):
            bios_refusal(path)

    def test_each_disk_that_cannot_boot_says_why(self):
        loaded = self.disks.loaded("hdd")
        not_their_code = "the MBR's code is not their boot code"
        cases = [
            ("plain layout that a restore leaves", self.disks.plain()),
            ("formatted for USB-HDD, but its boot files were never loaded",
             self.disks.formatted("hdd")),
            ("formatted for USB-ZIP, but its boot files were never loaded",
             self.disks.formatted("zip")),
            (not_their_code, self.disks.unpacked("hdd")),
            (not_their_code, patched(loaded, self.folder, "code.img", 0x80, b"\x90" * 16)),
            ("layout record is damaged",
             patched(loaded, self.folder, "record.img", 512 + 0x40, b"\xff")),
            ("another tool has rewritten it",
             patched(loaded, self.folder, "table.img", 0x1BE + 8, struct.pack("<I", 2048))),
            ("no MBR", patched(loaded, self.folder, "signature.img", 510, b"\0\0")),
            ("cannot be read", os.path.join(self.folder, "missing.img")),
        ]
        for reason, path in cases:
            with self.subTest(reason=reason):
                self.assertIn(reason, bios_refusal(path) or "(boots)")


if __name__ == "__main__":
    unittest.main()
