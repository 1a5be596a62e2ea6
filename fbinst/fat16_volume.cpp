#include "fat16_volume.h"

#include <cstring>

#include "byte_order.h"

namespace fbinst {
namespace {

constexpr std::uint32_t kFat16MinClusters = 4085;
constexpr std::uint32_t kFat16MaxClusters = 65524;
constexpr std::uint32_t kNumberOfFats = 2;

std::uint32_t Fat16SectorsPerCluster(std::uint64_t volumeSectors) {
  struct Step {
    std::uint64_t upTo;
    std::uint32_t sectorsPerCluster;
  };
  static const Step kTable[] = {
      {8400, 0},       // 4.1 MiB: too small
      {32680, 2},      // 16 MiB: 1 KiB clusters
      {262144, 4},     // 128 MiB: 2 KiB
      {524288, 8},     // 256 MiB: 4 KiB
      {1048576, 16},   // 512 MiB: 8 KiB
      {2097152, 32},   // 1 GiB: 16 KiB
      {4194304, 64},   // 2 GiB: 32 KiB
  };
  for (const Step& step : kTable)
    if (volumeSectors <= step.upTo) return step.sectorsPerCluster;
  return 0;  // too large
}

}  // namespace

bool PlanFat16(std::uint64_t partitionLba, std::uint32_t partitionSectors, Fat16Params& params) {
  const std::uint32_t perCluster = Fat16SectorsPerCluster(partitionSectors);
  if (perCluster == 0) return false;
  const std::uint64_t beyondRoot = partitionSectors - Fat16Params::kFat16ReservedSectors -
                                   Fat16Params::kFat16RootDirectorySectors;
  const std::uint64_t divisor = 256ull * perCluster + kNumberOfFats;
  const auto fatSectors = static_cast<std::uint32_t>((beyondRoot + divisor - 1) / divisor);
  const std::uint64_t clusters = (beyondRoot - 2ull * fatSectors) / perCluster;
  if (clusters < kFat16MinClusters || clusters > kFat16MaxClusters) return false;
  params.partitionLba = partitionLba;
  params.totalSectors = partitionSectors;
  params.sectorsPerCluster = perCluster;
  params.fatSectors = fatSectors;
  params.clusterCount = static_cast<std::uint32_t>(clusters);
  return true;
}

std::vector<unsigned char> BuildFat16BootSector(const Fat16Params& p, Geometry geometry,
                                                std::uint32_t volumeId) {
  std::vector<unsigned char> sector(kSectorSize);
  unsigned char* s = sector.data();
  s[0] = 0xEB;  // a jump over the BPB
  s[1] = 0x3C;
  s[2] = 0x90;
  std::memcpy(s + 3, "MSWIN4.1", 8);
  PutU16(s + 0x0B, kSectorSize);
  s[0x0D] = static_cast<unsigned char>(p.sectorsPerCluster);
  PutU16(s + 0x0E, Fat16Params::kFat16ReservedSectors);
  s[0x10] = kNumberOfFats;
  PutU16(s + 0x11, Fat16Params::kFat16RootEntries);
  // A volume of 65,536 sectors or more gives its size in the 32-bit field.
  if (p.totalSectors < 0x10000) PutU16(s + 0x13, static_cast<std::uint16_t>(p.totalSectors));
  else PutU32(s + 0x20, p.totalSectors);
  s[0x15] = kEspMedia;
  PutU16(s + 0x16, static_cast<std::uint16_t>(p.fatSectors));
  PutU16(s + 0x18, static_cast<std::uint16_t>(geometry.sectorsPerTrack));
  PutU16(s + 0x1A, static_cast<std::uint16_t>(geometry.heads));
  PutU32(s + 0x1C, static_cast<std::uint32_t>(p.partitionLba));
  s[0x24] = 0x80;  // drive number
  s[0x26] = 0x29;  // extended boot signature: id, label and type follow
  PutU32(s + 0x27, volumeId);
  std::memcpy(s + 0x2B, kEspVolumeLabel, 11);
  std::memcpy(s + 0x36, "FAT16   ", 8);
  s[0x3E] = 0xCD;  // int 18h: try the next boot device
  s[0x3F] = 0x18;
  s[0x40] = 0xEB;  // and stay here should it return
  s[0x41] = 0xFE;
  s[510] = 0x55;
  s[511] = 0xAA;
  return sector;
}

std::uint32_t Fat16VolumeIdOf(const unsigned char* s) {
  return s[510] == 0x55 && s[511] == 0xAA && s[0x26] == 0x29 ? GetU32(s + 0x27) : 0;
}

}  // namespace fbinst
