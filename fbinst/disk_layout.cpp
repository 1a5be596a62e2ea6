/*
 * Works out where the data partition lies for a disk size and layout kind, and which FAT
 * parameters fit it. The same planning routine serves a real disk and the search for the smallest
 * disk that would do, so the size a refusal reports agrees with what is accepted.
 */
#include "disk_layout.h"

#include <string>

namespace fbinst {
namespace {

std::uint64_t DataLba(LayoutKind kind) {
  return kind == LayoutKind::kPlain ? kPlainDataLba : kBootLayoutDataLba;
}

// The data partition of a disk, ending on the last 1 MiB boundary.
Area DataPartition(std::uint64_t diskSectors, LayoutKind kind) {
  const std::uint64_t start = DataLba(kind);
  // Rounds down to a whole MiB: 10000 sectors end at 8192, so a plain layout gets 8192 - 2048 =
  // 6144 sectors. A disk that ends before the start gets 0.
  const std::uint64_t end = diskSectors / kSectorsPerMiB * kSectorsPerMiB;
  return {start, end > start ? end - start : 0};
}

// False means the partition cannot hold FAT32. The narrowing to 32 bits relies on the disk being
// at most 2^32 sectors.
bool PlanData(std::uint64_t diskSectors, LayoutKind kind, DiskLayout& layout) {
  const Area data = DataPartition(diskSectors, kind);
  if (!PlanFat32(data.lba, static_cast<std::uint32_t>(data.sectors), layout.fat)) return false;
  layout.kind = kind;
  layout.geometry = GeometryOf(kind);
  layout.data = data;
  layout.esp = kind == LayoutKind::kPlain ? Fat16Params{} : EspVolume();
  return true;
}

std::string MiB(std::uint64_t sectors) {
  return std::to_string((sectors + kSectorsPerMiB - 1) / kSectorsPerMiB) + " MiB";
}

}  // namespace

Fat16Params EspVolume() {
  Fat16Params volume;
  PlanFat16(kEspArea.lba, static_cast<std::uint32_t>(kEspArea.sectors), volume);  // 32 MiB: FAT16
  return volume;
}

Geometry GeometryOf(LayoutKind kind) {
  return kind == LayoutKind::kUsbZip ? kZipGeometry : kHardDiskGeometry;
}

std::uint64_t MinimumDiskSectors(LayoutKind kind) {
  // FAT32 needs about 33 MiB with 512-byte clusters; the search is short.
  DiskLayout layout;
  // Starts with a data partition of 1 MiB and grows by 1 MiB, the step in which partition ends
  // move.
  std::uint64_t disk = DataLba(kind) + kSectorsPerMiB;
  while (!PlanData(disk, kind, layout)) disk += kSectorsPerMiB;
  return disk;
}

Status PlanDiskLayout(std::uint64_t diskSectors, LayoutKind kind, DiskLayout& layout) {
  // Must come before planning, which narrows the sector count to 32 bits.
  if (diskSectors > kMbrAddressableSectors)
    return Status::Fail(ExitCode::kDiskTooLarge,
                        "磁盘太大：" + std::to_string(diskSectors) +
                            " 扇区，超出 MBR 分区表可寻址的 2 TiB（4294967296 扇区）");
  if (!PlanData(diskSectors, kind, layout)) {
    const std::uint64_t minimum = MinimumDiskSectors(kind);
    return Status::Fail(ExitCode::kDiskTooSmall,
                        "磁盘太小：" + std::to_string(diskSectors) + " 扇区，此布局至少需要 " +
                            std::to_string(minimum) + " 扇区（" + MiB(minimum) + "）");
  }
  return Status::Ok();
}

}  // namespace fbinst
