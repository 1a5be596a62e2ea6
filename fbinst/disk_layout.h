#pragma once
#include <cstdint>

#include "fat16_volume.h"
#include "fat32_params.h"
#include "geometry.h"
#include "status.h"

// Where everything lies on a disk of a given size, for each layout the tool
// writes (the table in README.md). Planning reads and writes nothing.
namespace fbinst {

enum class LayoutKind { kUsbHdd, kUsbZip, kPlain };

struct Area {
  std::uint64_t lba = 0;
  std::uint64_t sectors = 0;
  constexpr std::uint64_t EndLba() const { return lba + sectors; }
};

constexpr std::uint64_t kSectorsPerMiB = 2048;
// An MBR entry holds 32-bit sector numbers: a disk of 2 TiB is the largest
// whose last sector a partition can reach.
constexpr std::uint64_t kMbrAddressableSectors = 1ull << 32;
constexpr std::uint64_t kLayoutRecordLba = 1;
constexpr Area kBookkeeping{2, kSectorsPerMiB - 2};
constexpr Area kPrimaryArea{kSectorsPerMiB, 8 * kSectorsPerMiB};
constexpr Area kExtendedArea{kPrimaryArea.EndLba(), 105 * kSectorsPerMiB};
constexpr std::uint64_t kBootLayoutDataLba = kExtendedArea.EndLba();  // 114 MiB
// The EFI system partition: the extended area's last 32 MiB, right before
// the data partition. The boot files' tar fills the extended area before it.
constexpr Area kEspArea{kBootLayoutDataLba - 32 * kSectorsPerMiB, 32 * kSectorsPerMiB};
constexpr Area kBootFilesArea{kExtendedArea.lba, kEspArea.lba - kExtendedArea.lba};
constexpr std::uint64_t kPlainDataLba = kSectorsPerMiB;

struct DiskLayout {
  LayoutKind kind = LayoutKind::kPlain;
  Geometry geometry = kHardDiskGeometry;
  Area data;  // the FAT32 partition
  Fat32Params fat;
  Fat16Params esp;  // the EFI system partition's volume, make layouts only
  bool HasBootArea() const { return kind != LayoutKind::kPlain; }
};

Geometry GeometryOf(LayoutKind kind);

// The EFI system partition's FAT16 volume.
Fat16Params EspVolume();

// The smallest disk that takes the layout: the data partition then holds
// FAT32's least number of clusters.
std::uint64_t MinimumDiskSectors(LayoutKind kind);

// Refuses a disk beyond what an MBR addresses, or too small for the layout
// (the reason gives the minimum size).
Status PlanDiskLayout(std::uint64_t diskSectors, LayoutKind kind, DiskLayout& layout);

}  // namespace fbinst
