#pragma once
#include <array>
#include <cstdint>

// The cylinder/head/sector geometry written into the partition table's CHS
// fields and the FAT32 boot sector. Only BIOSes that still address a disk
// by CHS read it; USB-ZIP uses the geometry such BIOSes expect of a ZIP
// drive, on which a 1 MiB boundary is a cylinder boundary.
namespace fbinst {

struct Geometry {
  unsigned heads;
  unsigned sectorsPerTrack;
};

constexpr Geometry kHardDiskGeometry{255, 63};
constexpr Geometry kZipGeometry{64, 32};

// The three bytes of an MBR entry's CHS field for a sector: head, then
// sector (from 1) with cylinder bits 9-8 on top, then cylinder bits 7-0.
// Past cylinder 1023 the field holds the largest triple (1023, heads-1,
// sectors), as is usual for LBA-addressed partitions.
std::array<unsigned char, 3> EncodeChs(std::uint64_t lba, Geometry geometry);

}  // namespace fbinst
