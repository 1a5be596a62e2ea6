#!/usr/bin/python3
"""The default archive's boot files as make-boot-files.sh makes them: the
same bytes on every run, a core image within GRUB's limit whose block list
covers it, and a font with a glyph for every character the menu draws.
BOOT_FILES names the build's folder of them."""

import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MAKER = os.path.join(HERE, "..", "..", "fbinst", "boot-menu", "make-boot-files.sh")
MENU_FILES = [os.path.join(HERE, "..", "..", "fbinst", "boot-menu", name)
              for name in ("grub.cfg", "iso.cfg", "titles.cfg")]
# GRUB's own menu frame and help line in the graphical terminal.
FRAME = "┏━┓┃┗┛↑↓"


def files_below(folder):
    """Every file below FOLDER, as paths relative to it, sorted."""
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


def font_code_points(path):
    """The code points of a PF2 font's character index (CHIX)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = 0
    while offset < len(data):
        name, length = data[offset:offset + 4], struct.unpack(">I", data[offset + 4:offset + 8])[0]
        if name == b"CHIX":
            index = data[offset + 8:offset + 8 + length]
            return {struct.unpack(">I", index[i:i + 4])[0] for i in range(0, len(index), 9)}
        if name == b"DATA":
            break
        offset += 8 + length
    raise AssertionError(f"{path} has no character index")


class BootFiles(unittest.TestCase):
    files = os.environ["BOOT_FILES"]

    def test_same_bytes_on_every_run(self):
        with tempfile.TemporaryDirectory() as again:
            subprocess.run([MAKER, again], check=True, timeout=120)
            names = files_below(again)
            match, mismatch, errors = filecmp.cmpfiles(self.files, again, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))
            self.assertEqual(sorted(match), [
                "core.img", "esp/EFI/BOOT/BOOTX64.EFI", "esp/EFI/BOOT/grubx64.efi",
                "esp/EFI/BOOT/mmx64.efi", "esp/EFI/debian/grub.cfg", "esp/EFI/debian/iso.cfg",
                "esp/EFI/debian/titles.cfg", "esp/EFI/tools/memtest.efi", "grub.cfg", "iso.cfg",
                "mbr.bin", "memdisk", "memtest.bin", "menu.pf2", "titles.cfg"])
            self.assertEqual(names, files_below(self.files))

    def test_core_image_fits_and_its_block_list_covers_it(self):
        with open(os.path.join(self.files, "core.img"), "rb") as f:
            core = f.read()
        self.assertLessEqual(len(core), 455168)
        self.assertEqual(len(core) % 512, 0)
        start, count, segment = struct.unpack_from("<QHH", core, 0x1F4)
        self.assertEqual((start, count, segment), (2, len(core) // 512 - 1, 0x820),
                         "the block list as grub-mkimage writes it for an image at LBA 1")

    def test_font_has_every_character_of_the_menus_and_chinese_file_names(self):
        text = "".join(open(name, encoding="utf-8").read() for name in MENU_FILES)
        wanted = {ord(c) for c in text + FRAME + "中文镜像，（）【】" if c >= " "}
        missing = wanted - font_code_points(os.path.join(self.files, "menu.pf2"))
        self.assertEqual(sorted(chr(c) for c in missing), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
