/*
 * Decides whether a disk may be offered and written, and learns its size on the way. The checks
 * run from the cheapest to the most specific: the list of system disks, opening the device, its
 * bus or removable medium, then its geometry. The first one that fails ends the probe with its
 * reason, and a question the device does not answer counts as a refusal.
 */
#include "fbinst/windows/disk_probe.h"

#include <winioctl.h>

#include <algorithm>
#include <cstddef>

#include "fbinst/device_name.h"
#include "fbinst/disk.h"
#include "fbinst/windows/disk_errors.h"
#include "fbinst/windows/disk_locator.h"

namespace fbinst {
namespace {

bool IsPortableBus(STORAGE_BUS_TYPE bus) {
  return bus == BusTypeUsb || bus == BusTypeSd || bus == BusTypeMmc || bus == BusType1394;
}

Status CheckPortable(const DeviceHandle& device, const std::string& name) {
  STORAGE_PROPERTY_QUERY query = {};
  query.PropertyId = StorageDeviceProperty;
  query.QueryType = PropertyStandardQuery;
  // The descriptor is followed by the device's identification strings; the
  // fields read here are in its fixed part.
  union {
    STORAGE_DEVICE_DESCRIPTOR descriptor;
    unsigned char bytes[512];
  } answer = {};
  DWORD returned = 0;
  const DWORD error = device.Control(IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query,
                                     &answer, sizeof answer, returned);
  // A short answer can succeed too, so the bytes returned must reach the end of BusType.
  // RemovableMedia lies before it in the descriptor and is covered by the same test.
  if (error != ERROR_SUCCESS ||
      returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) + sizeof(STORAGE_BUS_TYPE))
    return Status::Fail(ExitCode::kUnknownDisk,
                        "无法得知 " + name + " 的接口类型，为保护数据不对它操作");
  // Either sign is enough: a USB hard disk that reports fixed media passes by its bus, a removable
  // disk on another bus by its flag.
  if (!IsPortableBus(answer.descriptor.BusType) && !answer.descriptor.RemovableMedia)
    return Status::Fail(ExitCode::kUnknownDisk,
                        name + " 不是 USB 磁盘或可移动磁盘，为保护数据不对它操作");
  return Status::Ok();
}

Status ReadGeometry(const DeviceHandle& device, const std::string& name, DiskFacts& facts) {
  // Room for the partition and detection data that may follow the geometry.
  union {
    DISK_GEOMETRY_EX geometry;
    unsigned char bytes[256];
  } answer = {};
  DWORD returned = 0;
  const DWORD error = device.Query(IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, answer, returned);
  // A card reader without a card opens normally and fails only here, so this is reported as a
  // missing medium, not as an I/O error.
  if (error == ERROR_NOT_READY || error == ERROR_NO_MEDIA_IN_DRIVE) return OpenFailure(error, name);
  if (error != ERROR_SUCCESS || returned < offsetof(DISK_GEOMETRY_EX, Data))
    return Status::Fail(ExitCode::kIoError, "无法读取 " + name + " 的容量");
  // The facts are filled in before the sector size is judged, so a disk with 4096-byte sectors is
  // refused with facts already set; use them only when the status is ok.
  facts.sectorBytes = answer.geometry.Geometry.BytesPerSector;
  facts.bytes = static_cast<std::uint64_t>(answer.geometry.DiskSize.QuadPart);
  if (facts.sectorBytes != kSectorSize)
    return Status::Fail(ExitCode::kUnsupportedDisk,
                        name + " 的扇区大小为 " + std::to_string(facts.sectorBytes) +
                            " 字节，本工具只支持 512 字节扇区的磁盘");
  return Status::Ok();
}

}  // namespace

Status ProbePreparableDisk(IDeviceCalls& calls, int disk, const std::vector<int>& systemDisks,
                           DiskFacts& facts) {
  const std::string name = DiskName(disk);
  // Tested before the device is opened, so a system disk is not even queried.
  if (std::find(systemDisks.begin(), systemDisks.end(), disk) != systemDisks.end())
    return Status::Fail(ExitCode::kUnknownDisk,
                        name + " 是系统所在的磁盘（Windows、启动卷或系统分区），为保护数据不对它操作");
  DeviceHandle device;
  if (const DWORD error = OpenDevice(calls, PhysicalDrivePath(disk), 0, 0, device))
    return OpenFailure(error, name);
  Status status = CheckPortable(device, name);
  return status.ok() ? ReadGeometry(device, name, facts) : status;
}

}  // namespace fbinst
