#include "fbinst/windows/volume_locks.h"

#include <winioctl.h>

#include <algorithm>
#include <utility>

#include "fbinst/windows/disk_errors.h"
#include "fbinst/windows/disk_locator.h"

namespace fbinst {
namespace {

// A program that has just written to the volume, or the shell looking at a
// freshly arrived disk, lets go within moments; about five seconds in all.
constexpr int kLockAttempts = 20;
constexpr DWORD kLockRetryMilliseconds = 250;

bool LockWithRetry(IDeviceCalls& calls, const DeviceHandle& volume) {
  for (int attempt = 1; attempt <= kLockAttempts; ++attempt) {
    if (volume.Command(FSCTL_LOCK_VOLUME) == ERROR_SUCCESS) return true;
    if (attempt < kLockAttempts) calls.Sleep(kLockRetryMilliseconds);
  }
  return false;
}

bool IsOnDisk(IDeviceCalls& calls, const std::string& path, int disk) {
  std::vector<int> disks;
  // A volume that is on no disk (a CD, a network share) is none of ours.
  return DisksOfVolume(calls, path, path, disks).ok() &&
         std::find(disks.begin(), disks.end(), disk) != disks.end();
}

}  // namespace

Status VolumeLocks::Lock(IDeviceCalls& calls, int disk, const std::string& deviceName) {
  std::vector<std::string> paths;
  if (const DWORD error = calls.ListVolumes(paths))
    return Status::Fail(ExitCode::kIoError,
                        "无法列出系统中的卷（Windows 错误 " + std::to_string(error) + "）");
  const std::string volumeName = deviceName + " 上的卷";
  for (const std::string& path : paths) {
    if (!IsOnDisk(calls, path, disk)) continue;
    DeviceHandle volume;
    if (const DWORD error = OpenDevice(calls, path, GENERIC_READ | GENERIC_WRITE, 0, volume))
      return OpenFailure(error, volumeName);
    if (!LockWithRetry(calls, volume) || volume.Command(FSCTL_DISMOUNT_VOLUME) != ERROR_SUCCESS)
      return Status::Fail(ExitCode::kDiskInUse,
                          volumeName + "正被其他程序使用，请关闭使用它的程序后重试");
    m_volumes.push_back(std::move(volume));
  }
  return Status::Ok();
}

}  // namespace fbinst
