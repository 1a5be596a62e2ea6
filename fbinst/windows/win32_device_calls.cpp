/*
 * Carries out the device calls through the Win32 API and turns its BOOL results and last-error
 * values into returned error codes. No state is kept between calls: the caller owns each handle it
 * opens and passes it back in. Transfers carry their own offset, so they do not depend on a file
 * pointer set earlier. The two lookups of system locations return an empty string instead of an
 * error.
 */
#include "fbinst/windows/win32_device_calls.h"

namespace fbinst {
namespace {

// GetLastError must be read right after the failed call, before another API call can replace it.
DWORD ErrorUnless(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

// The handles are synchronous: the offset travels in the OVERLAPPED and the
// call returns when the transfer is done.
OVERLAPPED AtOffset(std::uint64_t offset) {
  OVERLAPPED overlapped = {};
  // The 64-bit offset is split into halves: 0x100000200 becomes Offset 0x200 and OffsetHigh 1.
  overlapped.Offset = static_cast<DWORD>(offset);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return overlapped;
}

}  // namespace

DWORD Win32DeviceCalls::Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) {
  handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
  // On failure handle holds INVALID_HANDLE_VALUE, which is not null, so callers must go by the
  // returned error.
  return handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
}

void Win32DeviceCalls::Close(HANDLE handle) { CloseHandle(handle); }

DWORD Win32DeviceCalls::Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes,
                                void* out, DWORD outBytes, DWORD& returned) {
  returned = 0;
  return ErrorUnless(DeviceIoControl(handle, code, const_cast<void*>(in), inBytes, out, outBytes,
                                     &returned, nullptr));
}

DWORD Win32DeviceCalls::ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
                               DWORD& done) {
  // A transfer may succeed with fewer bytes than asked; done tells how many, and the caller has to
  // compare.
  done = 0;
  OVERLAPPED overlapped = AtOffset(offset);
  return ErrorUnless(ReadFile(handle, buffer, bytes, &done, &overlapped));
}

DWORD Win32DeviceCalls::WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer,
                                DWORD bytes, DWORD& done) {
  done = 0;
  OVERLAPPED overlapped = AtOffset(offset);
  return ErrorUnless(WriteFile(handle, buffer, bytes, &done, &overlapped));
}

DWORD Win32DeviceCalls::Flush(HANDLE handle) { return ErrorUnless(FlushFileBuffers(handle)); }

DWORD Win32DeviceCalls::ListVolumes(std::vector<std::string>& paths) {
  paths.clear();
  char name[MAX_PATH] = {};
  const HANDLE search = FindFirstVolumeA(name, MAX_PATH);
  if (search == INVALID_HANDLE_VALUE) return GetLastError();
  do {
    std::string path = name;
    // "\\?\Volume{...}\" names the root directory; without the last
    // backslash it names the volume device.
    if (!path.empty() && path.back() == '\\') path.pop_back();
    paths.push_back(path);
  } while (FindNextVolumeA(search, name, MAX_PATH));
  // Saved before FindVolumeClose, which may change the last error. Running out of volumes is the
  // normal end; after another error, paths keeps the volumes found so far.
  const DWORD ended = GetLastError();
  FindVolumeClose(search);
  return ended == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : ended;
}

std::string Win32DeviceCalls::WindowsDirectory() {
  char directory[MAX_PATH] = {};
  const UINT length = GetSystemWindowsDirectoryA(directory, MAX_PATH);
  // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
  // more means there is no usable path.
  return length > 0 && length < MAX_PATH ? std::string(directory, length) : std::string();
}

// Setup keeps it in HKLM\SYSTEM\Setup, value SystemPartition; any user may
// read it.
std::string Win32DeviceCalls::SystemPartition() {
  HKEY setup = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\Setup", 0, KEY_QUERY_VALUE, &setup) !=
      ERROR_SUCCESS)
    return {};
  char device[MAX_PATH] = {};
  DWORD type = 0;
  // At most 259 of the 260 zeroed bytes are filled, so the last one always ends the string.
  DWORD bytes = sizeof device - 1;  // room for a terminating zero the value may lack
  const LONG error = RegQueryValueExA(setup, "SystemPartition", nullptr, &type,
                                      reinterpret_cast<BYTE*>(device), &bytes);
  RegCloseKey(setup);
  if (error != ERROR_SUCCESS || type != REG_SZ) return {};
  return device;
}

// The leading :: reaches the Win32 function; without it the method would call itself.
void Win32DeviceCalls::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

}  // namespace fbinst
