#pragma once
// The program under test, started as a user starts it, in the test's Wine
// prefix. It is ended by force when the test lets go of it still running,
// so that no test leaves a program behind for the next one.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "process_windows.h"
#include "wait.h"

namespace e2e {

struct ProgramStart {
  std::string executable;
  std::string workingDirectory;  // empty: the test's own
  // Set in the program's environment (code page 936), over what it inherits
  // from the test.
  std::vector<std::pair<std::string, std::string>> environment;
};

class ProgramUnderTest {
 public:
  // Throws a DriverError when the program cannot be started.
  explicit ProgramUnderTest(const ProgramStart& start);
  ~ProgramUnderTest();
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  DWORD ProcessId() const { return m_processId; }
  HANDLE Process() const { return m_process; }
  const std::string& Executable() const { return m_name; }
  bool IsRunning() const;
  // Throws while the program runs.
  DWORD ExitCode() const;
  DWORD WaitForExit(DWORD boundMs = kDefaultBoundMs) const;

  ProcessWindows Windows() const { return ProcessWindows(m_processId); }
  // These wait for a window to be visible; they fail at once when the
  // program ends meanwhile.
  Dialog WaitForMainWindow(DWORD boundMs = kDefaultBoundMs) const;
  Dialog WaitForDialog(const std::string& caption, DWORD boundMs = kDefaultBoundMs) const;
  MessageBoxWindow WaitForMessageBox(DWORD boundMs = kDefaultBoundMs) const;

 private:
  template <typename Find>
  auto WaitWhileRunning(Find find, const std::string& what, DWORD boundMs) const;

  std::string m_name;
  HANDLE m_process = nullptr;
  DWORD m_processId = 0;
};

}  // namespace e2e
