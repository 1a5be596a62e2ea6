#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "disk.h"
#include "disk_layout.h"

// The master boot record: boot code, disk id, a partition table of four
// entries and the 55 AA signature.
namespace fbinst {

using Sector = std::array<unsigned char, kSectorSize>;

constexpr std::size_t kBootCodeBytes = 0x1B8;
constexpr std::size_t kDiskIdOffset = 0x1B8;
constexpr std::size_t kPartitionTableOffset = 0x1BE;
constexpr std::size_t kBootSignatureOffset = 0x1FE;
constexpr unsigned char kFat32LbaPartitionType = 0x0C;
constexpr unsigned char kEfiSystemPartitionType = 0xEF;

struct PartitionEntry {
  bool active = false;
  unsigned char type = 0;
  std::uint32_t lba = 0;
  std::uint32_t sectors = 0;
};

// An MBR with the boot code (at most kBootCodeBytes), the disk id, one
// active FAT32 partition as the first entry and, unless ESP is empty, the
// EFI system partition as the second; the other entries are empty. UEFI
// firmware starts the first partition in table order that holds a boot
// loader, so the order is part of the layout.
Sector BuildMbr(const unsigned char* bootCode, std::size_t bootCodeBytes, std::uint32_t diskId,
                const Area& partition, Geometry geometry, const Area& esp = {});

bool HasBootSignature(const Sector& sector);
std::uint32_t DiskIdOf(const Sector& mbr);
PartitionEntry PartitionAt(const Sector& mbr, int index);  // index 0 to 3
inline PartitionEntry FirstPartition(const Sector& mbr) { return PartitionAt(mbr, 0); }

}  // namespace fbinst
