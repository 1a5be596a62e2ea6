#!/usr/bin/python3
"""The ISO images of the boot tests, made once per build tree into a folder:
Debian's own (from its packages, fetched with apt-get download and unpacked
with dpkg-deb, never installed) and small ones made here with xorriso and
grub-mkrescue. A stamp of this script and its inputs says when they are made.
Usage: make-test-isos.py FOLDER

  grub-rescue.iso   grub-rescue-pc's grub-rescue-cdrom.iso (BIOS, El Torito)
  memtest-x64.iso   memtest86+'s memtest86+x64.iso (BIOS floppy emulation, UEFI)
  memtest-ia32.iso  memtest86+'s memtest86+ia32.iso
  loopback.iso      /boot/grub/loopback.cfg whose menu shows $iso_path
  live.iso          a Debian live layout: Debian's kernel, and an initrd whose
                    init writes the kernel's command line to COM1
  efi-image.iso     grub-mkrescue for UEFI: its loader only in /efi.img
  efi-loader.iso    that loader (not signed) as /EFI/Boot/BootX64.efi, mixed case
  data.iso          files only, nothing bootable
  large.iso         a data image over the BIOS RAM disk's 64 MiB
  broken.iso        zeros: no file system at all"""

import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
KERNEL_PACKAGE = "linux-image-amd64"
PACKAGES = ["grub-rescue-pc", "memtest86+"]
FROM_PACKAGES = {
    "grub-rescue.iso": "usr/lib/grub-rescue/grub-rescue-cdrom.iso",
    "memtest-x64.iso": "usr/lib/memtest86+/memtest86+x64.iso",
    "memtest-ia32.iso": "usr/lib/memtest86+/memtest86+ia32.iso",
}
LOOPBACK_CFG = """menuentry "LOOPBACK-CFG-MENU iso_path=$iso_path" {
  echo "LOOPBACK-CFG-STARTED"
}
"""


def run(*command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"make-test-isos: {' '.join(command)} failed ({done.returncode}):\n"
                 f"{done.stdout}{done.stderr}")


def iso(tree, out, label):
    run("xorriso", "-as", "mkisofs", "-quiet", "-R", "-J", "-V", label, "-o", out, tree)


def newc_cpio(entries):
    """A cpio archive in the kernel's initramfs format: (name, mode, bytes)."""
    out = b""
    for number, (name, mode, data) in enumerate(entries + [("TRAILER!!!", 0, b"")], 1):
        fields = (number, mode, 0, 0, 1, 0, len(data), 0, 0, 0, 0, len(name) + 1, 0)
        head = ("070701" + "".join("%08X" % v for v in fields)).encode() + name.encode() + b"\0"
        out += head + b"\0" * (-len(head) % 4) + data + b"\0" * (-len(data) % 4)
    return out


def unpack(deb, member, dest):
    """One file of a Debian package, without installing it."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True, capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", dest, "./" + member], input=tar, check=True)


def kernel_package():
    """The kernel package that linux-image-amd64 stands for today."""
    depends = subprocess.run(["apt-cache", "depends", KERNEL_PACKAGE], check=True,
                             capture_output=True, text=True).stdout
    return next(line.split(":", 1)[1].strip() for line in depends.splitlines()
                if line.strip().startswith("Depends: linux-image-"))


def make(folder, work):
    kernel = kernel_package()
    run("apt-get", "download", *PACKAGES, kernel, cwd=work)
    debs = glob.glob(os.path.join(work, "*.deb"))
    for name, member in FROM_PACKAGES.items():
        package = "grub-rescue-pc" if "grub" in name else "memtest86+"
        unpack(next(d for d in debs if os.path.basename(d).startswith(package + "_")), member, work)
        shutil.copy(os.path.join(work, member), os.path.join(folder, name))

    tree = os.path.join(work, "loopback")
    os.makedirs(os.path.join(tree, "boot", "grub"))
    with open(os.path.join(tree, "boot", "grub", "loopback.cfg"), "w") as f:
        f.write(LOOPBACK_CFG)
    iso(tree, os.path.join(folder, "loopback.iso"), "LOOPBACK")

    tree = os.path.join(work, "live")
    os.makedirs(os.path.join(tree, "live"))
    vmlinuz = f"boot/vmlinuz-{kernel[len('linux-image-'):]}"
    unpack(next(d for d in debs if os.path.basename(d).startswith(kernel + "_")), vmlinuz, work)
    shutil.copy(os.path.join(work, vmlinuz), os.path.join(tree, "live", "vmlinuz"))
    init = os.path.join(work, "init")
    run("gcc", "-static", "-Os", "-s", "-o", init, os.path.join(HERE, "live-init.c"))
    with open(init, "rb") as f:
        initrd = newc_cpio([("dev", 0o40755, b""), ("proc", 0o40755, b""),
                            ("init", 0o100755, f.read())])
    with open(os.path.join(tree, "live", "initrd.img"), "wb") as f:
        f.write(initrd)
    iso(tree, os.path.join(folder, "live.iso"), "DEBIAN_LIVE")

    tree = os.path.join(work, "efi-image")
    os.makedirs(tree)
    run("grub-mkrescue", "-d", "/usr/lib/grub/x86_64-efi", "-o",
        os.path.join(folder, "efi-image.iso"), tree)
    efi_img = os.path.join(work, "efi.img")
    run("xorriso", "-osirrox", "on", "-indev", os.path.join(folder, "efi-image.iso"),
        "-extract", "/efi.img", efi_img)
    tree = os.path.join(work, "efi-loader")
    os.makedirs(os.path.join(tree, "EFI", "Boot"))
    run("mcopy", "-i", efi_img, "::/efi/boot/bootx64.efi",
        os.path.join(tree, "EFI", "Boot", "BootX64.efi"))
    iso(tree, os.path.join(folder, "efi-loader.iso"), "EFI_LOADER")

    tree = os.path.join(work, "data")
    os.makedirs(tree)
    with open(os.path.join(tree, "readme.txt"), "w") as f:
        f.write("Nothing bootable here.\n")
    iso(tree, os.path.join(folder, "data.iso"), "DATA")
    with open(os.path.join(tree, "filler.bin"), "wb") as f:
        f.truncate(65 << 20)
    iso(tree, os.path.join(folder, "large.iso"), "LARGE")
    with open(os.path.join(folder, "broken.iso"), "wb") as f:
        f.write(bytes(1 << 20))


def main():
    folder = os.path.realpath(sys.argv[1])
    digest = hashlib.sha256()
    for name in (__file__, os.path.join(HERE, "live-init.c")):
        with open(name, "rb") as f:
            digest.update(f.read())
    stamp = os.path.join(folder, "made-by")
    if os.path.exists(stamp) and open(stamp).read() == digest.hexdigest():
        return
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with tempfile.TemporaryDirectory(prefix="ornak-isos.") as work:
        make(folder, work)
    with open(stamp, "w") as f:
        f.write(digest.hexdigest())


if __name__ == "__main__":
    main()
