#!/usr/bin/python3
"""Starts the demonstration disk that `make run` made (drive H:, the tool's
(hd1)) in a virtual PC, as a USB stick: in a window on $DISPLAY when there
is one (until the window is closed); otherwise on a private Xvfb display,
where it waits for the boot menu on COM1 and leaves a PNG of the screen,
then opens the ISO images' submenu and leaves a PNG of that.
FIRMWARE is bios (the default), uefi (OVMF, Secure Boot off) or secure-boot
(OVMF with Microsoft's keys, Secure Boot on).
Usage: boot-demo.py WINE_ROOT [FIRMWARE]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "boot"))
from virtual_pc import BIOS, UEFI, UEFI_SECURE_BOOT, BootFailure, Disk, VirtualPC  # noqa: E402

# Each firmware, and what its screenshots' names end with.
FIRMWARES = {"bios": (BIOS, ""), "uefi": (UEFI, "-uefi"),
             "secure-boot": (UEFI_SECURE_BOOT, "-secure-boot")}
ISO_ENTRY = 4  # the fifth title


def private_display():
    """An Xvfb of our own and its display name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("boot-demo: Xvfb did not start")
    return xvfb, f":{number}"


def main():
    wine_root = os.path.realpath(sys.argv[1])
    choice = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else "bios"
    if choice not in FIRMWARES:
        sys.exit(f"boot-demo: FIRMWARE is one of {', '.join(FIRMWARES)}, not {choice!r}")
    firmware, suffix = FIRMWARES[choice]
    disk = os.path.join(wine_root, "run", "disks", "hd1.img")
    if not os.path.exists(disk):
        sys.exit(f"boot-demo: {disk} is missing: `make run`, then make drive H: bootable")
    stick = [Disk(disk, "usb")]
    try:
        if os.environ.get("DISPLAY"):
            with VirtualPC(stick, window=True, firmware=firmware) as pc:
                print(f"The demonstration disk boots ({firmware.name}) in QEMU's window; "
                      "close it to end.")
                pc.wait_for_exit(None)
            return
        xvfb, os.environ["DISPLAY"] = private_display()
        try:
            with VirtualPC(stick, window=True, firmware=firmware) as pc:
                pc.wait_for("ISO images", 30 if firmware is BIOS else 90)
                time.sleep(1)  # the graphical terminal draws after COM1
                shot = os.path.join(wine_root, f"boot-menu{suffix}.png")
                pc.screendump(shot)
                # On the keyboard: under UEFI the firmware also reads COM1.
                pc.press(*(["down"] * ISO_ENTRY))
                pc.wait_for("ESC to return", 30, since=pc.press("ret"))
                time.sleep(1)
                iso_shot = os.path.join(wine_root, f"boot-iso-menu{suffix}.png")
                pc.screendump(iso_shot)
        finally:
            xvfb.kill()
        print(f"No DISPLAY here: the disk booted ({firmware.name}) on a private display; "
              f"its menu is in {shot}, its ISO images' submenu in {iso_shot}")
    except BootFailure as failure:
        sys.exit(f"boot-demo: {failure}")


if __name__ == "__main__":
    main()
