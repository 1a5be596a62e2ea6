#!/usr/bin/python3
"""Boot tests under UEFI: disks made by our formatting tool, started in a
virtual PC with OVMF, Secure Boot off and on (Debian's signed shim and
GRUB on the disk's EFI system partition), the menu read over COM1 and
driven with the PC's keyboard (the firmware's console garbles keys typed
over COM1).

ctest runs one test class at a time: uefi_boot_test.py CLASS. The
environment names the inputs (see boot_disks.py)."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from boot_test import MENU_SHOWN, TITLES, BootTestCase, drawn_entries  # noqa: E402
from virtual_pc import UEFI, UEFI_SECURE_BOOT, Disk, VirtualPC  # noqa: E402

# The firmware takes 5 to 12 s to the menu under TCG, Secure Boot or not.
MENU_TIMEOUT = 60
MARKER = re.compile(r"EFI-MARKER (\w+) started from (\S+)\r?\n")
REFUSED = "error: bad shim signature."


def lockdown_state(pc):
    """GRUB's own word on Secure Boot, from its command line: lockdown and
    shim_lock are "y" when shim verifies what GRUB starts."""
    pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
    pc.press("c")
    pc.wait_for("grub>", 10)
    mark = pc.press_text("echo state lockdown=$lockdown shim_lock=$shim_lock.")
    pc.press("ret")
    found = re.search(r"state lockdown=(\w*) shim_lock=(\w*)\.",
                      pc.wait_for(re.compile(r"state lockdown=\w* shim_lock=\w*\."), 10,
                                  since=mark + 1))
    return found.groups()


class UefiMenuOnEveryLayout(BootTestCase):
    """USB-HDD and USB-ZIP, each as a USB stick on xHCI and as a disk on
    AHCI, Secure Boot off: the five titles, the first highlighted and
    counting down; GRUB is not locked down."""
    firmware = UEFI
    locked = ("", "")

    def test_five_titles(self):
        self.assert_titles_on_every_layout(self.disks.efi_own_disk(), self.firmware, MENU_TIMEOUT)

    def test_lockdown_as_secure_boot_says(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")], firmware=self.firmware) as pc:
            self.assertEqual(lockdown_state(pc), self.locked)


class SecureBootMenuOnEveryLayout(UefiMenuOnEveryLayout):
    """The same with Secure Boot on and Microsoft's keys only, as a PC sold
    with Windows has them: shim and GRUB start, and GRUB is locked down."""
    firmware = UEFI_SECURE_BOOT
    locked = ("y", "y")


class UefiOwnDisk(BootTestCase):
    """Entry 1 starts the boot loader of the computer's own disk, found on
    a disk other than the stick, with that disk as root."""

    def test_countdown_starts_own_disk_from_its_partition(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb"),
                        Disk(self.disks.efi_own_disk(), "ide")], firmware=UEFI) as pc:
            pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
            # No key: the countdown of 10 s chooses entry 1.
            started = MARKER.search(pc.wait_for(MARKER, 40)).groups()
            self.assertEqual(started[0], "fallback")
            self.assertRegex(started[1], r"^\(hd\d+,msdos1\)/EFI/BOOT$",
                             "not the own disk's partition 1 (the stick's EFI partition is 2)")

    def test_windows_boot_manager_before_the_fallback_loader(self):
        with VirtualPC([Disk(self.disks.loaded("zip"), "usb"),
                        Disk(self.disks.windows_own_disk(), "ide")], firmware=UEFI) as pc:
            pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
            mark = pc.press("ret")
            started = MARKER.search(pc.wait_for(MARKER, 30, since=mark)).groups()
            self.assertEqual(started, ("windows", "(hd1,gpt1)/EFI/Microsoft/Boot"))

    def test_secure_boot_refuses_an_unsigned_loader_then_menu(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb"),
                        Disk(self.disks.efi_own_disk(), "ide")], firmware=UEFI_SECURE_BOOT) as pc:
            pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
            mark = pc.press("ret")
            seen = pc.wait_for("The computer's own boot loader was refused.", 20, since=mark)
            self.assertIn(REFUSED, seen)
            self.assertIn("本机硬盘的引导程序被拒绝。", seen)
            self.assertIsNone(MARKER.search(seen))
            pc.wait_for(MENU_SHOWN, 20, since=pc.mark())  # after GRUB's wait for a key

    def test_without_own_disk_message_then_menu(self):
        with VirtualPC([Disk(self.disks.loaded("zip"), "usb")], firmware=UEFI) as pc:
            pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
            mark = pc.press("ret")
            seen = pc.wait_for("No hard disk found in this computer.", 10, since=mark)
            self.assertIn("未找到本机硬盘。/ No hard disk found in this computer.", seen)
            pc.wait_for(MENU_SHOWN, 10, since=pc.mark())
            text = pc.serial_raw()[mark:].decode("utf-8", "replace")
            self.assertNotIn("Press any key", text)
            self.assertNotIn("automatically in", text,
                             "without a disk to start the menu must not count down")


class UefiMenuEntries(BootTestCase):
    """Entries 2 to 4 under UEFI: memtest86+ (refused with one line under
    Secure Boot, since it is not signed), reboot, power off."""

    def choose(self, pc, downs):
        pc.wait_for(MENU_SHOWN, MENU_TIMEOUT)
        return pc.press(*(["down"] * downs), "ret")

    def test_memory_test_starts_without_secure_boot(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")], firmware=UEFI) as pc:
            mark = self.choose(pc, 1)
            pc.wait_for(re.compile(r"Memtest86\+ v\d"), 60, since=mark)

    def test_memory_test_under_secure_boot_says_why_not_then_menu(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")], firmware=UEFI_SECURE_BOOT) as pc:
            mark = self.choose(pc, 1)
            seen = pc.wait_for("内存测试未签名，请先关闭安全启动。/ Not signed: turn off Secure Boot "
                               "first.", 10, since=mark)
            pc.wait_for(MENU_SHOWN, 10, since=pc.mark())
            text = pc.serial_raw()[mark:].decode("utf-8", "replace")
            self.assertNotIn("error:", text)
            self.assertNotIn("Press any key", text)

    def test_reboot_shows_menu_again(self):
        with VirtualPC([Disk(self.disks.loaded("hdd"), "usb")], firmware=UEFI_SECURE_BOOT) as pc:
            mark = self.choose(pc, 2)
            pc.wait_for("GNU GRUB", MENU_TIMEOUT, since=mark)
            pc.wait_for(MENU_SHOWN, 10, since=mark)
            self.assertTrue(pc.running())

    def test_power_off_ends_qemu(self):
        for firmware in (UEFI, UEFI_SECURE_BOOT):
            with self.subTest(firmware=firmware.name), \
                    VirtualPC([Disk(self.disks.loaded("zip"), "ide")], firmware=firmware) as pc:
                self.choose(pc, 3)
                self.assertEqual(pc.wait_for_exit(30), 0)


class UefiDisksWithoutMenu(BootTestCase):
    """A formatted disk without boot files and a plain (restored) disk hold
    no boot loader for UEFI: the firmware moves on to the next disk (Secure
    Boot off, since the next disk's loader is unsigned)."""

    def test_firmware_moves_on_to_the_next_disk(self):
        for name, stick in (("formatted", self.disks.formatted("hdd")),
                            ("restored", self.disks.restored())):
            with self.subTest(stick=name), \
                    VirtualPC([Disk(stick, "usb"), Disk(self.disks.efi_own_disk(), "ide")],
                              firmware=UEFI) as pc:
                seen = pc.wait_for(MARKER, MENU_TIMEOUT)
                self.assertRegex(seen, r"failed to load Boot\d+ \"UEFI QEMU QEMU USB HARDDRIVE"
                                       r"[^\n]*: Not Found")
                self.assertNotIn("GNU GRUB  version", seen)


class UefiProgramMadeDisk(unittest.TestCase):
    """The disk that the program made under Wine (MADE_DISK, from
    program-made-disk.sh) boots to the menu as a USB stick under UEFI with
    Secure Boot on."""

    def test_boots_to_the_menu_under_secure_boot(self):
        with VirtualPC([Disk(os.environ["MADE_DISK"], "usb")], firmware=UEFI_SECURE_BOOT) as pc:
            self.assertEqual(drawn_entries(pc, len(TITLES), MENU_TIMEOUT), TITLES)
            self.assertEqual(lockdown_state(pc), ("y", "y"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
