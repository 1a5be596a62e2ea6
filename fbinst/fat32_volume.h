#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "fat32_params.h"
#include "geometry.h"

// The metadata sectors of a freshly quick-formatted FAT32 volume. The FATs
// and the directory clusters are zero but for what is built here.
namespace fbinst {

constexpr char kVolumeLabel[12] = "ORNAKUSB   ";
constexpr std::uint32_t kFat32BackupBootSector = 6;
constexpr std::uint32_t kFat32FsInfoSector = 1;
constexpr std::uint32_t kFat32RootCluster = 2;
// Sectors 0-8 of the reserved area: boot sector, FSInfo, third boot
// sector, three empty sectors, and the backup copy of the first three.
constexpr std::uint32_t kFat32BootRegionSectors = kFat32BackupBootSector + 3;

// An empty folder in the root directory, in the cluster after the root's:
// its 8.3 name as a directory entry holds it (upper case, blank-padded)
// and the time it was made, in FAT's packed date and time.
struct Fat32RootFolder {
  char shortName[12];
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};
constexpr std::uint32_t kFat32RootFolderCluster = kFat32RootCluster + 1;

// FAT's packed local date and time (from 1980, in 2-second steps).
std::uint16_t FatDate(int year, int month, int day);
std::uint16_t FatTime(int hour, int minute, int second);

// The clusters a fresh volume uses: the root directory's, and the folder's
// when it has one.
std::uint32_t Fat32UsedClusters(const std::optional<Fat32RootFolder>& folder);

std::vector<unsigned char> BuildFat32BootRegion(const Fat32Params& params, Geometry geometry,
                                                std::uint32_t volumeId,
                                                std::uint32_t usedClusters);
// The first sector of each FAT: entries 0 and 1 (media, clean flags) and
// the end of each used cluster's one-cluster chain.
std::vector<unsigned char> BuildFatFirstSector(std::uint32_t usedClusters);
// The first sector of the root directory: the volume label entry, then the
// folder's entry.
std::vector<unsigned char> BuildRootDirectoryFirstSector(
    const std::optional<Fat32RootFolder>& folder);
// The first sector of the folder's own cluster: its "." and ".." entries.
std::vector<unsigned char> BuildFolderFirstSector(const Fat32RootFolder& folder);

}  // namespace fbinst
