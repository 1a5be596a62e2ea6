#pragma once
#include <cstdint>
#include <vector>

#include "fat32_params.h"
#include "geometry.h"

// The metadata sectors of a freshly quick-formatted FAT32 volume. The FATs
// and the root directory cluster are zero but for what is built here.
namespace fbinst {

constexpr char kVolumeLabel[12] = "ORNAKUSB   ";
constexpr std::uint32_t kFat32BackupBootSector = 6;
constexpr std::uint32_t kFat32FsInfoSector = 1;
constexpr std::uint32_t kFat32RootCluster = 2;
// Sectors 0-8 of the reserved area: boot sector, FSInfo, third boot
// sector, three empty sectors, and the backup copy of the first three.
constexpr std::uint32_t kFat32BootRegionSectors = kFat32BackupBootSector + 3;

std::vector<unsigned char> BuildFat32BootRegion(const Fat32Params& params, Geometry geometry,
                                                std::uint32_t volumeId);
// The first sector of each FAT: entries 0 and 1 (media, clean flags) and
// the end of the root directory's one-cluster chain.
std::vector<unsigned char> BuildFatFirstSector();
// The first sector of the root directory: the volume label entry.
std::vector<unsigned char> BuildRootDirectoryFirstSector();

}  // namespace fbinst
