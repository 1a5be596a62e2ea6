#include "format_step.h"

#include <chrono>
#include <ctime>
#include <random>

#include "boot_code.h"
#include "fat32_volume.h"
#include "layout_record.h"
#include "sequential_writer.h"

namespace fbinst {
namespace {

std::uint32_t NewIdentifier() {
  std::random_device device;
  const auto now = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::uint32_t id = 0;
  while (id == 0) id = device() ^ static_cast<std::uint32_t>(now ^ (now >> 32));
  return id;
}

// The make layouts' empty folder for ISO images, stamped with the
// format's local time.
Fat32RootFolder IsoFolderNow() {
  Fat32RootFolder folder{"ISO        "};
  const std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) {
    folder.date = FatDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
    folder.time = FatTime(local->tm_hour, local->tm_min, local->tm_sec);
  } else {
    folder.date = FatDate(1980, 1, 1);
  }
  return folder;
}

// The volume's metadata as one run of sectors from `firstLba` on: zeros up
// to the partition, the boot region and zeros to the end of the reserved
// area (as mkfs.fat writes it), FAT 1, FAT 2, the root directory's cluster
// and the folder's, all of which lie one after the other.
Status WriteVolume(IDisk& disk, std::uint64_t firstLba, const FormatPlan& plan) {
  const Fat32Params& fat = plan.layout.fat;
  const std::uint32_t used = Fat32UsedClusters(plan.isoFolder);
  const std::vector<unsigned char> fatFirst = BuildFatFirstSector(used);
  std::vector<std::vector<unsigned char>> clusterFirsts{
      BuildRootDirectoryFirstSector(plan.isoFolder)};
  if (plan.isoFolder) clusterFirsts.push_back(BuildFolderFirstSector(*plan.isoFolder));
  const std::uint64_t end = fat.ClusterHeapLba() + 1ull * used * fat.sectorsPerCluster;
  SequentialWriter writer(disk, {firstLba, end - firstLba});
  if (Status s = writer.AppendZeros((fat.partitionLba - firstLba) * kSectorSize); !s.ok()) return s;
  if (Status s = writer.Append(plan.fatBootRegion.data(), plan.fatBootRegion.size()); !s.ok())
    return s;
  if (Status s = writer.AppendZeros(fat.reservedSectors * kSectorSize - plan.fatBootRegion.size());
      !s.ok())
    return s;
  for (std::uint32_t copy = 0; copy < kFat32NumberOfFats; ++copy) {
    if (Status s = writer.Append(fatFirst.data(), fatFirst.size()); !s.ok()) return s;
    if (Status s = writer.AppendZeros((fat.fatSectors - 1ull) * kSectorSize); !s.ok()) return s;
  }
  for (const std::vector<unsigned char>& first : clusterFirsts) {
    if (Status s = writer.Append(first.data(), first.size()); !s.ok()) return s;
    if (Status s = writer.AppendZeros((fat.sectorsPerCluster - 1ull) * kSectorSize); !s.ok())
      return s;
  }
  return writer.Finish();
}

}  // namespace

Status PlanFormat(IDisk& disk, LayoutKind kind, FormatPlan& plan) {
  if (Status s = PlanDiskLayout(disk.SectorCount(), kind, plan.layout); !s.ok()) return s;
  Sector oldMbr{};
  if (Status s = disk.Read(0, 1, oldMbr.data()); !s.ok()) return s;
  // The disk keeps its id, by which the system may know it.
  const std::uint32_t diskId =
      HasBootSignature(oldMbr) && DiskIdOf(oldMbr) != 0 ? DiskIdOf(oldMbr) : NewIdentifier();

  const bool boot = plan.layout.HasBootArea();
  const unsigned char* code = boot ? kNoBootFilesCode : kNotABootDiskCode;
  const std::size_t codeSize = boot ? kNoBootFilesCodeSize : kNotABootDiskCodeSize;
  plan.mbr = BuildMbr(code, codeSize, diskId, plan.layout.data, plan.layout.geometry,
                      boot ? kEspArea : Area{});
  plan.isoFolder.reset();
  if (boot) plan.isoFolder = IsoFolderNow();
  plan.fatBootRegion = BuildFat32BootRegion(plan.layout.fat, plan.layout.geometry,
                                            NewIdentifier(), Fat32UsedClusters(plan.isoFolder));
  plan.layoutRecord.reset();
  plan.espBootSector.clear();
  plan.emptyEsp = {};
  if (boot) {
    plan.espBootSector =
        BuildFat16BootSector(plan.layout.esp, plan.layout.geometry, NewIdentifier());
    if (Status s = PlanEspContents(plan.layout.esp, {}, plan.emptyEsp); !s.ok()) return s;
    LayoutRecord record;
    record.kind = kind;
    record.dataLba = plan.layout.data.lba;
    plan.layoutRecord = EncodeLayoutRecord(record);
  }
  return Status::Ok();
}

Status WriteFormat(IDisk& disk, const FormatPlan& plan) {
  // The old record goes first. The plain layout's run starts with it and
  // clears all that a boot layout kept before the partition (its index and
  // boot code) and, in what are now reserved sectors, its core image.
  const bool boot = plan.layout.HasBootArea();
  if (boot) {
    const Sector empty{};
    if (Status s = disk.Write(kLayoutRecordLba, 1, empty.data()); !s.ok()) return s;
  }
  const std::uint64_t firstLba = boot ? plan.layout.data.lba : kLayoutRecordLba;
  if (Status s = WriteVolume(disk, firstLba, plan); !s.ok()) return s;
  if (boot) {
    if (Status s = disk.Write(kEspArea.lba, 1, plan.espBootSector.data()); !s.ok()) return s;
    if (Status s = WriteEspMetadata(disk, plan.layout.esp, plan.emptyEsp); !s.ok()) return s;
  }
  if (Status s = disk.Write(0, 1, plan.mbr.data()); !s.ok()) return s;
  if (plan.layoutRecord) return disk.Write(kLayoutRecordLba, 1, plan.layoutRecord->data());
  return Status::Ok();
}

}  // namespace fbinst
