#pragma once
#include <optional>
#include <vector>

#include "disk.h"
#include "disk_layout.h"
#include "esp_files.h"
#include "fat32_volume.h"
#include "mbr.h"

// `format`: lays out the whole disk anew (MBR and partition table, the
// FAT32 data partition, for a make layout the boot area's record and the
// EFI system partition) and quick-formats the data partition and the EFI
// system partition: only metadata is written, never the data area or the
// boot area's free space. A make layout's data partition gets the empty
// folder ISO, where a user puts the images its menu lists.
namespace fbinst {

struct FormatPlan {
  DiskLayout layout;
  Sector mbr{};
  std::vector<unsigned char> fatBootRegion;
  std::optional<Fat32RootFolder> isoFolder;  // make layouts only
  std::optional<Sector> layoutRecord;  // make layouts only
  // The EFI system partition's boot sector and its volume empty; make
  // layouts only.
  std::vector<unsigned char> espBootSector;
  EspContents emptyEsp;
};

// Reads what it keeps of the disk (its id) and refuses a disk the layout
// does not fit; writes nothing.
Status PlanFormat(IDisk& disk, LayoutKind kind, FormatPlan& plan);

// The writes, in an order that leaves no mark of our layout on a disk
// whose format broke off: the old layout record is cleared first and the
// new one written last.
Status WriteFormat(IDisk& disk, const FormatPlan& plan);

}  // namespace fbinst
