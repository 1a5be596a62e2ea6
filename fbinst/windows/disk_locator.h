#pragma once
#include <string>
#include <vector>

#include "fbinst/status.h"
#include "fbinst/windows/device_calls.h"

// Where things are: which disk a device token names, which disks a volume
// lies on, and which disks hold Windows. Asked with no access rights, so
// that it works for a user who is not an administrator.
namespace fbinst {

// Disk numbers the tool looks at: (hd0) to (hd63).
constexpr int kMaxDisks = 64;

std::string PhysicalDrivePath(int disk);  // "\\.\PhysicalDrive1"

// The disks that hold a part of the volume at path; name is the volume as
// the user knows it, for the reason of a failure.
Status DisksOfVolume(IDeviceCalls& calls, const std::string& path, const std::string& name,
                     std::vector<int>& disks);

// "(hdN)" is disk N; a drive letter with a colon is the disk that holds
// that volume, refused when the volume spans several disks.
Status DiskOfToken(IDeviceCalls& calls, const std::string& token, int& disk);

// The system disks: those that hold the volume of the Windows directory, the
// boot volume and the system partition (the boot loader's). The first must
// be told, else nothing is safe; the other two count wherever the system
// names them.
Status SystemDisks(IDeviceCalls& calls, std::vector<int>& disks);

}  // namespace fbinst
