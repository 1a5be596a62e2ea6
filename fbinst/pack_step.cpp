#include "pack_step.h"

#include <algorithm>

#include "byte_order.h"

namespace fbinst {

Status PlanPack(IDisk& disk, PackPlan& plan) {
  BootLayoutState state;
  if (Status s = ReadBootLayout(disk, state); !s.ok()) return s;
  if (!state.record.loaded || state.record.bootCodeBytes == 0)
    return Status::Fail(ExitCode::kNotLoaded,
                        "启动区中没有装入的引导代码：请先用 load 装入含 mbr.bin 的归档");
  Sector kept{};
  if (Status s = disk.Read(kKeptBootCodeLba, 1, kept.data()); !s.ok()) return s;

  plan.mbr = state.mbr;
  std::copy_n(kept.begin(), kBootCodeBytes, plan.mbr.begin());
  PutU64(&plan.mbr[kCoreImageLbaField], kPrimaryArea.lba);
  plan.mbr[kBootDriveField] = 0xFF;
  // USB-HDD: a drive number below 0x80 is taken as 0x80, against BIOSes
  // that pass a wrong one. USB-ZIP keeps the code's own check, which
  // trusts the number, since such a BIOS may boot the stick as drive 0x00.
  if (state.record.kind == LayoutKind::kUsbHdd)
    std::copy_n(kDriveCheckAsHardDisk, 2, &plan.mbr[kDriveCheckField]);
  return Status::Ok();
}

Status WritePack(IDisk& disk, const PackPlan& plan) { return disk.Write(0, 1, plan.mbr.data()); }

}  // namespace fbinst
