"""The disks of the boot tests, as sparse image files in one folder.

Until the formatting tool can make them, a loaded stick is assembled here
from the boot files, with the bytes the tool's load and pack write: GRUB's
MBR code with its three fields patched, the core image at LBA 2048 with its
block list patched, the other files as a ustar archive at LBA 18432."""

import io
import os
import struct
import subprocess
import tarfile

STICK_SIZE = 256 << 20
SECTOR = 512
CORE_LBA = 2048
TAR_LBA = 18432
DATA_LBA = 233472
# The make jobs' format commands, as the program's scripts give them.
MAKE_FORMAT = {
    "hdd": ["format", "--extended", "105m", "--force", "--fat32", "--align", "--primary", "8m"],
    "zip": ["format", "--extended", "105m", "--force", "--zip", "--fat32", "--align",
            "--primary", "8m"],
}


def _sparse(path, size):
    with open(path, "wb") as f:
        f.truncate(size)


class BootDisks:
    """Makes each image once per folder. The environment names the inputs:
    FBINST (the tool, native build), BOOT_FILES (the default archive's
    folder), CHAIN_MBR (the boot sector of the other disks)."""

    def __init__(self, folder):
        self._folder = folder
        self._tool = os.environ["FBINST"]
        self._boot_files = os.environ["BOOT_FILES"]
        self._chain_mbr = os.environ["CHAIN_MBR"]

    def _fbinst(self, image, *args):
        """Runs the tool on IMAGE as its disk (hd1)."""
        disks = os.path.join(self._folder, os.path.basename(image) + ".disks")
        os.makedirs(disks, exist_ok=True)
        link = os.path.join(disks, "hd1.img")
        if not os.path.lexists(link):
            os.symlink(image, link)
        run = subprocess.run([self._tool, "(hd1)", *args], env={**os.environ, "FBINST_DISKS": disks},
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            raise AssertionError(f"fbinst {' '.join(args)} failed ({run.returncode}): "
                                 f"{run.stderr.decode('gbk', 'replace')}")

    def formatted(self, layout):
        """A stick formatted in LAYOUT ("hdd" or "zip"), nothing loaded."""
        path = self._path(f"formatted-{layout}.img")
        if not os.path.exists(path):
            _sparse(path, STICK_SIZE)
            self._fbinst(path, *MAKE_FORMAT[layout])
        return path

    def plain(self):
        """A stick restored to the plain layout."""
        path = self._path("plain.img")
        if not os.path.exists(path):
            _sparse(path, STICK_SIZE)
            self._fbinst(path, "format", "--raw", "--force")
        return path

    def _path(self, name):
        return os.path.join(self._folder, name)

    def loaded(self, layout):
        """A stick made in LAYOUT ("hdd" or "zip"), loaded and packed."""
        path = self._path(f"stick-{layout}.img")
        if not os.path.exists(path):
            self._assemble(path, layout)
        return path

    def own_disk(self):
        """The computer's own disk: 64 MiB whose MBR reports on COM1."""
        path = self._path("own.img")
        if not os.path.exists(path):
            _sparse(path, 64 << 20)
            with open(self._chain_mbr, "rb") as f, open(path, "r+b") as disk:
                disk.write(f.read())
        return path

    def floppy(self):
        """A 1.44 MB floppy with the same boot sector."""
        path = self._path("floppy.img")
        if not os.path.exists(path):
            _sparse(path, 1474560)
            with open(self._chain_mbr, "rb") as f, open(path, "r+b") as disk:
                disk.write(f.read())
        return path

    def _read(self, name):
        with open(os.path.join(self._boot_files, name), "rb") as f:
            return f.read()

    def _assemble(self, path, layout):
        _sparse(path, STICK_SIZE)
        mbr = bytearray(SECTOR)
        mbr[:0x1B8] = self._read("mbr.bin")[:0x1B8]
        struct.pack_into("<Q", mbr, 0x5C, CORE_LBA)
        mbr[0x64] = 0xFF
        mbr[0x66:0x68] = b"\x90\x90" if layout == "hdd" else b"\xEB\x05"
        struct.pack_into("<I", mbr, 0x1B8, 0x0B0075B0)
        count = STICK_SIZE // SECTOR - DATA_LBA
        mbr[0x1BE:0x1CE] = bytes([0x80, 0xFE, 0xFF, 0xFF, 0x0C, 0xFE, 0xFF, 0xFF]) + \
            struct.pack("<II", DATA_LBA, count)
        mbr[0x1FE:] = b"\x55\xAA"
        core = bytearray(self._read("core.img"))
        struct.pack_into("<Q", core, 0x1F4, CORE_LBA + 1)
        tar = io.BytesIO()
        with tarfile.open(fileobj=tar, mode="w", format=tarfile.USTAR_FORMAT) as archive:
            for name in sorted(os.listdir(self._boot_files)):
                if name in ("mbr.bin", "core.img"):
                    continue
                data = self._read(name)
                entry = tarfile.TarInfo(name)
                entry.size = len(data)
                archive.addfile(entry, io.BytesIO(data))
        with open(path, "r+b") as disk:
            disk.write(mbr)
            disk.seek(CORE_LBA * SECTOR)
            disk.write(core)
            disk.seek(TAR_LBA * SECTOR)
            disk.write(tar.getvalue())
