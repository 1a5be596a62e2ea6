#include "fat32_volume.h"

#include <cstring>

#include "byte_order.h"
#include "disk.h"
#include "fat_directory_entry.h"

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

void BuildFsInfo(unsigned char* s, const Fat32Params& p, std::uint32_t usedClusters) {
  PutU32(s + 0x000, 0x41615252);  // "RRaA"
  PutU32(s + 0x1E4, 0x61417272);  // "rrAa"
  PutU32(s + 0x1E8, p.clusterCount - usedClusters);
  PutU32(s + 0x1EC, kFat32RootCluster + usedClusters);  // the first free one
  PutU32(s + 0x1FC, 0xAA550000);
}

// A directory entry of a folder, created and written at the folder's time.
void PutFolderEntry(unsigned char* e, const char* shortName, std::uint32_t cluster,
                    const Fat32RootFolder& folder) {
  FatDirectoryEntry entry;
  entry.shortName = shortName;
  entry.attribute = kFatAttributeDirectory;
  entry.firstCluster = cluster;
  entry.date = folder.date;
  entry.time = folder.time;
  PutFatDirectoryEntry(e, entry);
}

}  // namespace

std::uint16_t FatDate(int year, int month, int day) {
  return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
}

std::uint16_t FatTime(int hour, int minute, int second) {
  return static_cast<std::uint16_t>(hour << 11 | minute << 5 | second / 2);
}

std::uint32_t Fat32UsedClusters(const std::optional<Fat32RootFolder>& folder) {
  return folder ? 2 : 1;
}

std::vector<unsigned char> BuildFat32BootRegion(const Fat32Params& params, Geometry geometry,
                                                std::uint32_t volumeId,
                                                std::uint32_t usedClusters) {
  std::vector<unsigned char> region(kFat32BootRegionSectors * kSectorSize);
  for (const std::uint32_t copy : {0u, kFat32BackupBootSector}) {
    unsigned char* first = &region[copy * kSectorSize];
    BuildBootSector(first, params, geometry, volumeId);
    BuildFsInfo(first + kSectorSize, params, usedClusters);
    PutSignature(first + 2 * kSectorSize);  // the third sector, as Windows writes it
  }
  return region;
}

std::vector<unsigned char> BuildFatFirstSector(std::uint32_t usedClusters) {
  std::vector<unsigned char> sector(kSectorSize);
  PutU32(&sector[0], 0x0FFFFF00u | kMediaFixed);
  PutU32(&sector[4], kEndOfChain);  // clean volume, no hard error seen
  for (std::uint32_t i = 0; i < usedClusters; ++i)
    PutU32(&sector[4 * (kFat32RootCluster + i)], kEndOfChain);  // one cluster each
  return sector;
}

std::vector<unsigned char> BuildRootDirectoryFirstSector(
    const std::optional<Fat32RootFolder>& folder) {
  std::vector<unsigned char> sector(kSectorSize);
  std::memcpy(sector.data(), kVolumeLabel, 11);
  sector[11] = kFatAttributeLabel;
  if (folder)
    PutFolderEntry(&sector[kFatDirectoryEntryBytes], folder->shortName, kFat32RootFolderCluster,
                   *folder);
  return sector;
}

std::vector<unsigned char> BuildFolderFirstSector(const Fat32RootFolder& folder) {
  std::vector<unsigned char> sector(kSectorSize);
  PutFolderEntry(&sector[0], ".          ", kFat32RootFolderCluster, folder);
  // ".." names the root directory by cluster 0, as FAT wants it.
  PutFolderEntry(&sector[kFatDirectoryEntryBytes], "..         ", 0, folder);
  return sector;
}

}  // namespace fbinst
