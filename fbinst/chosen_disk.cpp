/*
 * Compares the device a command names with the record of the chosen disk, cheapest test first:
 * device text, then disk number, then sector count. The first mismatch ends the check with
 * kDiskChanged, and failures of the disk system pass through unchanged.
 */
#include "chosen_disk.h"

#include <optional>

#include "beside_tool.h"
#include "core/disk_expectation.h"
#include "core/workspace_files.h"
#include "device_name.h"

namespace fbinst {
namespace {

constexpr char kDiskChanged[] = "所选磁盘已更换，请刷新后重试";

Status Changed(const std::string& detail) {
  return Status::Fail(ExitCode::kDiskChanged, std::string(kDiskChanged) + "（" + detail + "）");
}

}  // namespace

Status CheckChosenDisk(IDiskSystem& disks, const std::string& device) {
  if (!ExistsBesideTool(kChosenDiskFileName)) return Status::Ok();
  const std::optional<std::string> text = ReadBesideTool(kChosenDiskFileName);
  const std::optional<DiskExpectation> expected =
      text ? ParseDiskExpectation(*text) : std::nullopt;
  // A record that exists but cannot be read or parsed refuses the command; only an absent one
  // skips the comparison.
  if (!expected) return Changed("无法读取所选磁盘的记录 " + std::string(kChosenDiskFileName));
  if (expected->device != device) return Changed("选择的是 " + expected->device + "，不是 " + device);
  // The number and the sector count are optional in the record, and an absent one is not compared.
  if (expected->diskNumber) {
    int number = -1;
    if (Status located = disks.Locate(device, number); !located.ok()) return located;
    if (number != *expected->diskNumber)
      return Changed(device + " 现在是 " + DiskName(number) + "，选择时是 " +
                     DiskName(*expected->diskNumber));
  }
  if (expected->sectors) {
    // Opened for reading only, so no volume is locked or dismounted; the handle closes with this
    // block.
    std::unique_ptr<IDisk> disk;
    if (Status opened = disks.Open(device, false, disk); !opened.ok()) return opened;
    if (disk->SectorCount() != *expected->sectors)
      return Changed(device + " 现在有 " + std::to_string(disk->SectorCount()) +
                     " 扇区，选择时有 " + std::to_string(*expected->sectors) + " 扇区");
  }
  return Status::Ok();
}

}  // namespace fbinst
