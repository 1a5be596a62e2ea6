"""The disks of the boot tests, as sparse image files in one folder: the
sticks made by our formatting tool with the make jobs' and the restore
job's command lines, the other disks with the tests' own boot sector."""

import os
import shutil
import subprocess

STICK_SIZE = 256 << 20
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
    FBINST (the tool, native build), BOOT_ARCHIVE (the default archive),
    CHAIN_MBR (the boot sector of the other disks)."""

    def __init__(self, folder):
        self._folder = folder
        # A copy of the tool of its own, so that its reason file is ours.
        os.makedirs(os.path.join(folder, "tool"), exist_ok=True)
        self._tool = shutil.copy2(os.environ["FBINST"], os.path.join(folder, "tool"))
        self._archive = os.environ["BOOT_ARCHIVE"]
        self._chain_mbr = os.environ["CHAIN_MBR"]

    def loaded(self, layout):
        """A stick made as a make job makes it in LAYOUT ("hdd" or "zip"):
        formatted, the archive loaded, packed."""
        return self._stick(f"loaded-{layout}", MAKE_FORMAT[layout],
                           ["load", self._archive], ["pack"])

    def unpacked(self, layout):
        """A stick formatted in LAYOUT with the archive loaded, not packed:
        a make that broke off before its last step."""
        return self._stick(f"unpacked-{layout}", MAKE_FORMAT[layout], ["load", self._archive])

    def formatted(self, layout):
        """A stick formatted in LAYOUT, nothing loaded."""
        return self._stick(f"formatted-{layout}", MAKE_FORMAT[layout])

    def plain(self):
        """A stick restored to the plain layout."""
        return self._stick("plain", ["format", "--raw", "--force"])

    def own_disk(self):
        """The computer's own disk: 64 MiB whose MBR reports on COM1."""
        return self._with_boot_sector("own.img", 64 << 20)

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
        # Each stick is a job of its own: an earlier one's failure does not
        # stop it.
        reason_file = os.path.join(os.path.dirname(self._tool), "fbinst.err")
        if os.path.exists(reason_file):
            os.remove(reason_file)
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
