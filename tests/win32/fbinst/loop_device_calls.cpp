/*
 * Splits device calls between the system and a fake, handle by handle. Opening the device path or
 * PhysicalDrive1 opens both sides and files the pair under the system's handle. Later calls look
 * the handle up there and go to the fake alone when it is missing. For a paired handle the
 * system's result is logged and returned, but a control call the system does not support is
 * answered by the fake on the twin handle instead.
 */
#include "tests/win32/fbinst/loop_device_calls.h"

#include <winioctl.h>

#include <utility>

namespace {

const char* CallName(DWORD code) {
  switch (code) {
    case FSCTL_LOCK_VOLUME: return "lock";
    case FSCTL_DISMOUNT_VOLUME: return "dismount";
    case IOCTL_STORAGE_GET_DEVICE_NUMBER: return "number";
    default: return "control";
  }
}

}  // namespace

LoopDeviceCalls::LoopDeviceCalls(std::string devicePath, FakeDeviceCalls& fake)
    : m_devicePath(std::move(devicePath)), m_fake(fake) {}

DWORD LoopDeviceCalls::Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) {
  // Both names open the same device below; the pair keeps the name that was asked for, so the log
  // still tells them apart.
  if (path != m_devicePath && path != "\\\\.\\PhysicalDrive1")
    return m_fake.Open(path, access, flags, handle);
  HANDLE fake = nullptr;
  if (const DWORD error = m_fake.Open(path, access, flags, fake)) return error;
  if (const DWORD error = m_system.Open(m_devicePath, access, flags, handle)) {
    // A failed system open leaves no pair behind, so the fake's handle has to be closed here.
    m_fake.Close(fake);
    return error;
  }
  m_twins[handle] = Twin{fake, path};
  return ERROR_SUCCESS;
}

void LoopDeviceCalls::Close(HANDLE handle) {
  const Twin* twin = Find(handle);
  if (!twin) return m_fake.Close(handle);
  m_fake.Close(twin->fake);
  m_system.Close(handle);
  // The entry goes last, because twin points into the map.
  m_twins.erase(handle);
}

DWORD LoopDeviceCalls::Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes,
                               void* out, DWORD outBytes, DWORD& returned) {
  const Twin* twin = Find(handle);
  if (!twin) return m_fake.Control(handle, code, in, inBytes, out, outBytes, returned);
  const DWORD error = m_system.Control(handle, code, in, inBytes, out, outBytes, returned);
  // Returns without logging, so the list holds no line for a call that the fake answered.
  if (error == ERROR_NOT_SUPPORTED)
    return m_fake.Control(twin->fake, code, in, inBytes, out, outBytes, returned);
  return Answered(*twin, CallName(code), error);
}

DWORD LoopDeviceCalls::ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
                              DWORD& done) {
  const Twin* twin = Find(handle);
  if (!twin) return m_fake.ReadAt(handle, offset, buffer, bytes, done);
  return Answered(*twin, "read", m_system.ReadAt(handle, offset, buffer, bytes, done));
}

DWORD LoopDeviceCalls::WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer,
                               DWORD bytes, DWORD& done) {
  const Twin* twin = Find(handle);
  if (!twin) return m_fake.WriteAt(handle, offset, buffer, bytes, done);
  return Answered(*twin, "write", m_system.WriteAt(handle, offset, buffer, bytes, done));
}

DWORD LoopDeviceCalls::Flush(HANDLE handle) {
  const Twin* twin = Find(handle);
  if (!twin) return m_fake.Flush(handle);
  return Answered(*twin, "flush", m_system.Flush(handle));
}

const LoopDeviceCalls::Twin* LoopDeviceCalls::Find(HANDLE handle) const {
  const auto found = m_twins.find(handle);
  return found == m_twins.end() ? nullptr : &found->second;
}

DWORD LoopDeviceCalls::Answered(const Twin& twin, const char* call, DWORD error) {
  m_answers.push_back(std::string(call) + " " + twin.path + " " + std::to_string(error));
  return error;
}
