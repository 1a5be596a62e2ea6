#pragma once
#include <cstdint>

// The shape of a FAT32 volume as Windows' own format chooses it (the
// published description of the FAT format): the cluster size by the volume
// size, two FATs sized by the format's own formula, the root directory in cluster
// 2. The reserved area grows until cluster 2 starts on a 1 MiB boundary of
// the disk, so that on flash media no cluster straddles a page or an erase
// block (those lie on such boundaries).
namespace fbinst {

struct Fat32Params {
  std::uint64_t partitionLba = 0;
  std::uint32_t totalSectors = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t reservedSectors = 0;
  std::uint32_t fatSectors = 0;    // of one FAT; there are two
  std::uint32_t clusterCount = 0;  // clusters 2 .. clusterCount+1 hold data

  std::uint64_t FirstFatLba() const { return partitionLba + reservedSectors; }
  std::uint64_t ClusterHeapLba() const { return FirstFatLba() + 2ull * fatSectors; }
};

constexpr std::uint32_t kFat32MinClusters = 65525;  // fewer make the volume FAT16 by definition
constexpr std::uint32_t kFat32MinReservedSectors = 32;
constexpr std::uint32_t kFat32NumberOfFats = 2;

// Sectors per cluster for a volume of that many sectors, by Windows' table;
// 0 when the volume is too small for FAT32.
std::uint32_t Fat32SectorsPerCluster(std::uint64_t volumeSectors);

// False when the volume would hold fewer clusters than FAT32 allows.
bool PlanFat32(std::uint64_t partitionLba, std::uint32_t partitionSectors, Fat32Params& params);

}  // namespace fbinst
