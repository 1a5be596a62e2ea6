#!/usr/bin/python3
"""The least bytes each step of the formatting tool must write and read on
a benchmark disk, worked out from what the step left on the disk (the data
partition's boot sector) and from the archive's table, not from the tool's
code:

- format (USB-HDD) writes the MBR, the layout record, the volume's reserved
  area, both FATs and the root directory's cluster, and the EFI system
  partition's boot sector, both FATs and root directory; restore (the plain
  layout) writes everything from the MBR to the end of the root directory's
  cluster, since it clears what a boot layout kept before the partition;
  load writes the core image, the boot files as ustar, the EFI system
  partition's files (`esp/...` entries) in whole clusters with its FATs,
  root directory and subdirectories, the kept boot code, the archive's
  index and the record; pack writes the MBR.
- Both formats also run the capacity probe: it reads each probe sector,
  writes its pattern, reads it back and writes the old contents back.
- Each step reads what it plans from (the MBR; for load and pack the layout
  record; for pack the kept boot code) and reads back what it wrote into the
  sectors by which a disk boots and the system finds its files: for a
  format the MBR, the boot sector, FSInfo, the backup boot sector, the
  first 8 sectors of both FATs, the record and the EFI system partition's
  metadata; for load (which also reads that partition's boot sector, whose
  volume id it keeps) all it wrote; for pack the MBR.

Usage: layout_bytes.py written STEP IMAGE ARCHIVE   (prints the bytes)
"""
import struct
import sys

SECTOR = 512
BOOT_DATA_LBA = 233472
PLAIN_DATA_LBA = 2048
ESP_LBA = 167936
ESP_PREFIX = 'esp/'
DIRECTORY_ENTRY = 32
FAT_SECTORS_READ_BACK = 8
PROBE_REGIONS = 32


def volume_shape(image, partition_lba):
    """Reserved sectors, sectors of one FAT, sectors per cluster."""
    with open(image, 'rb') as disk:
        disk.seek(partition_lba * SECTOR)
        boot = disk.read(SECTOR)
    return (struct.unpack_from('<H', boot, 14)[0], struct.unpack_from('<I', boot, 36)[0], boot[13])


def esp_shape(image):
    """The EFI system partition's FAT16 volume: its boot sector, both FATs
    and root directory in sectors, and its cluster's bytes."""
    with open(image, 'rb') as disk:
        disk.seek(ESP_LBA * SECTOR)
        boot = disk.read(SECTOR)
    root_entries, fat = struct.unpack_from('<H', boot, 17)[0], struct.unpack_from('<H', boot, 22)[0]
    return 2 * fat + sectors(root_entries * DIRECTORY_ENTRY), boot[13] * SECTOR


def esp_written(files, cluster):
    """Sectors of the files below esp/ in whole clusters, and of each
    subdirectory: its entries ('.', '..' and one a child) in whole clusters."""
    children = {}
    for path, _ in files:
        parts = path.split('/')
        for depth in range(1, len(parts)):
            children.setdefault('/'.join(parts[:depth]), set()).add(parts[depth])
    clustered = lambda size: (size + cluster - 1) // cluster * cluster
    data = sum(clustered(size) for _, size in files)
    directories = sum(clustered((2 + len(names)) * DIRECTORY_ENTRY) for names in children.values())
    return (data + directories) // SECTOR


def archive_entries(archive):
    """(name, size) of each entry of an archive in our format."""
    with open(archive, 'rb') as f:
        count = struct.unpack_from('<I', f.read(32), 16)[0]
        entries = []
        for _ in range(count):
            entry = f.read(128)
            entries.append((entry[:100].rstrip(b'\0').decode(), struct.unpack_from('<Q', entry, 0x70)[0]))
    return entries


def sectors(size):
    return (size + SECTOR - 1) // SECTOR


def probe_sector_count(disk_sectors):
    """Distinct probe sectors: LBA 0, the powers of two below the size, the
    first sector of each of 32 equal regions, and the last sector."""
    probes = {0, disk_sectors - 1}
    power = 1
    while power < disk_sectors:
        probes.add(power)
        power <<= 1
    probes.update(region * disk_sectors // PROBE_REGIONS for region in range(1, PROBE_REGIONS))
    return len(probes)


def written(step, image, archive):
    if step == 'format':
        reserved, fat, cluster = volume_shape(image, BOOT_DATA_LBA)
        return (2 + reserved + 2 * fat + cluster + 1 + esp_shape(image)[0]) * SECTOR
    if step == 'restore':
        reserved, fat, cluster = volume_shape(image, PLAIN_DATA_LBA)
        return (PLAIN_DATA_LBA + reserved + 2 * fat + cluster) * SECTOR
    if step == 'load':
        entries = archive_entries(archive)
        tar = 2  # the two zero blocks that end it
        core = 0
        esp_files = []
        for name, size in entries:
            if name == 'core.img':
                core = sectors(size)
            elif name.startswith(ESP_PREFIX):
                esp_files.append((name[len(ESP_PREFIX):], size))
            elif name != 'mbr.bin':
                tar += 1 + sectors(size)
        esp_metadata, esp_cluster = esp_shape(image)
        esp = esp_metadata + esp_written(esp_files, esp_cluster)
        index = sectors(32 + 128 * len(entries))
        return (core + tar + esp + 1 + index + 1) * SECTOR
    if step == 'pack':
        return SECTOR
    raise ValueError(step)


def probe_bytes(step, disk_sectors):
    """What the capacity probe writes, and as much again that it reads."""
    return 2 * probe_sector_count(disk_sectors) * SECTOR if step in ('format', 'restore') else 0


def read(step, image, archive, disk_sectors):
    if step in ('format', 'restore'):
        lba = BOOT_DATA_LBA if step == 'format' else PLAIN_DATA_LBA
        fat = volume_shape(image, lba)[1]
        read_back = 1 + 3 + 2 * min(FAT_SECTORS_READ_BACK, fat)
        if step == 'format':
            read_back += 1 + 1 + esp_shape(image)[0]
        return (1 + read_back) * SECTOR + probe_bytes(step, disk_sectors)
    if step == 'load':
        return 3 * SECTOR + written('load', image, archive)
    if step == 'pack':
        return 4 * SECTOR
    raise ValueError(step)


if __name__ == '__main__':
    if len(sys.argv) != 5 or sys.argv[1] != 'written':
        sys.exit(__doc__)
    print(written(sys.argv[2], sys.argv[3], sys.argv[4]))
