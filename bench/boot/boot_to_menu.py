#!/usr/bin/python3
"""Benchmark: time from QEMU's start to the boot menu on COM1, against the
time from QEMU's start to the first byte a bare boot sector writes to COM1
(the BIOS's own part of the boot, the baseline), the two alternating on the
same bus. Each boot's time swings by itself, on an idle machine too: SeaBIOS
hands over to the MBR at 0.33 s in every boot, but GRUB's own start (its
core image read through the BIOS and unpacked under emulation) takes 0.3 to
0.6 s from boot to boot, as much with a bare core image as with our menu.
So the figure is the ratio of the two sides' medians over many rounds, not
a median of pairs. Also prints the default archive's size and the
executable's.
Usage: boot_to_menu.py NATIVE_BUILD_DIR WIN32_BUILD_DIR [ROUNDS]"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "boot"))
from boot_disks import BootDisks  # noqa: E402
from virtual_pc import Disk, VirtualPC  # noqa: E402


def seconds_until(disk, text):
    start = time.monotonic()
    with VirtualPC([Disk(disk, "usb")]) as pc:
        pc.wait_for(text, 60)
        return time.monotonic() - start


def spread(values, unit=""):
    return (f"{min(values):.3f}{unit} / {statistics.median(values):.3f}{unit} / "
            f"{max(values):.3f}{unit}")


def main():
    native, win32 = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    os.environ.setdefault("FBINST", os.path.join(native, "fbinst", "fbinst"))
    os.environ.setdefault("BOOT_ARCHIVE", os.path.join(native, "payloads", "boot-archive.fba"))
    os.environ.setdefault("CHAIN_MBR", os.path.join(native, "tests", "boot", "chain-mbr.bin"))
    with tempfile.TemporaryDirectory(prefix="ornak-bench.") as folder:
        disks = BootDisks(folder)
        stick, bare = disks.loaded("hdd"), disks.own_disk()
        seconds_until(stick, "Power off")  # untimed: page cache and QEMU's own start
        menu, baseline = [], []
        for _ in range(rounds):
            menu.append(seconds_until(stick, "Power off"))
            baseline.append(seconds_until(bare, "CHAIN-MBR"))
    ratio = statistics.median(menu) / statistics.median(baseline)
    print(f"Boot to the menu on COM1 ({rounds} rounds, USB stick, min / median / max):")
    print(f"  menu {spread(menu, ' s')}, bare boot sector {spread(baseline, ' s')}")
    print(f"  ratio of the medians {ratio:.2f}")
    for what, path in (("default archive", os.path.join(win32, "payloads", "boot-archive.fba")),
                       ("program", os.path.join(win32, "ui", "OrnakUSB.exe"))):
        size = f"{os.path.getsize(path):,} bytes" if os.path.exists(path) else "not built"
        print(f"  {what}: {size}")


if __name__ == "__main__":
    main()
