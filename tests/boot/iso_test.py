#!/usr/bin/python3
"""Boot tests of the menu's ISO images: a stick made by our formatting tool,
images copied onto its data partition with mtools (in the root and in the
folder ISO, names with blanks and Chinese), started in a virtual PC (QEMU
with SeaBIOS) and driven over COM1.

ctest runs one test class at a time: iso_test.py CLASS. The environment
names the inputs (boot_disks.py) and TEST_ISOS, the folder that
make-test-isos.py fills."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boot_disks import BootDisks  # noqa: E402
from boot_test import MENU_SHOWN, MENU_TIMEOUT, BootTestCase, menu_entries  # noqa: E402
from virtual_pc import DOWN, ENTER, Disk, VirtualPC  # noqa: E402

ISO_ENTRY = 4                     # the fifth title
DATA_OFFSET = 233472 * 512        # the make layouts' data partition
RAMDISK = "BIOS 内存盘 / RAM disk, up to 64 MiB"
CANNOT = "不能启动 / cannot start"
NO_ISO = "没有ISO镜像：请复制到 ISO 文件夹 / No ISO image: copy .iso files into ISO"

# Where each image goes on the stick, and its entry in the BIOS submenu.
# GRUB shows a name that FAT keeps as a short name (the folder ISO that
# format made) in lower case.
BIOS_STICK = [
    ("grub-rescue.iso", "/grub-rescue.iso", f"/grub-rescue.iso [{RAMDISK}]"),
    ("memtest-x64.iso", "/Memtest X64.ISO", f"/Memtest X64.ISO [{RAMDISK}]"),
    ("memtest-ia32.iso", "/ISO/memtest-ia32.iso", f"/iso/memtest-ia32.iso [{RAMDISK}]"),
    ("loopback.iso", "/ISO/带 空格.iso", "/iso/带 空格.iso [loopback.cfg]"),
    ("live.iso", "/ISO/中文live.iso", "/iso/中文live.iso [Debian live]"),
    ("live.iso", "/ISO/blank live.iso",
     f"/iso/blank live.iso [{CANNOT}: a blank in its path]"),
    ("data.iso", "/ISO/data.iso", f"/iso/data.iso [{RAMDISK}]"),
    ("large.iso", "/ISO/large.iso", f"/iso/large.iso [{CANNOT}: over 64 MiB]"),
    ("data.iso", "/ISO/notes.txt", None),
]


def copy_onto(stick, placed):
    """Copies each (image, path) onto the stick's data partition."""
    for image, path in placed:
        subprocess.run(["mcopy", "-i", f"{stick}@@{DATA_OFFSET}", os.path.join(os.environ["TEST_ISOS"], image),
                        "::" + path], check=True, env={**os.environ, "MTOOLS_SKIP_CHECK": "1"})


def submenu_rows(pc, last_title, timeout=10):
    """Opens the ISO submenu and returns its rows once LAST_TITLE's row is
    drawn whole."""
    pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
    pc.type(*([DOWN] * ISO_ENTRY))
    mark = pc.type(ENTER)
    pc.wait_for(last_title, timeout, since=mark)
    deadline = time.monotonic() + 2
    while True:
        rows = menu_entries(pc.serial_raw()[mark:].decode("utf-8", "replace"))
        if last_title in rows or time.monotonic() > deadline:
            return rows
        time.sleep(0.05)


class IsoTestCase(BootTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.stick = BootDisks(cls._folder.name).loaded("hdd")
        copy_onto(cls.stick, [(image, path) for image, path, _ in cls.placed])

    def boot(self):
        return VirtualPC([Disk(self.stick, "usb")])

    def choose(self, pc, title):
        """Opens the submenu and starts the entry TITLE; returns the mark."""
        rows = submenu_rows(pc, self.rows[-1])
        return pc.type(*([DOWN] * rows.index(title)), ENTER)


class BiosSubmenu(IsoTestCase):
    """The submenu under BIOS: each image listed with how it starts."""
    placed = BIOS_STICK
    rows = [title for _, _, title in BIOS_STICK if title]

    def test_lists_each_image_with_its_method(self):
        with self.boot() as pc:
            rows = submenu_rows(pc, self.rows[-1])
            self.assertEqual(rows, self.rows)
            self.assertNotIn("notes.txt", " ".join(rows))

    def test_cannot_start_entries_say_why_and_return(self):
        cases = [
            # The reasons' first words: the console wraps them at 80 columns.
            ("/iso/blank live.iso", "/ Debian live takes the image's path"),
            ("/iso/large.iso", "/ Larger than 64 MiB: too large"),
        ]
        for name, why in cases:
            title = next(t for t in self.rows if t.startswith(name + " "))
            with self.subTest(name), self.boot() as pc:
                mark = self.choose(pc, title)
                pc.wait_for(why, 5, since=mark)
                # The submenu again, after the reason's 5 s: its last row redrawn.
                pc.wait_for(self.rows[-1], 10, since=pc.mark())
                self.assertNotIn("Press any key", pc.serial_text()[mark:])


class BiosStarts(IsoTestCase):
    """Each way of starting, as far as shows that the image runs."""
    placed = BIOS_STICK
    rows = BiosSubmenu.rows

    def test_loopback_cfg_runs_with_iso_path(self):
        with self.boot() as pc:
            mark = self.choose(pc, "/iso/带 空格.iso [loopback.cfg]")
            pc.wait_for("LOOPBACK-CFG-MENU iso_path=/iso/带 空格.iso", 10, since=mark)

    def test_debian_live_kernel_gets_findiso(self):
        with self.boot() as pc:
            mark = self.choose(pc, "/iso/中文live.iso [Debian live]")
            line = pc.wait_for(re.compile(r"LIVE-INIT cmdline: .*\n"), 60, since=mark)
            self.assertRegex(line, r"\bboot=live components findiso=/iso/中文live\.iso\s")

    def test_ram_disk_starts_small_el_torito_images(self):
        cases = [
            ("/grub-rescue.iso", "Change the colors"),   # the rescue image's own GRUB menu
            ("/Memtest X64.ISO", "Memtest86+ v6"),
            ("/iso/memtest-ia32.iso", ".x32"),
        ]
        for name, screen in cases:
            with self.subTest(name), self.boot() as pc:
                self.choose(pc, f"{name} [{RAMDISK}]")
                pc.wait_for_screen(screen, 30)


class NoImage(BootTestCase):
    """A fresh stick: its empty folder ISO gives the entry that says where
    to copy images, whose help names FAT32's limit; it returns."""

    def test_says_where_to_copy_and_returns(self):
        with VirtualPC([Disk(BootDisks(self._folder.name).loaded("hdd"), "usb")]) as pc:
            self.assertEqual(submenu_rows(pc, NO_ISO)[-1], NO_ISO)
            mark = pc.type(ENTER)
            pc.wait_for("FAT32 holds no file of 4 GiB or more", 5, since=mark)
            pc.wait_for(NO_ISO, 15, since=pc.mark())


if __name__ == "__main__":
    unittest.main(verbosity=2)
