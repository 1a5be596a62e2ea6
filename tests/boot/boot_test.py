#!/usr/bin/python3
"""Boot tests: disks made by our formatting tool, started in a virtual PC
(QEMU with SeaBIOS), the menu read and driven over COM1.

ctest runs one test class at a time: boot_test.py CLASS. The environment
names the inputs (see boot_disks.py)."""

import os
import re
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boot_disks import BootDisks  # noqa: E402
from virtual_pc import BIOS, DOWN, ENTER, Disk, VirtualPC  # noqa: E402

TITLES_EN = ["Boot the computer's own hard disk", "Memory test (memtest86+)",
             "Reboot", "Power off", "ISO images"]
TITLES_ZH = ["启动本机硬盘", "内存测试", "重新启动", "关机", "ISO镜像"]
MENU_SHOWN = "ISO images"       # the last title: the whole menu is drawn
MENU_TIMEOUT = 20               # from QEMU's start; it takes about 1 s
TITLES = [f"{zh} / {en}" for zh, en in zip(TITLES_ZH, TITLES_EN)]
CHAINED = re.compile(r"CHAIN-MBR drive=([0-9a-f]{2}) (reads-itself|reads-another-disk)")


class BootTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="ornak-boot.")
        cls.disks = BootDisks(cls._folder.name)

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def assert_titles_on_every_layout(self, own_disk, firmware=BIOS, menu_timeout=MENU_TIMEOUT):
        """USB-HDD and USB-ZIP, each as a USB stick and as a hard disk,
        beside the computer's own disk: the menu shows its titles, Chinese
        and English in the graphical terminal, the first highlighted and
        counting down from 10 s."""
        for layout in ("hdd", "zip"):
            stick = self.disks.loaded(layout)
            for bus in ("usb", "ide"):
                with self.subTest(layout=layout, bus=bus), \
                        VirtualPC([Disk(stick, bus), Disk(own_disk, "ide")],
                                  firmware=firmware) as pc:
                    pc.wait_for("automatically in 10s", menu_timeout)
                    raw = pc.serial_raw().decode("utf-8", "replace")
                    self.assertEqual(menu_entries(raw), TITLES)
                    self.assertRegex(raw, r"\x1b\[7m\x1b\[\d+;3H\*" + TITLES_ZH[0],
                                     "the first entry is not the highlighted one")


def menu_entries(raw_text):
    """The entry rows drawn so far, from COM1's raw text: GRUB moves the
    cursor to each row and writes the title after one mark column ('*' on
    the highlighted one)."""
    rows = [m.group(1).rstrip() for m in
            re.finditer(r"\x1b\[\d+;3H(?:\x1b\[[0-9;]*m)*[ *]([^\x1b]*?)\s*\x1b\[m", raw_text)]
    return [row for row in rows if row]


def drawn_entries(pc, count, timeout=MENU_TIMEOUT):
    """The entry rows once COM1 has brought COUNT of them whole: the last
    title's text comes before the end of its row."""
    deadline = time.monotonic() + timeout
    pc.wait_for(MENU_SHOWN, timeout)
    while True:
        rows = menu_entries(pc.serial_raw().decode("utf-8", "replace"))
        if len(rows) >= count or time.monotonic() > deadline:
            return rows
        time.sleep(0.05)


class MenuOnEveryLayout(BootTestCase):
    """USB-HDD and USB-ZIP, each as a USB stick and as an IDE hard disk:
    the menu shows its five titles, Chinese and English in the graphical
    terminal, the first highlighted and counting down from 10 s."""

    def test_five_titles(self):
        self.assert_titles_on_every_layout(self.disks.own_disk())

    def test_ascii_titles_without_graphics(self):
        # No display adapter: gfxterm cannot start, the console has no
        # Chinese glyphs, so the titles are the English ones alone.
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb"),
                        Disk(self.disks.own_disk(), "ide")], vga=False) as pc:
            pc.wait_for("automatically in 10s", MENU_TIMEOUT)
            self.assertEqual(menu_entries(pc.serial_raw().decode("utf-8", "replace")), TITLES_EN)


class OwnDisk(BootTestCase):
    """Entry 1 starts the computer's own disk, swapped to be drive 0x80."""

    def test_default_entry_after_countdown_starts_own_disk_as_0x80(self):
        for bus in ("usb", "ide"):
            with self.subTest(bus=bus), VirtualPC([Disk(self.disks.loaded("hdd"), bus),
                                                  Disk(self.disks.own_disk(), "ide")]) as pc:
                pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
                # No key: the countdown of 10 s chooses entry 1.
                found = CHAINED.search(pc.wait_for(CHAINED, 25))
                self.assertEqual(found.groups(), ("80", "reads-itself"))

    def test_without_own_disk_message_then_menu(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")]) as pc:
            pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
            mark = pc.type(ENTER)
            seen = pc.wait_for("No hard disk found in this computer.", 5, since=mark)
            self.assertIn("未找到本机硬盘。/ No hard disk found in this computer.", seen)
            pc.wait_for(MENU_SHOWN, 10, since=pc.mark())  # drawn 3 s later
            text = pc.serial_raw()[mark:].decode("utf-8", "replace")
            self.assertNotIn("Press any key", text)
            self.assertNotIn("automatically in", text,
                             "without a disk to start the menu must not count down")


class DisksWithoutMenu(BootTestCase):
    """A formatted disk without boot files and a plain (restored) disk say
    so on COM1; the plain one then hands over to the next boot device, a
    floppy whose boot sector reports as drive 0x00."""

    def test_formatted_not_loaded_says_so(self):
        for layout in ("hdd", "zip"):
            with self.subTest(layout=layout), \
                    VirtualPC([Disk(self.disks.formatted(layout), "usb")]) as pc:
                pc.wait_for("This disk has a boot area, but no boot files are loaded yet.", 15)

    def test_plain_disk_notice_then_next_device(self):
        with VirtualPC([Disk(self.disks.plain(), "usb"), Disk(self.disks.floppy(), "floppy")]) as pc:
            mark = pc.mark()
            pc.wait_for("This is not a boot disk. Trying the next boot device...", 15, since=mark)
            found = CHAINED.search(pc.wait_for(CHAINED, 15, since=mark))
            self.assertEqual(found.groups(), ("00", "reads-itself"))


class MenuEntries(BootTestCase):
    """Entries 2 to 4: memtest86+, reboot, power off."""

    def choose(self, pc, downs):
        pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
        return pc.type(*([DOWN] * downs), ENTER)

    def test_memory_test_starts(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")]) as pc:
            mark = self.choose(pc, 1)
            pc.wait_for(re.compile(r"Memtest86\+ v\d"), 30, since=mark)

    def test_reboot_shows_menu_again(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")]) as pc:
            mark = self.choose(pc, 2)
            pc.wait_for("GNU GRUB", 20, since=mark)
            pc.wait_for(MENU_SHOWN, 10, since=mark)
            self.assertTrue(pc.running())

    def test_power_off_ends_qemu(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")]) as pc:
            self.choose(pc, 3)
            self.assertEqual(pc.wait_for_exit(20), 0)


class ProgramMadeDisk(unittest.TestCase):
    """The disk that the program made under Wine (MADE_DISK, from
    program-made-disk.sh) boots to the menu as a USB stick."""

    def test_boots_to_the_menu(self):
        made = os.environ["MADE_DISK"]
        # A quick format and the boot area's files: a few MiB of 256.
        self.assertLess(os.stat(made).st_blocks * 512, 16 << 20, "the made image is not sparse")
        with VirtualPC([Disk(made, "usb")]) as pc:
            self.assertEqual(drawn_entries(pc, len(TITLES)), TITLES)


if __name__ == "__main__":
    unittest.main(verbosity=2)
