#include "fbinst/windows/disk_locator.h"

#include <winioctl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "fbinst/device_name.h"
#include "fbinst/windows/disk_errors.h"

namespace fbinst {
namespace {

bool Contains(const std::vector<int>& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The volume's extents, one per stretch of a disk; a buffer for one extent
// is what nearly every volume needs, and ERROR_MORE_DATA tells how many.
DWORD QueryExtentDisks(const DeviceHandle& volume, std::vector<int>& disks) {
  constexpr std::size_t kHeader = offsetof(VOLUME_DISK_EXTENTS, Extents);
  std::vector<unsigned char> answer(sizeof(VOLUME_DISK_EXTENTS));
  DWORD returned = 0;
  DWORD error = volume.Control(IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0, answer.data(),
                               static_cast<DWORD>(answer.size()), returned);
  DWORD count = 0;
  if (error == ERROR_MORE_DATA && returned >= sizeof count) {
    std::memcpy(&count, answer.data(), sizeof count);
    answer.resize(kHeader + count * sizeof(DISK_EXTENT));
    error = volume.Control(IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0, answer.data(),
                           static_cast<DWORD>(answer.size()), returned);
  }
  if (error != ERROR_SUCCESS) return error;
  std::memcpy(&count, answer.data(), sizeof count);
  if (returned < kHeader + count * sizeof(DISK_EXTENT)) return ERROR_INVALID_DATA;
  for (DWORD i = 0; i < count; ++i) {
    DISK_EXTENT extent;
    std::memcpy(&extent, answer.data() + kHeader + i * sizeof extent, sizeof extent);
    const int disk = static_cast<int>(extent.DiskNumber);
    if (!Contains(disks, disk)) disks.push_back(disk);
  }
  return disks.empty() ? ERROR_INVALID_DATA : ERROR_SUCCESS;
}

std::string VolumeOfLetter(char letter) { return std::string("\\\\.\\") + letter + ':'; }

// An NT device name ("\Device\HarddiskVolume1") as CreateFile opens it.
constexpr char kNtDevicePrefix[] = "\\\\?\\GLOBALROOT";
// The link that Windows 8 and later keep to the volume it started from.
constexpr char kBootVolume[] = "\\\\?\\GLOBALROOT\\Device\\BootDevice";

}  // namespace

std::string PhysicalDrivePath(int disk) {
  return "\\\\.\\PhysicalDrive" + std::to_string(disk);
}

Status DisksOfVolume(IDeviceCalls& calls, const std::string& path, const std::string& name,
                     std::vector<int>& disks) {
  disks.clear();
  DeviceHandle volume;
  if (const DWORD error = OpenDevice(calls, path, 0, 0, volume)) return OpenFailure(error, name);
  if (QueryExtentDisks(volume, disks) == ERROR_SUCCESS) return Status::Ok();
  // Some systems (Wine among them) do not answer the extents of a volume;
  // the storage number still names its one disk.
  disks.clear();
  STORAGE_DEVICE_NUMBER number = {};
  DWORD returned = 0;
  if (volume.Query(IOCTL_STORAGE_GET_DEVICE_NUMBER, number, returned) == ERROR_SUCCESS &&
      returned >= sizeof number && number.DeviceType == FILE_DEVICE_DISK) {
    disks.push_back(static_cast<int>(number.DeviceNumber));
    return Status::Ok();
  }
  return Status::Fail(ExitCode::kUnknownDisk, name + " 不是磁盘上的卷");
}

Status DiskOfToken(IDeviceCalls& calls, const std::string& token, int& disk) {
  const std::optional<DeviceName> name = ParseDeviceName(token);
  if (!name) return Status::Fail(ExitCode::kUnknownDisk, "未知的设备：" + token);
  if (!name->isDriveLetter) {
    disk = name->diskNumber;
    return disk < kMaxDisks ? Status::Ok() : OpenFailure(ERROR_FILE_NOT_FOUND, token);
  }
  std::vector<int> disks;
  Status status = DisksOfVolume(calls, VolumeOfLetter(name->driveLetter), token, disks);
  if (!status.ok()) return status;
  if (disks.size() > 1)
    return Status::Fail(ExitCode::kUnsupportedDisk, token + " 跨越多个磁盘，无法对它操作");
  disk = disks.front();
  return Status::Ok();
}

Status SystemDisks(IDeviceCalls& calls, std::vector<int>& disks) {
  const std::string directory = calls.WindowsDirectory();
  const std::optional<DeviceName> drive = ParseDeviceName(directory.substr(0, 2));
  if (!drive || !drive->isDriveLetter ||
      !DisksOfVolume(calls, VolumeOfLetter(drive->driveLetter), directory, disks).ok())
    return Status::Fail(ExitCode::kUnknownDisk,
                        "无法确定 Windows 所在的磁盘，为保护数据不做任何操作");
  // The boot volume is the Windows directory's on most systems; the system
  // partition often lies on another disk than Windows, or has no letter.
  const std::string systemPartition = calls.SystemPartition();
  for (const std::string& volume :
       {std::string(kBootVolume),
        systemPartition.empty() ? systemPartition : kNtDevicePrefix + systemPartition}) {
    std::vector<int> more;
    if (volume.empty() || !DisksOfVolume(calls, volume, volume, more).ok()) continue;
    for (const int disk : more)
      if (!Contains(disks, disk)) disks.push_back(disk);
  }
  return Status::Ok();
}

}  // namespace fbinst
