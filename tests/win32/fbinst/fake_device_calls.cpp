/*
 * Plays the part of Windows' device calls on disks and volumes kept in memory. Devices are
 * registered under paths; Open turns a path into a handle, and the other calls find the device
 * again through that handle, apply its configured errors and log what they do. Reads and writes
 * share one check of access, alignment and medium size, and a write also needs the disk's volumes
 * locked or dismounted. Closing the handle that holds a lock mounts the volume again, so a caller
 * must keep it open until its last write.
 */
#include "tests/win32/fbinst/fake_device_calls.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>
#include <stdexcept>

namespace {

constexpr std::uint64_t kSector = 512;

std::string DrivePath(int number) { return "\\\\.\\PhysicalDrive" + std::to_string(number); }

// Gives a fixed-size answer whole or not at all. When the buffer is too small, returned keeps the
// zero that Control put there.
template <typename Answer>
DWORD Reply(const Answer& answer, void* out, DWORD outBytes, DWORD& returned) {
  if (outBytes < sizeof answer) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(out, &answer, sizeof answer);
  returned = sizeof answer;
  return ERROR_SUCCESS;
}

// Follows the Windows protocol for a list of unknown length: a buffer too small for all extents
// still gets the full count and the first extent, with ERROR_MORE_DATA, so the caller can size its
// next try. For two disks and room for one, count is 2 and returned covers the header and one
// extent.
DWORD AnswerExtents(const std::vector<int>& disks, void* out, DWORD outBytes, DWORD& returned) {
  if (disks.empty()) return ERROR_NOT_SUPPORTED;
  if (outBytes < sizeof(VOLUME_DISK_EXTENTS)) return ERROR_INSUFFICIENT_BUFFER;
  const std::size_t header = offsetof(VOLUME_DISK_EXTENTS, Extents);
  const std::size_t needed = header + disks.size() * sizeof(DISK_EXTENT);
  // All or one: room for two of three extents still yields just the first.
  const std::size_t fitting = outBytes >= needed ? disks.size() : 1;
  auto* bytes = static_cast<unsigned char*>(out);
  const DWORD count = static_cast<DWORD>(disks.size());
  std::memcpy(bytes, &count, sizeof count);
  for (std::size_t i = 0; i < fitting; ++i) {
    DISK_EXTENT extent = {};
    extent.DiskNumber = static_cast<DWORD>(disks[i]);
    extent.StartingOffset.QuadPart = 1024 * 1024;
    std::memcpy(bytes + header + i * sizeof extent, &extent, sizeof extent);
  }
  returned = static_cast<DWORD>(header + fitting * sizeof(DISK_EXTENT));
  return fitting == disks.size() ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

}  // namespace

// The three sizes start out equal; a test changes one through the returned reference to make the
// disk misreport itself. The reference stays good as long as the map holds the device, since the
// map stores pointers.
FakeDeviceCalls::Device& FakeDeviceCalls::AddDisk(int number, std::uint64_t bytes,
                                                  STORAGE_BUS_TYPE bus) {
  auto device = std::make_shared<Device>();
  device->number = number;
  device->bus = bus;
  device->geometryBytes = bytes;
  device->lengthBytes = bytes;
  device->mediumBytes = bytes;
  m_devices[DrivePath(number)] = device;
  return *device;
}

FakeDeviceCalls::Device& FakeDeviceCalls::AddVolume(const std::string& path,
                                                    const std::vector<int>& disks, bool listed) {
  auto device = std::make_shared<Device>();
  device->isVolume = true;
  device->extentDisks = disks;
  // A volume across several disks keeps number -1, so the device number query fails for it and its
  // extents are the way to learn its disks.
  if (disks.size() == 1) device->number = disks.front();
  m_devices[path] = device;
  if (listed) m_listedVolumes.push_back(path);
  return *device;
}

// Both paths share one Device, so a lock taken through one is seen through the other. The path
// must have been added before; at() throws otherwise.
void FakeDeviceCalls::AddAlias(const std::string& alias, const std::string& path) {
  m_devices[alias] = m_devices.at(path);
}

FakeDeviceCalls::Device& FakeDeviceCalls::At(const std::string& path) {
  return *m_devices.at(path);
}

std::vector<unsigned char> FakeDeviceCalls::Content(const std::string& path, std::uint64_t lba,
                                                    std::uint64_t count) {
  const Device& disk = At(path);
  // Starts zero-filled, which is what sectors missing from the map read as.
  std::vector<unsigned char> bytes(count * kSector);
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto sector = disk.sectors.find(lba + i);
    if (sector != disk.sectors.end())
      std::copy(sector->second.begin(), sector->second.end(), bytes.begin() + i * kSector);
  }
  return bytes;
}

// The blank at the end of a prefix matters: "open r" would also pick up the "open rw" lines.
std::vector<std::string> FakeDeviceCalls::LogOf(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : m_log)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  return lines;
}

DWORD FakeDeviceCalls::Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) {
  const auto found = m_devices.find(path);
  if (found == m_devices.end()) return ERROR_FILE_NOT_FOUND;
  // An open without access rights, enough for some queries, is neither refused by openError nor
  // logged.
  if (access != 0) {
    if (found->second->openError != ERROR_SUCCESS) return found->second->openError;
    Record(std::string(access & GENERIC_WRITE ? "open rw " : "open r ") + path);
  }
  // Handle values count up and are not reused, so a handle used after its close is not mistaken
  // for a newer one.
  handle = reinterpret_cast<HANDLE>(m_nextHandle++);
  m_handles[handle] = OpenDevice{path, found->second.get(), access, flags};
  return ERROR_SUCCESS;
}

void FakeDeviceCalls::Close(HANDLE handle) {
  OpenDevice* open = Find(handle);
  // Closing twice is a mistake in the code under test, so it throws instead of returning an error
  // that could go unnoticed.
  if (!open) throw std::logic_error("close of a handle that is not open");
  if (open->holdsLock) {
    // Windows mounts the volume again once it is let go.
    open->device->locked = false;
    open->device->mounted = true;
  }
  // Logged before the erase, which destroys the record that open points to. Like the open, the
  // close of a handle without access rights leaves no line.
  if (open->access != 0) Record("close " + open->path);
  m_handles.erase(handle);
}

DWORD FakeDeviceCalls::Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes,
                               void* out, DWORD outBytes, DWORD& returned) {
  // Cleared first, so that a refused call reports no bytes.
  returned = 0;
  OpenDevice* open = Find(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  Device& device = *open->device;
  switch (code) {
    case IOCTL_STORAGE_GET_DEVICE_NUMBER: {
      if (device.number < 0) return ERROR_INVALID_FUNCTION;
      STORAGE_DEVICE_NUMBER number = {};
      number.DeviceType = device.deviceType;
      number.DeviceNumber = static_cast<DWORD>(device.number);
      // Partition number 0 stands for the whole disk.
      number.PartitionNumber = device.isVolume ? 1 : 0;
      return Reply(number, out, outBytes, returned);
    }
    case IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS:
      return AnswerExtents(device.extentDisks, out, outBytes, returned);
    case IOCTL_STORAGE_QUERY_PROPERTY: {
      if (!device.answersProperty || device.isVolume) return ERROR_NOT_SUPPORTED;
      STORAGE_PROPERTY_QUERY query = {};
      if (inBytes < sizeof query) return ERROR_INVALID_PARAMETER;
      std::memcpy(&query, in, sizeof query);
      if (query.PropertyId != StorageDeviceProperty || query.QueryType != PropertyStandardQuery)
        return ERROR_INVALID_FUNCTION;
      STORAGE_DEVICE_DESCRIPTOR descriptor = {};
      descriptor.Version = descriptor.Size = sizeof descriptor;
      descriptor.BusType = device.bus;
      descriptor.RemovableMedia = device.removableMedia;
      return Reply(descriptor, out, outBytes, returned);
    }
    case IOCTL_DISK_GET_DRIVE_GEOMETRY_EX: {
      if (device.geometryError != ERROR_SUCCESS) return device.geometryError;
      DISK_GEOMETRY_EX geometry = {};
      geometry.Geometry.BytesPerSector = device.sectorBytes;
      geometry.DiskSize.QuadPart = static_cast<LONGLONG>(device.geometryBytes);
      return Reply(geometry, out, outBytes, returned);
    }
    case IOCTL_DISK_GET_LENGTH_INFO: {
      // Unlike the geometry query above, which a handle opened without access rights may make.
      if (!(open->access & GENERIC_READ)) return ERROR_ACCESS_DENIED;
      if (!device.answersLength) return ERROR_NOT_SUPPORTED;
      GET_LENGTH_INFORMATION length = {};
      length.Length.QuadPart = static_cast<LONGLONG>(device.lengthBytes);
      return Reply(length, out, outBytes, returned);
    }
    case IOCTL_DISK_IS_WRITABLE:
      return device.writableError;
    case IOCTL_DISK_UPDATE_PROPERTIES:
      Record("update " + open->path);
      return ERROR_SUCCESS;
    case FSCTL_LOCK_VOLUME:
      // Logged before the attempt, so refused locks show up in the log too.
      Record("lock " + open->path);
      return Lock(*open);
    case FSCTL_DISMOUNT_VOLUME:
      Record("dismount " + open->path);
      // Needs no lock here, but only the close of a handle that holds the lock mounts the volume
      // again.
      device.mounted = false;
      return ERROR_SUCCESS;
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

// With busyLocks at 2, two attempts are refused and the third succeeds; a negative value is not
// counted down and refuses forever. A volume already locked refuses even the handle that holds the
// lock.
DWORD FakeDeviceCalls::Lock(OpenDevice& open) {
  Device& volume = *open.device;
  if (volume.locked) return ERROR_ACCESS_DENIED;
  if (volume.busyLocks != 0) {
    if (volume.busyLocks > 0) --volume.busyLocks;
    return ERROR_ACCESS_DENIED;
  }
  volume.locked = open.holdsLock = true;
  return ERROR_SUCCESS;
}

DWORD FakeDeviceCalls::ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
                              DWORD& done) {
  done = 0;
  OpenDevice* open = Find(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!(open->access & GENERIC_READ)) return ERROR_ACCESS_DENIED;
  if (const DWORD error = CheckTransfer(*open, offset, buffer, bytes)) return error;
  Record("read " + open->path + " " + std::to_string(offset / kSector) + " " +
         std::to_string(bytes / kSector));
  // A read past the medium's end still succeeds, with done cut short and the rest of the buffer
  // untouched.
  done = BytesOnDisk(*open->device, offset, bytes);
  const std::vector<unsigned char> content = Content(open->path, offset / kSector, done / kSector);
  std::memcpy(buffer, content.data(), done);
  return ERROR_SUCCESS;
}

DWORD FakeDeviceCalls::WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer,
                               DWORD bytes, DWORD& done) {
  done = 0;
  OpenDevice* open = Find(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!(open->access & GENERIC_WRITE)) return ERROR_ACCESS_DENIED;
  if (const DWORD error = CheckTransfer(*open, offset, buffer, bytes)) return error;
  Device& disk = *open->device;
  // Logged before the checks below, so the log counts writes that were tried, including those that
  // fail.
  Record("write " + open->path + " " + std::to_string(offset / kSector) + " " +
         std::to_string(bytes / kSector));
  if (HasUnlockedVolume(disk)) return ERROR_ACCESS_DENIED;
  // A write that ends exactly at failWritesFrom passes; one that reaches beyond it fails whole and
  // stores nothing, even the part before the limit.
  if (offset + bytes > disk.failWritesFrom) return disk.writeError;
  done = BytesOnDisk(disk, offset, bytes);
  const auto* data = static_cast<const unsigned char*>(buffer);
  for (DWORD at = 0; at < done; at += kSector)
    disk.sectors[(offset + at) / kSector].assign(data + at, data + at + kSector);
  return ERROR_SUCCESS;
}

// A flush that ends in flushError is logged; one refused for lack of write access is not.
DWORD FakeDeviceCalls::Flush(HANDLE handle) {
  OpenDevice* open = Find(handle);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!(open->access & GENERIC_WRITE)) return ERROR_ACCESS_DENIED;
  Record("flush " + open->path);
  return open->device->flushError;
}

DWORD FakeDeviceCalls::ListVolumes(std::vector<std::string>& paths) {
  paths = m_listedVolumes;
  return ERROR_SUCCESS;
}

// The pointer is valid until the handle is closed, since a map's entries stay in place when others
// come and go.
FakeDeviceCalls::OpenDevice* FakeDeviceCalls::Find(HANDLE handle) {
  const auto found = m_handles.find(handle);
  return found == m_handles.end() ? nullptr : &found->second;
}

DWORD FakeDeviceCalls::CheckTransfer(const OpenDevice& open, std::uint64_t offset,
                                     const void* buffer, DWORD bytes) const {
  // Data must go through the disk's own handle, so a transfer on a volume stops the test.
  if (open.device->isVolume) throw std::logic_error("transfer on a volume: " + open.path);
  // Without the system's buffering, the transfer goes to the device as it is.
  const bool aligned = reinterpret_cast<std::uintptr_t>(buffer) % kSector == 0 &&
                       offset % kSector == 0 && bytes % kSector == 0;
  return (open.flags & FILE_FLAG_NO_BUFFERING) && !aligned ? ERROR_INVALID_PARAMETER
                                                           : ERROR_SUCCESS;
}

DWORD FakeDeviceCalls::BytesOnDisk(const Device& disk, std::uint64_t offset, DWORD bytes) const {
  const std::uint64_t end = disk.mediumBytes;
  // Testing offset against end first keeps end - offset from wrapping. With the end at 1000 KiB,
  // 64 KiB at 960 KiB gives 40 KiB, and at 1000 KiB gives 0.
  return offset >= end ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(bytes, end - offset));
}

bool FakeDeviceCalls::HasUnlockedVolume(const Device& disk) const {
  std::set<const Device*> seen;
  for (const auto& entry : m_devices) {
    const Device& volume = *entry.second;
    // A volume and its aliases share one Device, which is looked at once.
    if (!volume.isVolume || !seen.insert(&volume).second) continue;
    // The extents catch a volume that spans disks, whose own number is -1; it blocks writes to
    // each of its disks.
    const bool onDisk = volume.number == disk.number ||
                        std::find(volume.extentDisks.begin(), volume.extentDisks.end(),
                                  disk.number) != volume.extentDisks.end();
    // Either a lock or a dismount is enough to let writes through.
    if (onDisk && volume.mounted && !volume.locked) return true;
  }
  return false;
}

// Each alias has to follow its volume, which AddAlias looks up. The drive letters are not listed,
// so ListVolumes returns just the two volume names.
void AddTypicalMachine(FakeDeviceCalls& calls, std::uint64_t stickBytes) {
  calls.AddDisk(0, 256ull << 30, BusTypeSata);
  calls.AddVolume("\\\\?\\Volume{c}", {0});
  calls.AddAlias("\\\\.\\C:", "\\\\?\\Volume{c}");
  calls.AddDisk(1, stickBytes, BusTypeUsb);
  calls.AddVolume("\\\\?\\Volume{e}", {1});
  calls.AddAlias("\\\\.\\E:", "\\\\?\\Volume{e}");
}
