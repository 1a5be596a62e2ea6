#include "read_back_areas.h"

#include <algorithm>

#include "fat32_volume.h"
#include "layout_record.h"

namespace fbinst {
namespace {

// One page of flash: the FAT entries of the root directory and the first
// files, which a system reads before anything else of the volume.
constexpr std::uint64_t kFatSectorsReadBack = 8;

}  // namespace

std::vector<CheckedArea> FormatReadBackAreas(const DiskLayout& layout) {
  const Fat32Params& fat = layout.fat;
  const std::uint64_t fatHead = std::min<std::uint64_t>(kFatSectorsReadBack, fat.fatSectors);
  std::vector<CheckedArea> areas = {
      {"主引导记录", 0, 1},
      {"FAT32 引导扇区", fat.partitionLba, 1},
      {"FAT32 FSInfo 扇区", fat.partitionLba + kFat32FsInfoSector, 1},
      {"FAT32 备份引导扇区", fat.partitionLba + kFat32BackupBootSector, 1},
      {"第一个 FAT 表", fat.FirstFatLba(), fatHead},
      {"第二个 FAT 表", fat.FirstFatLba() + fat.fatSectors, fatHead},
  };
  if (layout.HasBootArea()) {
    areas.push_back({"引导区布局记录", kLayoutRecordLba, 1});
    areas.push_back({"EFI 系统分区引导扇区", layout.esp.partitionLba, 1});
    areas.push_back({"EFI 系统分区的 FAT 表与根目录", layout.esp.FirstFatLba(),
                     2ull * layout.esp.fatSectors + Fat16Params::kFat16RootDirectorySectors});
  }
  return areas;
}

std::vector<CheckedArea> BootAreaReadBackAreas() {
  return {
      {"主引导记录", 0, 1},
      {"引导区布局记录", kLayoutRecordLba, 1},
      {"引导区索引", kBookkeeping.lba, kBookkeeping.sectors},
      {"主引导区", kPrimaryArea.lba, kPrimaryArea.sectors},
      {"扩展引导区", kExtendedArea.lba, kExtendedArea.sectors},
  };
}

}  // namespace fbinst
