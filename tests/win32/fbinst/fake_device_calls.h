#pragma once
#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fbinst/windows/device_calls.h"

// Disks and volumes in memory that answer the backend's calls as Windows
// does, including its rules: a handle without buffering takes only
// sector-aligned buffers, offsets and lengths; the length query needs read
// access; a disk's sectors cannot be written while one of its volumes is
// mounted and not locked; one lock per volume at a time. Every call that
// changes something is logged, one line each ("lock \\?\Volume{1}").
class FakeDeviceCalls : public fbinst::IDeviceCalls {
 public:
  struct Device {
    // Error of every open that asks for access rights (ERROR_ACCESS_DENIED
    // for a user who is not an administrator).
    DWORD openError = ERROR_SUCCESS;
    // The storage device number; a negative number is not answered.
    DEVICE_TYPE deviceType = FILE_DEVICE_DISK;
    int number = -1;

    // Disks.
    bool answersProperty = true;
    STORAGE_BUS_TYPE bus = BusTypeUsb;
    bool removableMedia = false;
    DWORD geometryError = ERROR_SUCCESS;
    DWORD sectorBytes = 512;
    std::uint64_t geometryBytes = 0;
    bool answersLength = true;
    std::uint64_t lengthBytes = 0;
    // Where the medium really ends: transfers past it come up short (a
    // disk that holds less than it reports).
    std::uint64_t mediumBytes = 0;
    DWORD writableError = ERROR_SUCCESS;
    // Every write from this byte offset on fails with writeError.
    std::uint64_t failWritesFrom = UINT64_MAX;
    DWORD writeError = ERROR_SUCCESS;
    DWORD flushError = ERROR_SUCCESS;
    // The sectors written so far, by number.
    std::map<std::uint64_t, std::vector<unsigned char>> sectors;

    // Volumes: the disks of their extents (none: the query is not answered).
    bool isVolume = false;
    std::vector<int> extentDisks;
    // Lock attempts refused as busy before one succeeds; -1: always busy.
    int busyLocks = 0;
    bool locked = false;
    bool mounted = true;
  };

  // A disk at \\.\PhysicalDriveN of the given size, answering its number.
  Device& AddDisk(int number, std::uint64_t bytes, STORAGE_BUS_TYPE bus);
  // A volume at path (also listed by ListVolumes when listed) that lies on
  // the given disks and answers them as its extents; a volume on one disk
  // also answers that disk's number.
  Device& AddVolume(const std::string& path, const std::vector<int>& disks, bool listed = true);
  // Another path of the same device, as \\.\K: is of its \\?\Volume{...}.
  void AddAlias(const std::string& alias, const std::string& path);
  Device& At(const std::string& path);

  void SetWindowsDirectory(const std::string& directory) { m_windowsDirectory = directory; }
  // The system partition's NT device name ("\Device\HarddiskVolume1"); a
  // volume at "\\?\GLOBALROOT" and that name answers for it.
  void SetSystemPartition(const std::string& device) { m_systemPartition = device; }

  // The bytes of sectors [lba, lba + count) of a disk; never written ones are zero.
  std::vector<unsigned char> Content(const std::string& path, std::uint64_t lba,
                                     std::uint64_t count);
  const std::vector<std::string>& Log() const { return m_log; }
  // The log lines that start with prefix ("write ").
  std::vector<std::string> LogOf(const std::string& prefix) const;
  std::size_t OpenHandles() const { return m_handles.size(); }
  DWORD SleptMilliseconds() const { return m_slept; }

  DWORD Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) override;
  void Close(HANDLE handle) override;
  DWORD Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes, void* out,
                DWORD outBytes, DWORD& returned) override;
  DWORD ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
               DWORD& done) override;
  DWORD WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer, DWORD bytes,
                DWORD& done) override;
  DWORD Flush(HANDLE handle) override;
  DWORD ListVolumes(std::vector<std::string>& paths) override;
  std::string WindowsDirectory() override { return m_windowsDirectory; }
  std::string SystemPartition() override { return m_systemPartition; }
  void Sleep(DWORD milliseconds) override { m_slept += milliseconds; }

 private:
  struct OpenDevice {
    std::string path;
    Device* device;
    DWORD access;
    DWORD flags;
    bool holdsLock = false;
  };

  OpenDevice* Find(HANDLE handle);
  DWORD CheckTransfer(const OpenDevice& open, std::uint64_t offset, const void* buffer,
                      DWORD bytes) const;
  // Bytes of a transfer at offset that lie on the medium.
  DWORD BytesOnDisk(const Device& disk, std::uint64_t offset, DWORD bytes) const;
  bool HasUnlockedVolume(const Device& disk) const;
  DWORD Lock(OpenDevice& open);
  void Record(const std::string& line) { m_log.push_back(line); }

  std::map<std::string, std::shared_ptr<Device>> m_devices;
  std::vector<std::string> m_listedVolumes;
  std::map<HANDLE, OpenDevice> m_handles;
  std::uintptr_t m_nextHandle = 0x100;
  std::string m_windowsDirectory = "C:\\Windows";
  std::string m_systemPartition;
  std::vector<std::string> m_log;
  DWORD m_slept = 0;
};

// A machine like most: Windows on internal disk 0 (volume C:), a USB stick
// as disk 1 with one volume E: (\\?\Volume{e}).
void AddTypicalMachine(FakeDeviceCalls& calls, std::uint64_t stickBytes);
