#include "format_step.h"

#include <chrono>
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

// FAT 1, FAT 2 and the root directory's cluster lie one after the other.
Status WriteFatsAndRootDirectory(IDisk& disk, const Fat32Params& fat) {
  const std::vector<unsigned char> fatFirst = BuildFatFirstSector();
  const std::vector<unsigned char> rootFirst = BuildRootDirectoryFirstSector();
  const std::uint64_t sectors = 2ull * fat.fatSectors + fat.sectorsPerCluster;
  SequentialWriter writer(disk, {fat.FirstFatLba(), sectors});
  for (std::uint32_t copy = 0; copy < kFat32NumberOfFats; ++copy) {
    if (Status s = writer.Append(fatFirst.data(), fatFirst.size()); !s.ok()) return s;
    if (Status s = writer.AppendZeros((fat.fatSectors - 1ull) * kSectorSize); !s.ok()) return s;
  }
  if (Status s = writer.Append(rootFirst.data(), rootFirst.size()); !s.ok()) return s;
  if (Status s = writer.AppendZeros((fat.sectorsPerCluster - 1ull) * kSectorSize); !s.ok())
    return s;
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
  plan.fatBootRegion = BuildFat32BootRegion(plan.layout.fat, plan.layout.geometry, NewIdentifier());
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
  const Sector empty{};
  if (Status s = disk.Write(kLayoutRecordLba, 1, empty.data()); !s.ok()) return s;
  if (Status s =
          disk.Write(plan.layout.data.lba, kFat32BootRegionSectors, plan.fatBootRegion.data());
      !s.ok())
    return s;
  if (Status s = WriteFatsAndRootDirectory(disk, plan.layout.fat); !s.ok()) return s;
  if (!plan.espBootSector.empty()) {
    if (Status s = disk.Write(kEspArea.lba, 1, plan.espBootSector.data()); !s.ok()) return s;
    if (Status s = WriteEspMetadata(disk, plan.layout.esp, plan.emptyEsp); !s.ok()) return s;
  }
  if (Status s = disk.Write(0, 1, plan.mbr.data()); !s.ok()) return s;
  if (plan.layoutRecord) return disk.Write(kLayoutRecordLba, 1, plan.layoutRecord->data());
  return Status::Ok();
}

}  // namespace fbinst
