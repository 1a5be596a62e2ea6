"""The disks of the boot tests, as sparse image files in one folder: the
sticks made by our formatting tool with the make jobs' and the restore
job's command lines, the other disks with the tests' own boot sector or,
for UEFI, the tests' own EFI program."""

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


# The computer's own disk under UEFI: an EFI system partition whose boot
# loaders are small GRUBs (unsigned, of the build machine's
# grub-efi-amd64-bin), each of which says which it is and where it was
# started from, then powers off.
EFI_MARKER_CONFIG = 'echo "EFI-MARKER {name} started from $cmdpath"\nhalt\n'
EFI_PARTITION_LBA = 2048
EFI_DISK_SIZE = 64 << 20
# sfdisk's names of the EFI system partition's type in each table.
EFI_PARTITION_TYPE = {"dos": "ef", "gpt": "C12A7328-F81F-11D2-BA4B-00A0C93EC93B"}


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
        """A stick formatted in the plain layout."""
        return self._stick("plain", ["format", "--raw", "--force"])

    def restored(self):
        """A stick made in the USB-HDD layout, then restored to the plain
        layout: the EFI system partition's old sectors are still there,
        its table entry is not."""
        return self._stick("restored", MAKE_FORMAT["hdd"], ["load", self._archive], ["pack"],
                           ["format", "--raw", "--force"])

    def own_disk(self):
        """The computer's own disk: 64 MiB whose MBR reports on COM1."""
        return self._with_boot_sector("own.img", 64 << 20)

    def efi_own_disk(self):
        """The computer's own disk for UEFI: 64 MiB, an MBR with one EFI
        system partition from 1 MiB, its \\EFI\\BOOT\\BOOTX64.EFI the
        marker "fallback"."""
        return self._efi_disk("own-efi.img", "dos", {"EFI/BOOT/BOOTX64.EFI": "fallback"})

    def windows_own_disk(self):
        """The disk of a PC with Windows: GPT, an EFI system partition with
        Windows' boot manager (the marker "windows") and a fallback loader
        beside it."""
        return self._efi_disk("own-windows.img", "gpt",
                              {"EFI/BOOT/BOOTX64.EFI": "fallback",
                               "EFI/Microsoft/Boot/bootmgfw.efi": "windows"})

    def _efi_disk(self, name, table, loaders):
        """A disk whose partition TABLE ("dos" or "gpt") holds one EFI system partition
        with a marker at each path of LOADERS."""
        path = os.path.join(self._folder, name)
        if os.path.exists(path):
            return path
        work = os.path.join(self._folder, name + ".parts")
        os.makedirs(work)
        _sparse(path, EFI_DISK_SIZE)
        layout = f"label: {table}\nstart={EFI_PARTITION_LBA}, type={EFI_PARTITION_TYPE[table]}\n"
        run = subprocess.run(["sfdisk", "-q", path], input=layout.encode(), capture_output=True,
                             timeout=60)
        if run.returncode != 0:
            raise AssertionError(f"sfdisk failed: {run.stderr.decode('utf-8', 'replace')}")
        # The partition ends where sfdisk left room for GPT's backup table.
        sectors = EFI_DISK_SIZE // 512 - EFI_PARTITION_LBA - (34 if table == "gpt" else 0)
        _run("mkfs.fat", "-F", "16", "--offset", str(EFI_PARTITION_LBA), path, str(sectors // 2))
        volume = f"{path}@@{EFI_PARTITION_LBA * 512}"
        env = {**os.environ, "MTOOLS_SKIP_CHECK": "1"}
        for loader, marker in loaders.items():
            image = os.path.join(work, marker + ".efi")
            if not os.path.exists(image):
                self._make_marker(image, marker)
            folder = "::"
            for part in loader.split("/")[:-1]:
                folder += "/" + part
                subprocess.run(["mmd", "-D", "s", "-i", volume, folder], env=env,
                               capture_output=True, timeout=60)
            subprocess.run(["mcopy", "-i", volume, image, "::/" + loader], check=True, env=env,
                           capture_output=True, timeout=60)
        return path

    @staticmethod
    def _make_marker(image, name):
        config = image + ".cfg"
        with open(config, "w") as f:
            f.write(EFI_MARKER_CONFIG.format(name=name))
        # The partition tables in the image itself name the partition in
        # $cmdpath.
        _run("grub-mkstandalone", "-O", "x86_64-efi", "-o", image,
             "--modules=part_msdos part_gpt", "--install-modules=normal echo halt part_msdos "
             "part_gpt", "--fonts=", "--locales=", "--themes=", f"boot/grub/grub.cfg={config}")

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
