/*
 * Recognises the boot layout from the disk's first two sectors by checking the layout record
 * against the partition table.
 */
#include "boot_layout.h"

#include <algorithm>

namespace fbinst {

Status ReadBootLayout(IDisk& disk, BootLayoutState& state) {
  const Status none = Status::Fail(ExitCode::kNoLayout,
                                   "磁盘上没有本工具的启动布局：请先用 format 制作（不带 --raw）");
  // Also ensures that the two sectors read below exist.
  if (disk.SectorCount() <= kBootLayoutDataLba) return none;
  // The MBR and the record after it, in one read.
  static_assert(kLayoutRecordLba == 1);
  unsigned char sectors[2 * kSectorSize];
  // A read error keeps its own status and is not reported as a missing layout.
  if (Status s = disk.Read(0, 2, sectors); !s.ok()) return s;
  std::copy_n(sectors, kSectorSize, state.mbr.begin());
  Sector record{};
  std::copy_n(sectors + kSectorSize, kSectorSize, record.begin());
  const auto decoded = DecodeLayoutRecord(record);
  const PartitionEntry esp = PartitionAt(state.mbr, 1);
  // `decoded` is tested first because the later terms dereference it.
  if (!decoded || !HasBootSignature(state.mbr) || decoded->dataLba != kBootLayoutDataLba ||
      FirstPartition(state.mbr).lba != decoded->dataLba || esp.type != kEfiSystemPartitionType ||
      esp.lba != kEspArea.lba || esp.sectors != kEspArea.sectors)
    return none;
  state.record = *decoded;
  return Status::Ok();
}

}  // namespace fbinst
