#!/usr/bin/python3
"""Boot tests of the menu's ISO images: a stick made by our formatting tool,
images copied onto its data partition with mtools (in the root and in the
folder ISO, names with blanks and Chinese), started in a virtual PC (QEMU
with SeaBIOS, or OVMF with Secure Boot off and on), driven on its keyboard
and read on COM1.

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
from virtual_pc import BIOS, UEFI, UEFI_SECURE_BOOT, Disk, VirtualPC  # noqa: E402

ISO_ENTRY = 4                     # the fifth title
UEFI_MENU_TIMEOUT = 60            # the firmware takes 5 to 12 s under TCG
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
    ("broken.iso", "/ISO/broken.iso", f"/iso/broken.iso [{CANNOT}: unreadable]"),
    ("data.iso", "/ISO/notes.txt", None),
]


# Where the first two ways of starting show that they run, on every
# firmware: the image's own loopback.cfg menu with the path it was given,
# and the Debian live kernel's command line, which the image's init reports.
LOOPBACK_CFG_RUNS = ("/iso/带 空格.iso [loopback.cfg]",
                     "LOOPBACK-CFG-MENU iso_path=/iso/带 空格.iso")
DEBIAN_LIVE_RUNS = ("/iso/中文live.iso [Debian live]",
                    re.compile(r"LIVE-INIT cmdline: .*\bboot=live components "
                               r"findiso=/iso/中文live\.iso\s"))


def copy_onto(stick, placed):
    """Copies each (image, path) onto the stick's data partition."""
    for image, path in placed:
        source = os.path.join(os.environ["TEST_ISOS"], image)
        subprocess.run(["mcopy", "-i", f"{stick}@@{DATA_OFFSET}", source, "::" + path],
                       check=True, env={**os.environ, "MTOOLS_SKIP_CHECK": "1"})


def submenu_rows(pc, last_title, menu_timeout=MENU_TIMEOUT):
    """Opens the ISO submenu and returns its rows once LAST_TITLE's row is
    drawn whole. Keys go to the keyboard: under UEFI the firmware's console
    reads COM1 too and garbles what is typed there."""
    pc.wait_for(MENU_SHOWN, menu_timeout)
    pc.press(*(["down"] * ISO_ENTRY))
    mark = pc.press("ret")
    pc.wait_for(last_title, 10, since=mark)
    deadline = time.monotonic() + 2
    while True:
        rows = menu_entries(pc.serial_raw()[mark:].decode("utf-8", "replace"))
        if last_title in rows or time.monotonic() > deadline:
            return rows
        time.sleep(0.05)


class IsoTestCase(BootTestCase):
    """A stick with the class's images PLACED, whose submenu lists ROWS, on
    the class's FIRMWARE."""
    firmware = BIOS
    memory_mb = 128

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.stick = BootDisks(cls._folder.name).loaded("hdd")
        copy_onto(cls.stick, [(image, path) for image, path, _ in cls.placed])
        cls.rows = [title for _, _, title in cls.placed if title]

    def boot(self):
        return VirtualPC([Disk(self.stick, "usb")], firmware=self.firmware,
                         memory_mb=self.memory_mb)

    def submenu(self, pc):
        menu_timeout = MENU_TIMEOUT if self.firmware is BIOS else UEFI_MENU_TIMEOUT
        return submenu_rows(pc, self.rows[-1], menu_timeout)

    def choose(self, pc, title):
        """Opens the submenu and starts the entry TITLE; returns the mark."""
        rows = self.submenu(pc)
        return pc.press(*(["down"] * rows.index(title)), "ret")

    def assert_each_shows(self, cases):
        """Each (title, text): choosing the entry brings the text to COM1."""
        for title, shows in cases:
            with self.subTest(title), self.boot() as pc:
                pc.wait_for(shows, 60, since=self.choose(pc, title))

    def assert_says_and_returns(self, pc, mark, reason):
        """REASON shows on COM1 after MARK, then the submenu again: after
        the reason's 5 s, and after a command's own error GRUB's wait for a
        key, 10 s at most; bounds are generous for a loaded machine."""
        pc.wait_for(reason, 20, since=mark)
        pc.wait_for(self.rows[-1], 60, since=pc.mark())


class BiosSubmenu(IsoTestCase):
    """The submenu under BIOS: each image listed with how it starts."""
    placed = BIOS_STICK

    def test_lists_each_image_with_its_method(self):
        with self.boot() as pc:
            rows = self.submenu(pc)
            self.assertEqual(rows, self.rows)
            self.assertNotIn("notes.txt", " ".join(rows))

    def test_cannot_start_entries_say_why_and_return(self):
        cases = [
            # The reasons' first words: the console wraps them at 80 columns.
            ("/iso/blank live.iso", "/ Debian live takes the image's path"),
            ("/iso/large.iso", "/ Larger than 64 MiB: too large"),
            ("/iso/broken.iso", "/ GRUB reads no file system in this image."),
        ]
        for name, why in cases:
            title = next(t for t in self.rows if t.startswith(name + " "))
            with self.subTest(name), self.boot() as pc:
                mark = self.choose(pc, title)
                self.assert_says_and_returns(pc, mark, why)
                self.assertNotIn("Press any key", pc.serial_raw()[mark:].decode("utf-8", "replace"))


class BiosStarts(IsoTestCase):
    """Each way of starting, as far as shows that the image runs."""
    placed = BIOS_STICK

    def test_loopback_cfg_and_debian_live(self):
        self.assert_each_shows([LOOPBACK_CFG_RUNS, DEBIAN_LIVE_RUNS])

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


# The UEFI menu's stick: the RAM disk is BIOS only, so an image without a
# UEFI loader cannot start; a loader is found in any case, directly or in
# the image's efi.img.
UEFI_STICK = [
    ("memtest-x64.iso", "/Memtest X64.ISO", "/Memtest X64.ISO [UEFI]"),
    ("grub-rescue.iso", "/ISO/grub-rescue.iso",
     f"/iso/grub-rescue.iso [{CANNOT}: no UEFI boot loader]"),
    ("loopback.iso", "/ISO/带 空格.iso", "/iso/带 空格.iso [loopback.cfg]"),
    ("live.iso", "/ISO/中文live.iso", "/iso/中文live.iso [Debian live]"),
    ("efi-loader.iso", "/ISO/efi-loader.iso", "/iso/efi-loader.iso [UEFI]"),
    ("efi-image.iso", "/ISO/efi-image.iso", "/iso/efi-image.iso [UEFI]"),
    ("data.iso", "/ISO/data.iso", f"/iso/data.iso [{CANNOT}: no UEFI boot loader]"),
]
REFUSED = "/ The boot loader did not load"  # the console wraps the rest
GRUB_OF_THE_IMAGE = "Welcome to GRUB!"  # the grub-mkrescue image's own GRUB, on COM1


def memtest_on_screen(pc, shot, timeout=60):
    """Waits until memtest86+'s screen shows in the PNG SHOT: 640 x 480 with
    its blue background in the middle (under UEFI it writes to the screen
    only); returns what the screen looked like last."""
    deadline = time.monotonic() + timeout
    while True:
        pc.screendump(shot)
        look = subprocess.run(["convert", shot, "-format", "%w %h %[pixel:p{320,300}]", "info:"],
                              capture_output=True, text=True, check=True).stdout
        if look == "640 480 srgb(0,0,170)" or time.monotonic() > deadline:
            return look
        time.sleep(1)


class UefiStarts(IsoTestCase):
    """Under UEFI without Secure Boot: the submenu's rows, and each way of
    starting as far as shows that the image runs."""
    firmware = UEFI
    memory_mb = 512   # Debian's kernel under OVMF needs more than 128 MiB
    placed = UEFI_STICK

    def test_lists_each_image_with_its_method(self):
        with self.boot() as pc:
            self.assertEqual(self.submenu(pc), self.rows)

    def test_each_way_starts(self):
        self.assert_each_shows([LOOPBACK_CFG_RUNS, DEBIAN_LIVE_RUNS,
                                ("/iso/efi-loader.iso [UEFI]", GRUB_OF_THE_IMAGE),
                                ("/iso/efi-image.iso [UEFI]", GRUB_OF_THE_IMAGE)])

    def test_own_loader_of_memtest(self):
        with self.boot() as pc:
            self.choose(pc, "/Memtest X64.ISO [UEFI]")
            shot = os.path.join(self._folder.name, "memtest.png")
            self.assertEqual(memtest_on_screen(pc, shot), "640 480 srgb(0,0,170)")

    def test_cannot_start_says_why_and_returns(self):
        with self.boot() as pc:
            mark = self.choose(pc, self.rows[-1])
            self.assert_says_and_returns(pc, mark, "/ This image holds no \\EFI\\BOOT\\BOOTX64.EFI")


class SecureBootStarts(IsoTestCase):
    """Under Secure Boot: what Debian signed starts (the loopback.cfg menu,
    the live image's kernel); an unsigned loader is refused, said so, and
    the submenu comes back."""
    firmware = UEFI_SECURE_BOOT
    memory_mb = 512
    placed = UEFI_STICK

    def test_signed_starts_unsigned_is_refused(self):
        self.assert_each_shows([LOOPBACK_CFG_RUNS, DEBIAN_LIVE_RUNS])
        for title in ("/iso/efi-loader.iso [UEFI]", "/iso/efi-image.iso [UEFI]"):
            with self.subTest(title), self.boot() as pc:
                mark = self.choose(pc, title)
                self.assert_says_and_returns(pc, mark, REFUSED)
                self.assertNotIn(GRUB_OF_THE_IMAGE, pc.serial_text()[mark:])


class NoImage(BootTestCase):
    """A fresh stick: its empty folder ISO gives the entry that says where
    to copy images, whose help names FAT32's limit; it returns."""

    def test_says_where_to_copy_and_returns(self):
        with VirtualPC([Disk(BootDisks(self._folder.name).loaded("hdd"), "usb")]) as pc:
            self.assertEqual(submenu_rows(pc, NO_ISO)[-1], NO_ISO)
            mark = pc.press("ret")
            pc.wait_for("FAT32 holds no file of 4 GiB or more", 5, since=mark)
            pc.wait_for(NO_ISO, 15, since=pc.mark())


if __name__ == "__main__":
    unittest.main(verbosity=2)
