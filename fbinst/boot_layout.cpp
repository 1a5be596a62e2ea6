#include "boot_layout.h"

namespace fbinst {

Status ReadBootLayout(IDisk& disk, BootLayoutState& state) {
  const Status none = Status::Fail(ExitCode::kNoLayout,
                                   "磁盘上没有本工具的启动布局：请先用 format 制作（不带 --raw）");
  if (disk.SectorCount() <= kBootLayoutDataLba) return none;
  Sector record{};
  if (Status s = disk.Read(0, 1, state.mbr.data()); !s.ok()) return s;
  if (Status s = disk.Read(kLayoutRecordLba, 1, record.data()); !s.ok()) return s;
  const auto decoded = DecodeLayoutRecord(record);
  const PartitionEntry esp = PartitionAt(state.mbr, 1);
  if (!decoded || !HasBootSignature(state.mbr) || decoded->dataLba != kBootLayoutDataLba ||
      FirstPartition(state.mbr).lba != decoded->dataLba || esp.type != kEfiSystemPartitionType ||
      esp.lba != kEspArea.lba || esp.sectors != kEspArea.sectors)
    return none;
  state.record = *decoded;
  return Status::Ok();
}

}  // namespace fbinst
