"""The disks of the boot tests, as sparse image files in one folder: the
sticks made by our formatting tool with the make jobs' and the restore
job's command lines, the other disks with the tests' own boot sector or,
for UEFI, the tests' own EFI program."""

import os
import struct
import subprocess

STICK_SIZE = 256 << 20
# The make jobs' format commands, as the program's scripts give them.
MAKE_FORMAT = {
    "hdd": ["format", "--extended", "105m", "--force", "--fat32", "--align", "--primary", "8m"],
    "zip": ["format", "--extended", "105m", "--force", "--zip", "--fat32", "--align",
            "--primary", "8m"],
}


# The computer's own disk under UEFI: an EFI system partition whose
# \EFI\BOOT\BOOTX64.EFI is a small GRUB (unsigned, of the build machine's
# grub-efi-amd64-bin) that reports where it was started from and powers off.
EFI_MARKER_CONFIG = 'echo "EFI-MARKER started from $cmdpath"\nhalt\n'
EFI_PARTITION_LBA = 2048


def _sparse(path, size):
    with open(path, "wb") as f:
        f.truncate(size)


def _run(*command):
    run = subprocess.run(command, capture_output=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({run.returncode}): "
                             f"{run.stderr.decode('utf-8', 'replace')}")


class BootDisks:
    """Makes each image once per folder. The environment names the inputs:
    FBINST (the tool, native build), BOOT_ARCHIVE (the default archive),
    CHAIN_MBR (the boot sector of the other disks)."""

    def __init__(self, folder):
        self._folder = folder
        self._tool = os.environ["FBINST"]
        self._archive = os.environ["BOOT_ARCHIVE"]
        self._chain_mbr = os.environ["CHAIN_MBR"]

    def loaded(self, layout):
        """A stick made as a make job makes it in LAYOUT ("hdd" or "zip"):
        formatted, the archive loaded, packed."""
        return self._stick(f"loaded-{layout}", MAKE_FORMAT[layout],
                           ["load", self._archive], ["pack"])

    def formatted(self, layout):
        """A stick formatted in LAYOUT, nothing loaded."""
        return self._stick(f"formatted-{layout}", MAKE_FORMAT[layout])

    def plain(self):
        """A stick restored to the plain layout."""
        return self._stick("plain", ["format", "--raw", "--force"])

    def own_disk(self):
        """The computer's own disk: 64 MiB whose MBR reports on COM1."""
        return self._with_boot_sector("own.img", 64 << 20)

    def efi_own_disk(self):
        """The computer's own disk for UEFI: 64 MiB, one EFI system
        partition from 1 MiB whose boot loader reports on COM1."""
        path = os.path.join(self._folder, "own-efi.img")
        if os.path.exists(path):
            return path
        work = os.path.join(self._folder, "own-efi")
        os.makedirs(work)
        config, marker, volume = (os.path.join(work, n) for n in ("grub.cfg", "marker.efi", "esp"))
        with open(config, "w") as f:
            f.write(EFI_MARKER_CONFIG)
        # part_msdos in the image itself names the partition in $cmdpath.
        _run("grub-mkstandalone", "-O", "x86_64-efi", "-o", marker, "--modules=part_msdos",
             "--install-modules=normal echo halt part_msdos", "--fonts=", "--locales=",
             "--themes=",
             f"boot/grub/grub.cfg={config}")
        size = 64 << 20
        sectors = size // 512 - EFI_PARTITION_LBA
        _run("mkfs.fat", "-F", "16", "-C", volume, str(sectors // 2))
        env = {**os.environ, "MTOOLS_SKIP_CHECK": "1"}
        for command in (["mmd", "-i", volume, "::/EFI", "::/EFI/BOOT"],
                        ["mcopy", "-i", volume, marker, "::/EFI/BOOT/BOOTX64.EFI"]):
            subprocess.run(command, check=True, env=env, capture_output=True, timeout=60)
        mbr = bytearray(512)
        mbr[0x1BE:0x1CE] = bytes([0, 0xFE, 0xFF, 0xFF, 0xEF, 0xFE, 0xFF, 0xFF]) + \
            struct.pack("<II", EFI_PARTITION_LBA, sectors)
        mbr[510:512] = b"\x55\xaa"
        _sparse(path, size)
        with open(path, "r+b") as disk, open(volume, "rb") as esp:
            disk.write(mbr)
            disk.seek(EFI_PARTITION_LBA * 512)
            disk.write(esp.read())
        return path

    def floppy(self):
        """A 1.44 MB floppy with the same boot sector."""
        return self._with_boot_sector("floppy.img", 1474560)

    def _stick(self, name, *commands):
        """The tool's disk (hd1) in a folder of its own, after COMMANDS."""
        disks = os.path.join(self._folder, name)
        path = os.path.join(disks, "hd1.img")
        if os.path.exists(path):
            return path
        os.makedirs(disks)
        _sparse(path, STICK_SIZE)
        for command in commands:
            run = subprocess.run([self._tool, "(hd1)", *command], capture_output=True,
                                 env={**os.environ, "FBINST_DISKS": disks}, timeout=120)
            if run.returncode != 0:
                os.remove(path)
                raise AssertionError(f"fbinst {' '.join(command)} failed ({run.returncode}): "
                                     f"{run.stderr.decode('gbk', 'replace')}")
        return path

    def _with_boot_sector(self, name, size):
        path = os.path.join(self._folder, name)
        if not os.path.exists(path):
            _sparse(path, size)
            with open(self._chain_mbr, "rb") as f, open(path, "r+b") as disk:
                disk.write(f.read())
        return path
