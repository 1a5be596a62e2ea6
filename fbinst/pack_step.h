#pragma once
#include "boot_layout.h"
#include "disk.h"

// `pack`: makes the disk start what load put into its boot area. It writes
// the kept mbr.bin as the MBR's boot code (bytes 0x000-0x1B7), keeping the
// disk id, the partition table and the signature, and sets the code's
// fields (README.md) to find the core image on this disk.
namespace fbinst {

// Fields of the installed boot code.
constexpr std::size_t kCoreImageLbaField = 0x5C;   // u64: the core image's first sector
constexpr std::size_t kBootDriveField = 0x64;      // 0xFF: use the drive the BIOS passes
constexpr std::size_t kDriveCheckField = 0x66;     // 2 bytes: the drive-number check
constexpr unsigned char kDriveCheckAsHardDisk[2] = {0x90, 0x90};

struct PackPlan {
  Sector mbr{};
};

// Refuses a disk without our layout or without loaded boot code; writes
// nothing.
Status PlanPack(IDisk& disk, PackPlan& plan);
Status WritePack(IDisk& disk, const PackPlan& plan);

}  // namespace fbinst
