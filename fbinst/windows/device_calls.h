#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The system calls the Windows disk backend makes, one method each, so that
// a test can answer what the system under test does not (Wine answers no
// bus, size or partition-table query on a raw device) and can make a call
// fail the way a real disk does. Every method returns ERROR_SUCCESS or the
// Windows error code of the failure.
namespace fbinst {

class IDeviceCalls {
 public:
  virtual ~IDeviceCalls() = default;
  // CreateFileA with FILE_SHARE_READ | FILE_SHARE_WRITE and OPEN_EXISTING.
  virtual DWORD Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) = 0;
  virtual void Close(HANDLE handle) = 0;
  // DeviceIoControl; returned is the number of bytes written to out.
  virtual DWORD Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes, void* out,
                        DWORD outBytes, DWORD& returned) = 0;
  virtual DWORD ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
                       DWORD& done) = 0;
  virtual DWORD WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer, DWORD bytes,
                        DWORD& done) = 0;
  virtual DWORD Flush(HANDLE handle) = 0;
  // Device paths of the system's volumes ("\\?\Volume{...}", no trailing
  // backslash), the form CreateFileA opens.
  virtual DWORD ListVolumes(std::vector<std::string>& paths) = 0;
  // The system's Windows directory (GetSystemWindowsDirectory, the same
  // for every user of a terminal server), for instance "C:\Windows"; empty
  // when unknown.
  virtual std::string WindowsDirectory() = 0;
  // The system partition, which holds the boot loader, as the system's
  // setup recorded it ("\Device\HarddiskVolume1"); empty when unknown.
  virtual std::string SystemPartition() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};

// Owns one handle opened through IDeviceCalls.
class DeviceHandle {
 public:
  DeviceHandle() = default;
  DeviceHandle(IDeviceCalls& calls, HANDLE handle) : m_calls(&calls), m_handle(handle) {}
  DeviceHandle(DeviceHandle&& other) noexcept { *this = std::move(other); }
  DeviceHandle& operator=(DeviceHandle&& other) noexcept {
    if (this != &other) {
      Release();
      m_calls = other.m_calls;
      m_handle = other.m_handle;
      other.m_handle = nullptr;
    }
    return *this;
  }
  DeviceHandle(const DeviceHandle&) = delete;
  DeviceHandle& operator=(const DeviceHandle&) = delete;
  ~DeviceHandle() { Release(); }

  HANDLE get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }

  DWORD Control(DWORD code, const void* in, DWORD inBytes, void* out, DWORD outBytes,
                DWORD& returned) const {
    return m_calls->Control(m_handle, code, in, inBytes, out, outBytes, returned);
  }
  // A control code without input that fills one fixed-size answer.
  template <typename Answer>
  DWORD Query(DWORD code, Answer& answer, DWORD& returned) const {
    return Control(code, nullptr, 0, &answer, sizeof answer, returned);
  }
  // A control code with neither input nor output.
  DWORD Command(DWORD code) const {
    DWORD returned = 0;
    return Control(code, nullptr, 0, nullptr, 0, returned);
  }

 private:
  void Release() {
    if (m_handle) m_calls->Close(m_handle);
    m_handle = nullptr;
  }

  IDeviceCalls* m_calls = nullptr;
  HANDLE m_handle = nullptr;
};

// Opens path into device. Access 0 is enough to ask a device about itself.
inline DWORD OpenDevice(IDeviceCalls& calls, const std::string& path, DWORD access, DWORD flags,
                        DeviceHandle& device) {
  HANDLE handle = nullptr;
  const DWORD error = calls.Open(path, access, flags, handle);
  if (error == ERROR_SUCCESS) device = DeviceHandle(calls, handle);
  return error;
}

}  // namespace fbinst
