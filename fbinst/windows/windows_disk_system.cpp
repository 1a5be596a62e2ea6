/*
 * Turns device names and drive numbers into opened physical disks. Listing and opening judge a
 * disk by the same two steps: the system's own disks are determined first and then handed to the
 * probe. Open carries one status through these checks, opens the drive unbuffered, locks its
 * volumes if it is to be written, and moves handle and locks into a WindowsDisk. The caller's
 * pointer is set only after every step has succeeded.
 */
#include "fbinst/windows/windows_disk_system.h"

#include <winioctl.h>

#include <utility>

#include "fbinst/system_disks.h"
#include "fbinst/windows/disk_errors.h"
#include "fbinst/windows/disk_locator.h"
#include "fbinst/windows/disk_probe.h"
#include "fbinst/windows/win32_device_calls.h"
#include "fbinst/windows/windows_disk.h"

namespace fbinst {
namespace {

// The exact length needs read access; the geometry's size, known already,
// serves where the query is not answered.
std::uint64_t DiskBytes(const DeviceHandle& disk, const DiskFacts& facts) {
  GET_LENGTH_INFORMATION length = {};
  DWORD returned = 0;
  // An answer shorter than the structure counts as none, because Length might not have been filled
  // in.
  if (disk.Query(IOCTL_DISK_GET_LENGTH_INFO, length, returned) == ERROR_SUCCESS &&
      returned >= sizeof length)
    return static_cast<std::uint64_t>(length.Length.QuadPart);
  return facts.bytes;
}

}  // namespace

WindowsDiskSystem::WindowsDiskSystem(std::shared_ptr<IDeviceCalls> calls)
    : m_calls(std::move(calls)) {}

Status WindowsDiskSystem::ListDisks(std::vector<int>& numbers) {
  numbers.clear();
  std::vector<int> systemDisks;
  // A failure here ends the listing with no numbers, as the probe cannot judge a disk without this
  // list.
  Status status = SystemDisks(*m_calls, systemDisks);
  if (!status.ok()) return status;
  for (int disk = 0; disk < kMaxDisks; ++disk) {
    DiskFacts facts;
    // A number whose probe fails, for whatever reason, is skipped silently, so a gap in the
    // numbering does not end the search.
    if (ProbePreparableDisk(*m_calls, disk, systemDisks, facts).ok()) numbers.push_back(disk);
  }
  return Status::Ok();
}

Status WindowsDiskSystem::Locate(const std::string& device, int& number) {
  return DiskOfToken(*m_calls, device, number);
}

Status WindowsDiskSystem::Open(const std::string& device, bool forWriting,
                               std::unique_ptr<IDisk>& disk) {
  int number = 0;
  std::vector<int> systemDisks;
  DiskFacts facts;
  Status status = DiskOfToken(*m_calls, device, number);
  if (status.ok()) status = SystemDisks(*m_calls, systemDisks);
  if (status.ok()) status = ProbePreparableDisk(*m_calls, number, systemDisks, facts);
  if (!status.ok()) return status;

  const DWORD access = forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DeviceHandle handle;
  if (const DWORD error = OpenDevice(*m_calls, PhysicalDrivePath(number), access,
                                     FILE_FLAG_NO_BUFFERING | FILE_FLAG_WRITE_THROUGH, handle))
    return OpenFailure(error, device);
  VolumeLocks locks;
  if (forWriting) {
    // Systems that cannot tell answer with another error; a write then
    // meets the protection.
    if (handle.Command(IOCTL_DISK_IS_WRITABLE) == ERROR_WRITE_PROTECT)
      return OpenFailure(ERROR_WRITE_PROTECT, device);
    // Done after the write-protect check, so that a protected disk is refused before its volumes
    // are disturbed.
    status = locks.Lock(*m_calls, number, device);
    if (!status.ok()) return status;
  }
  // Rounds down to whole sectors: with 512-byte sectors, 1,000,000 bytes give 1953 sectors and the
  // last 64 bytes stay out of reach.
  const std::uint64_t sectors = DiskBytes(handle, facts) / kSectorSize;
  disk = std::make_unique<WindowsDisk>(m_calls, device, std::move(handle), std::move(locks),
                                       sectors, forWriting);
  return Status::Ok();
}

std::unique_ptr<IDiskSystem> OpenSystemDisks() {
  return std::make_unique<WindowsDiskSystem>(std::make_shared<Win32DeviceCalls>());
}

}  // namespace fbinst
