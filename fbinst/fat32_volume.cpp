#include "fat32_volume.h"

#include <cstring>

#include "byte_order.h"
#include "disk.h"

namespace fbinst {
namespace {

constexpr unsigned char kMediaFixed = 0xF8;
constexpr std::uint32_t kEndOfChain = 0x0FFFFFFF;

void PutSignature(unsigned char* sector) {
  sector[510] = 0x55;
  sector[511] = 0xAA;
}

void BuildBootSector(unsigned char* s, const Fat32Params& p, Geometry geometry,
                     std::uint32_t volumeId) {
  // A jump over the BPB to code that hands the boot over to the next
  // device: the volume holds no system.
  s[0] = 0xEB;
  s[1] = 0x58;
  s[2] = 0x90;
  std::memcpy(s + 3, "MSWIN4.1", 8);
  PutU16(s + 0x0B, kSectorSize);
  s[0x0D] = static_cast<unsigned char>(p.sectorsPerCluster);
  PutU16(s + 0x0E, static_cast<std::uint16_t>(p.reservedSectors));
  s[0x10] = kFat32NumberOfFats;
  s[0x15] = kMediaFixed;
  PutU16(s + 0x18, static_cast<std::uint16_t>(geometry.sectorsPerTrack));
  PutU16(s + 0x1A, static_cast<std::uint16_t>(geometry.heads));
  PutU32(s + 0x1C, static_cast<std::uint32_t>(p.partitionLba));
  PutU32(s + 0x20, p.totalSectors);
  PutU32(s + 0x24, p.fatSectors);
  PutU32(s + 0x2C, kFat32RootCluster);
  PutU16(s + 0x30, kFat32FsInfoSector);
  PutU16(s + 0x32, kFat32BackupBootSector);
  s[0x40] = 0x80;  // drive number
  s[0x42] = 0x29;  // extended boot signature: id, label and type follow
  PutU32(s + 0x43, volumeId);
  std::memcpy(s + 0x47, kVolumeLabel, 11);
  std::memcpy(s + 0x52, "FAT32   ", 8);
  s[0x5A] = 0xCD;  // int 18h: try the next boot device
  s[0x5B] = 0x18;
  s[0x5C] = 0xEB;  // and stay here should it return
  s[0x5D] = 0xFE;
  PutSignature(s);
}

void BuildFsInfo(unsigned char* s, const Fat32Params& p) {
  PutU32(s + 0x000, 0x41615252);  // "RRaA"
  PutU32(s + 0x1E4, 0x61417272);  // "rrAa"
  PutU32(s + 0x1E8, p.clusterCount - 1);  // all free but the root's cluster
  PutU32(s + 0x1EC, kFat32RootCluster + 1);
  PutU32(s + 0x1FC, 0xAA550000);
}

}  // namespace

std::vector<unsigned char> BuildFat32BootRegion(const Fat32Params& params, Geometry geometry,
                                                std::uint32_t volumeId) {
  std::vector<unsigned char> region(kFat32BootRegionSectors * kSectorSize);
  for (const std::uint32_t copy : {0u, kFat32BackupBootSector}) {
    unsigned char* first = &region[copy * kSectorSize];
    BuildBootSector(first, params, geometry, volumeId);
    BuildFsInfo(first + kSectorSize, params);
    PutSignature(first + 2 * kSectorSize);  // the third sector, as Windows writes it
  }
  return region;
}

std::vector<unsigned char> BuildFatFirstSector() {
  std::vector<unsigned char> sector(kSectorSize);
  PutU32(&sector[0], 0x0FFFFF00u | kMediaFixed);
  PutU32(&sector[4], kEndOfChain);  // clean volume, no hard error seen
  PutU32(&sector[8], kEndOfChain);  // the root directory: one cluster
  return sector;
}

std::vector<unsigned char> BuildRootDirectoryFirstSector() {
  std::vector<unsigned char> sector(kSectorSize);
  std::memcpy(sector.data(), kVolumeLabel, 11);
  sector[11] = 0x08;  // attribute: volume label
  return sector;
}

}  // namespace fbinst
