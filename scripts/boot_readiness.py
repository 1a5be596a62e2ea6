"""Whether a disk image made by our formatting tool can start a PC from its
BIOS or its UEFI firmware, read from its MBR and layout record
(fbinst/README.md, "The layout"), so that a disk that cannot is refused
with its reason before a virtual PC waits in vain for a menu."""

import struct
import zlib

SECTOR = 512
RECORD_SIGNATURE = b"FBLAYOUT"
LAYOUT_NAMES = {1: "USB-HDD", 2: "USB-ZIP"}
# Pack sets the boot code's fields at 0x5C-0x67 (the core image's sector,
# the drive byte, the drive-number check) and copies the rest of the kept
# mbr.bin's code, up to the disk id at 0x1B8.
PACKED_CODE = (slice(0, 0x5C), slice(0x68, 0x1B8))
# The layout record's version that names the EFI system partition.
RECORD_WITH_ESP = 2
EFI_SYSTEM_PARTITION = 0xEF


class Blank(Exception):
    """An image that no tool has written to: no partition table at all."""


def _sectors(path, count):
    with open(path, "rb") as image:
        data = image.read(count * SECTOR)
    if len(data) < count * SECTOR:
        raise ValueError(f"it holds {len(data)} bytes, too few for a disk")
    return [data[i * SECTOR:(i + 1) * SECTOR] for i in range(count)]


def _first_partition_start(mbr):
    return struct.unpack_from("<I", mbr, 0x1BE + 8)[0]


def _loaded_disk(path):
    """The reason the image is no loaded disk of ours, or None, and its
    MBR, layout record, kept boot code and layout's name. Raises Blank for
    an image without a partition table (a fresh sparse file)."""
    try:
        mbr, record, kept_code = _sectors(path, 3)
    except (OSError, ValueError) as error:
        return f"it cannot be read: {error}", None
    if mbr[510:512] != b"\x55\xaa":
        if not any(mbr):
            raise Blank(path)
        return "its first sector is no MBR (no 55 AA at its end)", None
    if record[:8] != RECORD_SIGNATURE:
        if _first_partition_start(mbr) == 2048:
            return ("it holds the plain layout that a restore leaves (one FAT32 partition "
                    "from 1 MiB, no boot area): it is not a boot disk"), None
        return "it carries no boot layout of ours (no layout record in sector 1)", None
    if zlib.crc32(record[:0x1FC]) != struct.unpack_from("<I", record, 0x1FC)[0]:
        return "its layout record is damaged (its CRC-32 does not match)", None
    layout = LAYOUT_NAMES.get(struct.unpack_from("<I", record, 0x0C)[0], "unknown")
    data_first = struct.unpack_from("<Q", record, 0x30)[0]
    if _first_partition_start(mbr) != data_first:
        return (f"its partition table no longer starts at sector {data_first}, where the "
                f"{layout} layout put it: another tool has rewritten it"), None
    if struct.unpack_from("<I", record, 0x38)[0] != 1:
        return f"it is formatted for {layout}, but its boot files were never loaded", None
    return None, (mbr, record, kept_code, layout)


def bios_refusal(path):
    """None when the image is a made disk that a BIOS boots into our menu;
    otherwise the reason it is not, in a few words. Raises Blank for an
    image without a partition table (a fresh sparse file)."""
    reason, disk = _loaded_disk(path)
    if reason:
        return reason
    mbr, record, kept_code, _ = disk
    primary_first = struct.unpack_from("<Q", record, 0x10)[0]
    kept_bytes = struct.unpack_from("<I", record, 0x3C)[0]
    if kept_bytes == 0:
        return "the loaded archive holds no mbr.bin: there is no boot code to start it"
    packed = (all(mbr[part] == kept_code[part] for part in PACKED_CODE) and
              struct.unpack_from("<Q", mbr, 0x5C)[0] == primary_first)
    if not packed:
        return ("its boot files are loaded, but the MBR's code is not their boot code "
                "(pack did not run, or another tool has written the MBR since)")
    return None


def uefi_refusal(path):
    """None when the image is a made disk whose EFI system partition a UEFI
    PC starts into our menu; otherwise the reason it is not. Raises Blank
    as bios_refusal does."""
    reason, disk = _loaded_disk(path)
    if reason:
        return reason
    mbr, record, _, layout = disk
    if struct.unpack_from("<I", record, 0x08)[0] < RECORD_WITH_ESP:
        return (f"its {layout} layout is of an older version, without an EFI system partition: "
                "make it again")
    esp_first, esp_sectors, esp_bytes = struct.unpack_from("<QQQ", record, 0x54)
    entry = 0x1BE + 16
    if (mbr[entry + 4] != EFI_SYSTEM_PARTITION or
            struct.unpack_from("<II", mbr, entry + 8) != (esp_first, esp_sectors)):
        return (f"its partition table holds no EFI system partition at sector {esp_first}, where "
                f"the {layout} layout put it: another tool has rewritten it")
    if esp_bytes == 0:
        return "the loaded archive put no files into its EFI system partition"
    return None
