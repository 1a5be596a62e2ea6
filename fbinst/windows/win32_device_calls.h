/*
 * Declares the implementation that passes the device calls on to Win32; it adds no fields, so one
 * object can serve several handles.
 */
#pragma once
#include "fbinst/windows/device_calls.h"

namespace fbinst {

// IDeviceCalls answered by the system itself.
class Win32DeviceCalls : public IDeviceCalls {
 public:
  DWORD Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) override;
  void Close(HANDLE handle) override;
  // An error can still come with data: with ERROR_MORE_DATA, returned covers the part that fitted,
  // from which the extent query reads the count it needs.
  DWORD Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes, void* out,
                DWORD outBytes, DWORD& returned) override;
  DWORD ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
               DWORD& done) override;
  DWORD WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer, DWORD bytes,
                DWORD& done) override;
  DWORD Flush(HANDLE handle) override;
  DWORD ListVolumes(std::vector<std::string>& paths) override;
  std::string WindowsDirectory() override;
  std::string SystemPartition() override;
  void Sleep(DWORD milliseconds) override;
};

}  // namespace fbinst
