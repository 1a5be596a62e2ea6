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
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "scripts"))
from boot_disks import BootDisks  # noqa: E402
from boot_readiness import Blank, bios_refusal, uefi_refusal  # noqa: E402


def patched(source, folder, name, offset, data):
    """A copy of the image SOURCE with DATA written at OFFSET."""
    path = os.path.join(folder, name)
    shutil.copyfile(source, path)
    with open(path, "r+b") as image:
        image.seek(offset)
        image.write(data)
    return path


def record_of_version(source, folder, name, version):
    """A copy of SOURCE whose layout record says VERSION, its CRC-32 right."""
    with open(source, "rb") as image:
        image.seek(512)
        record = bytearray(image.read(512))
    struct.pack_into("<I", record, 0x08, version)
    struct.pack_into("<I", record, 0x1FC, zlib.crc32(record[:0x1FC]))
    return patched(source, folder, name, 512, bytes(record))


class Readiness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="ornak-readiness.")
        cls.folder = cls._folder.name
        cls.disks = BootDisks(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()


class BiosReadiness(Readiness):
    def test_a_made_disk_of_either_layout_boots(self):
        for layout in ("hdd", "zip"):
            with self.subTest(layout=layout):
                self.assertIsNone(bios_refusal(self.disks.loaded(layout)))

    def test_a_fresh_image_is_blank(self):
        path = os.path.join(self.folder, "fresh.img")
        with open(path, "wb") as image:
            image.truncate(256 << 20)
        for refusal in (bios_refusal, uefi_refusal):
            with self.subTest(refusal=refusal.__name__), self.assertRaises(Blank):
                refusal(path)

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



class UefiReadiness(Readiness):
    def test_a_made_disk_boots_packed_or_not(self):
        # Pack writes only the BIOS's boot code: UEFI does not need it.
        for disk in (self.disks.loaded("hdd"), self.disks.loaded("zip"), self.disks.unpacked("hdd")):
            with self.subTest(disk=disk):
                self.assertIsNone(uefi_refusal(disk))

    def test_each_disk_that_cannot_boot_says_why(self):
        loaded = self.disks.loaded("zip")
        cases = [
            ("plain layout that a restore leaves", self.disks.plain()),
            ("formatted for USB-HDD, but its boot files were never loaded",
             self.disks.formatted("hdd")),
            ("holds no EFI system partition at sector 167936",
             patched(loaded, self.folder, "no-esp.img", 0x1CE + 4, b"\x00")),
            ("older version, without an EFI system partition",
             record_of_version(loaded, self.folder, "version-1.img", 1)),
            ("no MBR", patched(loaded, self.folder, "signature.img", 510, b"\0\0")),
        ]
        for reason, path in cases:
            with self.subTest(reason=reason):
                self.assertIn(reason, uefi_refusal(path) or "(boots)")



if __name__ == "__main__":
    unittest.main()
