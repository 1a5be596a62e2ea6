#pragma once
#include <cstdint>
#include <vector>

#include "disk.h"
#include "geometry.h"

// The EFI system partition's file system: FAT16 shaped as Windows' own
// format shapes it (the published description of the FAT format): the
// cluster size by the volume size, one reserved sector, two FATs sized by
// the format's own formula, a fixed root directory of 512 entries.
namespace fbinst {

constexpr unsigned char kEspMedia = 0xF8;  // a fixed disk, as on the data partition
constexpr char kEspVolumeLabel[12] = "ORNAKEFI   ";

struct Fat16Params {
  std::uint64_t partitionLba = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t fatSectors = 0;    // of one FAT; there are two
  std::uint32_t clusterCount = 0;  // clusters 2 .. clusterCount+1 hold data

  std::uint64_t FirstFatLba() const { return partitionLba + kFat16ReservedSectors; }
  std::uint64_t RootDirectoryLba() const { return FirstFatLba() + 2ull * fatSectors; }
  std::uint64_t ClusterLba(std::uint32_t cluster) const {
    return RootDirectoryLba() + kFat16RootDirectorySectors +
           static_cast<std::uint64_t>(cluster - 2) * sectorsPerCluster;
  }
  std::uint32_t ClusterBytes() const { return sectorsPerCluster * kSectorSize; }

  static constexpr std::uint32_t kFat16ReservedSectors = 1;
  static constexpr std::uint32_t kFat16RootEntries = 512;
  static constexpr std::uint32_t kFat16RootDirectorySectors = kFat16RootEntries * 32 / kSectorSize;
};

// False when the volume is too small or too large for FAT16 (4,085 to
// 65,524 clusters).
bool PlanFat16(std::uint64_t partitionLba, std::uint32_t partitionSectors, Fat16Params& params);

// The boot sector: the BPB, the label, and code that hands the boot over
// to the next device (the volume holds no system a BIOS could start).
std::vector<unsigned char> BuildFat16BootSector(const Fat16Params& params, Geometry geometry,
                                                std::uint32_t volumeId);
// The volume id of a FAT12/16 boot sector; 0 when the sector is none.
std::uint32_t Fat16VolumeIdOf(const unsigned char* bootSector);

}  // namespace fbinst
