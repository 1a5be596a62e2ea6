#include "fat32_params.h"

namespace fbinst {
namespace {

constexpr std::uint64_t kAlignmentSectors = 2048;  // 1 MiB

}  // namespace

std::uint32_t Fat32SectorsPerCluster(std::uint64_t volumeSectors) {
  struct Step {
    std::uint64_t upTo;
    std::uint32_t sectorsPerCluster;
  };
  static const Step kTable[] = {
      {66600, 0},      // 32.5 MiB: too small
      {532480, 1},     // 260 MiB: 512-byte clusters
      {16777216, 8},   // 8 GiB: 4 KiB
      {33554432, 16},  // 16 GiB: 8 KiB
      {67108864, 32},  // 32 GiB: 16 KiB
  };
  for (const Step& step : kTable)
    if (volumeSectors <= step.upTo) return step.sectorsPerCluster;
  return 64;  // 32 KiB
}

bool PlanFat32(std::uint64_t partitionLba, std::uint32_t partitionSectors, Fat32Params& params) {
  const std::uint32_t perCluster = Fat32SectorsPerCluster(partitionSectors);
  if (perCluster == 0) return false;

  // The FAT format's own FAT size for the smallest reserved area. A larger
  // reserved area leaves fewer clusters, so the FAT stays large enough when
  // the alignment grows the reserved area afterwards.
  const std::uint64_t beyondReserved = partitionSectors - kFat32MinReservedSectors;
  const std::uint64_t divisor = (256ull * perCluster + kFat32NumberOfFats) / 2;
  const auto fatSectors = static_cast<std::uint32_t>((beyondReserved + divisor - 1) / divisor);

  const std::uint64_t unalignedHeap = partitionLba + kFat32MinReservedSectors + 2ull * fatSectors;
  const std::uint32_t reserved =
      kFat32MinReservedSectors +
      static_cast<std::uint32_t>((kAlignmentSectors - unalignedHeap % kAlignmentSectors) %
                                 kAlignmentSectors);
  const std::uint64_t metadata = reserved + 2ull * fatSectors;
  if (metadata >= partitionSectors) return false;
  const std::uint64_t clusters = (partitionSectors - metadata) / perCluster;
  if (clusters < kFat32MinClusters) return false;

  params.partitionLba = partitionLba;
  params.totalSectors = partitionSectors;
  params.sectorsPerCluster = perCluster;
  params.reservedSectors = reserved;
  params.fatSectors = fatSectors;
  params.clusterCount = static_cast<std::uint32_t>(clusters);
  return true;
}

}  // namespace fbinst
