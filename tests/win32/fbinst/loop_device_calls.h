#pragma once
#include <map>
#include <string>
#include <vector>

#include "fbinst/windows/win32_device_calls.h"
#include "tests/win32/fbinst/fake_device_calls.h"

// The system's own calls on one raw device, which Wine gives a drive letter
// mapped to a loop device: it stands for disk 1 (\\.\PhysicalDrive1) and is
// its one volume. What Wine does not answer on it (ERROR_NOT_SUPPORTED: the
// bus, size and partition-table queries) the fake answers, as it does every
// call on any other path: no other device of the system is ever opened.
class LoopDeviceCalls : public fbinst::IDeviceCalls {
 public:
  // devicePath is the drive letter's raw path ("\\.\K:"); the fake holds a
  // disk at \\.\PhysicalDrive1 and a volume at devicePath.
  LoopDeviceCalls(std::string devicePath, FakeDeviceCalls& fake);

  // What the system itself answered on the device, one line a call:
  // "lock \\.\K: 0" (the Windows error code last).
  const std::vector<std::string>& SystemAnswers() const { return m_answers; }

  DWORD Open(const std::string& path, DWORD access, DWORD flags, HANDLE& handle) override;
  void Close(HANDLE handle) override;
  DWORD Control(HANDLE handle, DWORD code, const void* in, DWORD inBytes, void* out,
                DWORD outBytes, DWORD& returned) override;
  DWORD ReadAt(HANDLE handle, std::uint64_t offset, void* buffer, DWORD bytes,
               DWORD& done) override;
  DWORD WriteAt(HANDLE handle, std::uint64_t offset, const void* buffer, DWORD bytes,
                DWORD& done) override;
  DWORD Flush(HANDLE handle) override;
  DWORD ListVolumes(std::vector<std::string>& paths) override { return m_fake.ListVolumes(paths); }
  std::string WindowsDirectory() override { return m_fake.WindowsDirectory(); }
  std::string SystemPartition() override { return m_fake.SystemPartition(); }
  void Sleep(DWORD milliseconds) override { m_fake.Sleep(milliseconds); }

 private:
  // A handle of the device and its twin in the fake.
  struct Twin {
    HANDLE fake;
    std::string path;
  };

  const Twin* Find(HANDLE handle) const;
  DWORD Answered(const Twin& twin, const char* call, DWORD error);

  std::string m_devicePath;
  fbinst::Win32DeviceCalls m_system;
  FakeDeviceCalls& m_fake;
  std::map<HANDLE, Twin> m_twins;
  std::vector<std::string> m_answers;
};
