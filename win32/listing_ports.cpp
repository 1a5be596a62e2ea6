#include "listing_ports.h"

#include <windows.h>
#include <winioctl.h>

std::vector<std::string> CWin32Drives::LogicalDriveRoots() {
  const DWORD needed = GetLogicalDriveStringsA(0, nullptr);
  if (needed == 0) return {};
  std::string buffer(needed, '\0');
  const DWORD length = GetLogicalDriveStringsA(needed, buffer.data());
  if (length == 0 || length > needed) return {};
  std::vector<std::string> roots;
  for (const char* root = buffer.c_str(); *root; root += roots.back().size() + 1)
    roots.emplace_back(root);
  return roots;
}

bool CWin32Drives::IsRemovableDrive(const std::string& root) {
  return GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE;
}

// The disk number that the storage stack gives a drive's volume is the
// formatting tool's N in "(hdN)": both count the system's physical disks.
std::optional<int> CWin32Drives::DiskNumberOfDrive(const std::string& root) {
  if (root.size() < 2 || root[1] != ':') return std::nullopt;
  const std::string volume = std::string("\\\\.\\") + root[0] + ':';
  // No access rights are needed to ask a volume for its device number.
  const HANDLE device = CreateFileA(volume.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return std::nullopt;
  STORAGE_DEVICE_NUMBER number = {};
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(device, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                                  sizeof number, &returned, nullptr);
  CloseHandle(device);
  if (!ok || returned < sizeof number || number.DeviceType != FILE_DEVICE_DISK)
    return std::nullopt;
  return static_cast<int>(number.DeviceNumber);
}

// The system's own Windows directory, also on a terminal server, where
// GetWindowsDirectory gives each user a private one.
std::optional<int> CWin32Drives::SystemDiskNumber() {
  char windowsDir[MAX_PATH] = {};
  const UINT length = GetSystemWindowsDirectoryA(windowsDir, MAX_PATH);
  if (length < 2 || length >= MAX_PATH) return std::nullopt;
  return DiskNumberOfDrive(std::string(windowsDir, 2) + "\\");
}
