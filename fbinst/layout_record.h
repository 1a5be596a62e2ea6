#pragma once
#include <cstdint>
#include <optional>

#include "disk_layout.h"
#include "mbr.h"

// The layout record at LBA 1: our signature, which layout the disk carries
// and what `load` put into its boot area. `format` writes it last, so a disk
// whose make broke off is not marked; `load` clears its loaded state first
// and sets it last. Its own CRC-32 covers it, so a stray sector that merely
// begins with the signature is not taken for it.
namespace fbinst {

struct LayoutRecord {
  LayoutKind kind = LayoutKind::kUsbHdd;  // kUsbHdd or kUsbZip
  std::uint64_t dataLba = kBootLayoutDataLba;
  bool loaded = false;
  std::uint32_t bootCodeBytes = 0;  // of the archive's mbr.bin kept for pack; 0: none
  std::uint64_t coreImageBytes = 0;
  std::uint64_t bootFilesBytes = 0;  // of the ustar archive in the extended area
  std::uint64_t espFilesBytes = 0;   // of the files in the EFI system partition
  std::uint32_t archiveCrc = 0;      // the loaded archive's header and table CRC
};

// Where load keeps the archive's MBR code for pack, and the loaded
// archive's header and entry table (its index).
constexpr std::uint64_t kKeptBootCodeLba = kBookkeeping.lba;
constexpr Area kArchiveIndexArea{kBookkeeping.lba + 1, kBookkeeping.sectors - 1};

Sector EncodeLayoutRecord(const LayoutRecord& record);
std::optional<LayoutRecord> DecodeLayoutRecord(const Sector& sector);

}  // namespace fbinst
