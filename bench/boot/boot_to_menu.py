#!/usr/bin/python3
"""Benchmark: time from QEMU's start to the boot menu on COM1, against the
time from QEMU's start to the first byte a bare boot sector writes to COM1
(the BIOS's own part of the boot, the baseline), the two alternating on the
same bus. Each boot's time swings by itself, on an idle machine too: SeaBIOS
hands over to the MBR at 0.33 s in every boot, but GRUB's own start (its
core image read through the BIOS and unpacked under emulation) takes 0.3 to
0.6 s from boot to boot, as much with a bare core image as with our menu.
So the figure is the ratio of the two sides' medians over many rounds, not
a median of pairs.
Under UEFI (OVMF, Secure Boot off, then on) the baseline is the firmware's
own part of the same boot: from QEMU's start until the firmware says on
COM1 that it starts the stick's loader; the figure is again the ratio of
the medians, over fewer rounds since each boot takes some 6 s.
Also prints the default archive's size and the executable's.
Usage: boot_to_menu.py NATIVE_BUILD_DIR WIN32_BUILD_DIR [ROUNDS [UEFI_ROUNDS]]"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "boot"))
from boot_disks import BootDisks  # noqa: E402
from virtual_pc import UEFI, UEFI_SECURE_BOOT, Disk, VirtualPC  # noqa: E402

MENU_SHOWN = "Power off"
FIRMWARE_HANDS_OVER = 'BdsDxe: starting Boot0001 "UEFI QEMU QEMU USB HARDDRIVE'


def seconds_until(disk, text):
    start = time.monotonic()
    with VirtualPC([Disk(disk, "usb")]) as pc:
        pc.wait_for(text, 60)
        return time.monotonic() - start


def uefi_seconds(disk, firmware):
    """From QEMU's start: until the firmware starts the stick's loader, and
    until the menu's last title."""
    start = time.monotonic()
    with VirtualPC([Disk(disk, "usb")], firmware=firmware) as pc:
        pc.wait_for(FIRMWARE_HANDS_OVER, 60)
        handover = time.monotonic() - start
        pc.wait_for(MENU_SHOWN, 60)
        return handover, time.monotonic() - start


def spread(values, unit=""):
    return (f"{min(values):.3f}{unit} / {statistics.median(values):.3f}{unit} / "
            f"{max(values):.3f}{unit}")


def main():
    native, win32 = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    uefi_rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    os.environ.setdefault("FBINST", os.path.join(native, "fbinst", "fbinst"))
    os.environ.setdefault("BOOT_ARCHIVE", os.path.join(native, "payloads", "boot-archive.fba"))
    os.environ.setdefault("CHAIN_MBR", os.path.join(native, "tests", "boot", "chain-mbr.bin"))
    with tempfile.TemporaryDirectory(prefix="ornak-bench.") as folder:
        disks = BootDisks(folder)
        stick, bare = disks.loaded("hdd"), disks.own_disk()
        seconds_until(stick, MENU_SHOWN)  # untimed: page cache and QEMU's own start
        menu, baseline = [], []
        for _ in range(rounds):
            menu.append(seconds_until(stick, MENU_SHOWN))
            baseline.append(seconds_until(bare, "CHAIN-MBR"))
        uefi = {firmware.name: [uefi_seconds(stick, firmware) for _ in range(uefi_rounds)]
                for firmware in (UEFI, UEFI_SECURE_BOOT)}
    ratio = statistics.median(menu) / statistics.median(baseline)
    print(f"Boot to the menu on COM1 ({rounds} rounds, USB stick, min / median / max):")
    print(f"  BIOS: menu {spread(menu, ' s')}, bare boot sector {spread(baseline, ' s')}")
    print(f"  ratio of the medians {ratio:.2f}")
    for name, times in uefi.items():
        handovers, menus = [t[0] for t in times], [t[1] for t in times]
        print(f"  {name} ({uefi_rounds} rounds): menu {spread(menus, ' s')}, firmware until it "
              f"starts the stick {spread(handovers, ' s')}, ratio of the medians "
              f"{statistics.median(menus) / statistics.median(handovers):.2f}")
    for what, path in (("default archive", os.path.join(win32, "payloads", "boot-archive.fba")),
                       ("program", os.path.join(win32, "ui", "OrnakUSB.exe"))):
        size = f"{os.path.getsize(path):,} bytes" if os.path.exists(path) else "not built"
        print(f"  {what}: {size}")


if __name__ == "__main__":
    main()
