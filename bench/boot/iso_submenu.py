#!/usr/bin/python3
"""Benchmark: time from choosing the menu's ISO title to the submenu's first
row on COM1, on a stick with twenty ISO images, against the same on a
fresh stick without any (the submenu's own cost, the baseline), the two
alternating. One boot per measurement, since GRUB builds the submenu anew
each time it is opened. Reports min / median / max of each side and the
ratio of the medians. FIRMWARE is bios (the default) or secure-boot (OVMF
with Secure Boot on: Debian's signed GRUB, whose tpm module the submenu
unloads first).
Usage: iso_submenu.py NATIVE_BUILD_DIR [ROUNDS] [FIRMWARE]"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "boot"))
from boot_disks import BootDisks  # noqa: E402
from boot_test import MENU_SHOWN, MENU_TIMEOUT  # noqa: E402
from iso_test import ISO_ENTRY, NO_ISO, UEFI_MENU_TIMEOUT, copy_onto  # noqa: E402
from virtual_pc import BIOS, UEFI_SECURE_BOOT, Disk, VirtualPC  # noqa: E402

FIRMWARES = {"bios": BIOS, "secure-boot": UEFI_SECURE_BOOT}

# Twenty images of the four kinds a scan tells apart, in the root and in ISO.
KINDS = ["loopback.iso", "live.iso", "data.iso", "grub-rescue.iso"]
IMAGES = [(KINDS[i % 4], f"/{'ISO/' if i % 2 else ''}image-{i:02d}.iso") for i in range(20)]
# GRUB draws nothing of a submenu before its body has run: its first row
# shows that the scan is over.
FIRST_ROW = "/image-00.iso [loopback.cfg]"


def seconds_to_submenu(stick, first_row, firmware):
    with VirtualPC([Disk(stick, "usb")], firmware=firmware) as pc:
        pc.wait_for(MENU_SHOWN, MENU_TIMEOUT if firmware is BIOS else UEFI_MENU_TIMEOUT)
        pc.press(*(["down"] * ISO_ENTRY))
        start = time.monotonic()
        mark = pc.press("ret", pause=0)
        pc.wait_for(first_row, 30, since=mark)
        return time.monotonic() - start


def spread(values):
    return (f"{min(values):.2f} s / {statistics.median(values):.2f} s / "
            f"{max(values):.2f} s")


def main():
    native = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    choice = sys.argv[3] if len(sys.argv) > 3 else "bios"
    firmware = FIRMWARES[choice]
    isos = os.path.join(native, "tests", "boot", "test-isos")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "tests", "boot",
                                                 "make-test-isos.py"), isos], check=True)
    os.environ.setdefault("FBINST", os.path.join(native, "fbinst", "fbinst"))
    os.environ.setdefault("BOOT_ARCHIVE", os.path.join(native, "payloads", "boot-archive.fba"))
    os.environ.setdefault("CHAIN_MBR", os.path.join(native, "tests", "boot", "chain-mbr.bin"))
    os.environ["TEST_ISOS"] = isos
    with tempfile.TemporaryDirectory(prefix="ornak-bench.") as folder:
        empty = BootDisks(folder).loaded("hdd")
        full = os.path.join(folder, "twenty.img")
        subprocess.run(["cp", "--sparse=always", empty, full], check=True)
        copy_onto(full, IMAGES)
        seconds_to_submenu(full, FIRST_ROW, firmware)  # untimed: page cache, QEMU's start
        twenty, baseline = [], []
        for _ in range(rounds):
            twenty.append(seconds_to_submenu(full, FIRST_ROW, firmware))
            baseline.append(seconds_to_submenu(empty, NO_ISO, firmware))
    print(f"ISO submenu after Enter, {firmware.name} under TCG "
          f"({rounds} rounds, min / median / max):")
    print(f"  twenty images {spread(twenty)}, no image {spread(baseline)}")
    print(f"  ratio of the medians {statistics.median(twenty) / statistics.median(baseline):.2f}")


if __name__ == "__main__":
    main()
