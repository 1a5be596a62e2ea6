#!/usr/bin/python3
"""Boots the demonstration disk of `make run` (drive H:, the tool's (hd1))
in a virtual PC, as a USB stick. A disk that is still blank is first made
bootable through the program's own window, as a user makes it
(make-demo-disk.sh); a disk that cannot boot is refused with the reason its
MBR and layout record give, before any PC starts. With $DISPLAY, QEMU's
window shows the boot until it is closed; without, the PC runs on a private
Xvfb display until its menu is up, and a PNG of the screen is left, and
one of its ISO images' submenu beside it. The
firmware is a BIOS, or UEFI (OVMF) with Secure Boot off (uefi) or on
(secure-boot).
With --fresh, the disk is made anew in a folder of its own, which goes
afterwards, and the demonstration's disk stays as it is (make docs); with
--images, that fresh disk gets those ISO images in its folder ISO before it
boots, so that its submenu shows them.
Usage: boot-demo.py WIN32_BUILD_DIR PROGRAM.exe [--fresh [--images ISO...]]
                    [--firmware NAME] [--screenshot FILE]"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "boot"))
from boot_readiness import Blank, bios_refusal, uefi_refusal  # noqa: E402
from virtual_pc import BIOS, UEFI, UEFI_SECURE_BOOT, BootFailure, Disk, VirtualPC  # noqa: E402

# Each firmware of the PC: what it needs of the disk (the reason it would
# not start the disk, or None), the virtual PC's firmware, the name of the
# menu's screenshot, and how long the menu may take to come.
FIRMWARES = {
    "bios": (bios_refusal, BIOS, "boot-menu.png", 30),
    "uefi": (uefi_refusal, UEFI, "boot-menu-uefi.png", 90),
    "secure-boot": (uefi_refusal, UEFI_SECURE_BOOT, "boot-menu-secure-boot.png", 90),
}
MENU_SHOWN = "ISO images"  # the menu's last title on COM1
ISO_ENTRY = 4  # the fifth title
BLANK = "it is blank: no tool has written to it"


def arguments():
    parser = argparse.ArgumentParser(description="Boots the demonstration disk in QEMU.")
    parser.add_argument("build", help="the Windows build folder")
    parser.add_argument("program", help="the program that makes the disk when it is blank")
    parser.add_argument("--fresh", action="store_true",
                        help="boot a disk made anew, and leave the demonstration's disk alone")
    parser.add_argument("--images", nargs="+", default=[], metavar="ISO[=NAME]",
                        help="with --fresh: ISO images to copy into the disk's folder ISO, "
                        "each under its own name or NAME")
    parser.add_argument("--firmware", choices=sorted(FIRMWARES), default="bios",
                        help="the virtual PC's firmware (default: bios)")
    parser.add_argument("--screenshot", help="where the PNG of the boot menu goes, without "
                        "$DISPLAY (default: in the Wine folder, boot-menu.png, "
                        "boot-menu-uefi.png or boot-menu-secure-boot.png)")
    args = parser.parse_args()
    if args.images and not args.fresh:
        parser.error("--images copies onto a fresh disk only, never onto the demonstration's")
    return args


def wine_root_of(args):
    return os.path.realpath(os.path.join(args.build, "wine"))


def boot_refusal(disk, refusal):
    """None when the disk boots; BLANK for an image that is missing or that
    no tool has written to; otherwise the reason it cannot boot."""
    if not os.path.exists(disk):
        return BLANK
    try:
        return refusal(disk)
    except Blank:
        return BLANK


def make_bootable(args, refusal, disk, folder=None):
    """Drives the program's window to make the disk H: bootable, the
    demonstration's or the one in FOLDER, and checks what it made."""
    print("The program makes the disk bootable through its window, on a private display ...",
          flush=True)
    maker = os.path.join(args.build, "tools", "demo_disk_maker", "demo_disk_maker.exe")
    made = subprocess.run([os.path.join(here, "make-demo-disk.sh"), wine_root_of(args),
                           args.program, maker] + ([folder] if folder else []),
                          stdout=subprocess.PIPE, text=True)
    if made.returncode != 0:
        sys.exit(f"boot-demo: the make through the program's window failed ({made.returncode})")
    box = made.stdout.strip()
    print(f"The program's box: {box}")
    if reason := boot_refusal(disk, refusal):
        sys.exit(f"boot-demo: after the program's make, {disk} cannot boot: {reason}")


def copy_images(disk, images):
    """Copies each ISO image (PATH, or PATH=NAME) into the folder ISO of the
    disk's data partition, the first entry of its partition table."""
    with open(disk, "rb") as image:
        mbr = image.read(512)
    data_lba = struct.unpack_from("<I", mbr, 0x1BE + 8)[0]
    for iso in images:
        source, _, name = iso.partition("=")
        subprocess.run(["mcopy", "-i", f"{disk}@@{data_lba * 512}", source,
                        "::/ISO/" + (name or os.path.basename(source))],
                       check=True, env={**os.environ, "MTOOLS_SKIP_CHECK": "1"})


def show_in_window(stick, firmware):
    with VirtualPC(stick, window=True, firmware=firmware) as pc:
        print(f"The demonstration disk boots ({firmware.name}) in QEMU's window; close it to end.",
              flush=True)
        pc.wait_for_exit(None)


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


def shoot_menu(stick, firmware, timeout, shot):
    """The menu's PNG at SHOT, then its ISO images' submenu's beside it
    (SHOT's name with -iso)."""
    name, extension = os.path.splitext(shot)
    iso_shot = f"{name}-iso{extension}"
    xvfb, os.environ["DISPLAY"] = private_display()
    try:
        with VirtualPC(stick, window=True, firmware=firmware) as pc:
            pc.wait_for(MENU_SHOWN, timeout)
            time.sleep(1)  # the graphical terminal draws after COM1
            pc.screendump(shot)
            # On the keyboard: under UEFI the firmware reads COM1 too.
            pc.press(*(["down"] * ISO_ENTRY))
            pc.wait_for("ESC to return", 30, since=pc.press("ret"))
            time.sleep(1)
            pc.screendump(iso_shot)
    finally:
        xvfb.kill()
    print(f"No DISPLAY here: the disk booted ({firmware.name}) on a private display; its menu "
          f"is in {shot}, its ISO images' submenu in {iso_shot}")


def boot(disk, args):
    _, firmware, shot_name, timeout = FIRMWARES[args.firmware]
    stick = [Disk(disk, "usb")]
    try:
        if os.environ.get("DISPLAY"):
            show_in_window(stick, firmware)
        else:
            shoot_menu(stick, firmware, timeout, os.path.abspath(
                args.screenshot or os.path.join(wine_root_of(args), shot_name)))
    except BootFailure as failure:
        sys.exit(f"boot-demo: {failure}")


def main():
    args = arguments()
    refusal = FIRMWARES[args.firmware][0]
    if args.fresh:
        with tempfile.TemporaryDirectory(dir=wine_root_of(args), prefix="fresh-disk.") as folder:
            disk = os.path.join(folder, "hd1.img")
            make_bootable(args, refusal, disk, folder)
            copy_images(disk, args.images)
            boot(disk, args)
        return
    disk = os.path.join(wine_root_of(args), "run", "disks", "hd1.img")
    reason = boot_refusal(disk, refusal)
    if reason == BLANK:
        make_bootable(args, refusal, disk)
    elif reason:
        sys.exit(f"boot-demo: {disk} cannot boot: {reason}. Make drive H: bootable in the window "
                 "of `make run`, or remove the image: then boot-demo makes it anew.")
    boot(disk, args)


if __name__ == "__main__":
    main()
