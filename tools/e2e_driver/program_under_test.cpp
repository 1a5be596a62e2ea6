#include "program_under_test.h"

#include <algorithm>
#include <cstring>

#include "driver_error.h"

namespace e2e {
namespace {

constexpr DWORD kKilledExitCode = 0xDEAD;
constexpr DWORD kKillBoundMs = 5000;

bool SameName(const std::string& first, const std::string& second) {
  return _stricmp(first.c_str(), second.c_str()) == 0;
}

std::string NameOf(const std::string& variable) { return variable.substr(0, variable.find('=', 1)); }

// The test's environment with the given variables set over it, as the
// block CreateProcess takes: sorted by name without regard to case, each
// "name=value" ended by a zero, the block by one more.
std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::string> variables;
  char* inherited = GetEnvironmentStringsA();
  for (const char* each = inherited; *each; each += std::strlen(each) + 1) variables.emplace_back(each);
  FreeEnvironmentStringsA(inherited);
  for (const auto& [name, value] : settings) {
    variables.erase(std::remove_if(variables.begin(), variables.end(),
                                   [&](const std::string& v) { return SameName(NameOf(v), name); }),
                    variables.end());
    variables.push_back(name + "=" + value);
  }
  std::sort(variables.begin(), variables.end(), [](const std::string& a, const std::string& b) {
    return _stricmp(NameOf(a).c_str(), NameOf(b).c_str()) < 0;
  });
  std::string block;
  for (const std::string& variable : variables) block += variable + '\0';
  return block + '\0';
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const ProgramStart& start) : m_name(start.executable) {
  std::string commandLine = "\"" + start.executable + "\"";
  std::string environment = EnvironmentBlock(start.environment);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(start.executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      environment.data(),
                      start.workingDirectory.empty() ? nullptr : start.workingDirectory.c_str(),
                      &startup, &process))
    throw DriverError("could not start " + m_name + " (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(process.hThread);
  m_process = process.hProcess;
  m_processId = process.dwProcessId;
}

ProgramUnderTest::~ProgramUnderTest() {
  if (IsRunning()) {
    TerminateProcess(m_process, kKilledExitCode);
    WaitForSingleObject(m_process, kKillBoundMs);
  }
  CloseHandle(m_process);
}

bool ProgramUnderTest::IsRunning() const { return WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

DWORD ProgramUnderTest::ExitCode() const {
  if (IsRunning()) throw DriverError(m_name + " is still running: it has no exit code");
  DWORD code = 0;
  GetExitCodeProcess(m_process, &code);
  return code;
}

DWORD ProgramUnderTest::WaitForExit(DWORD boundMs) const {
  if (WaitForSingleObject(m_process, boundMs) != WAIT_OBJECT_0)
    throw DriverError(TimedOut(m_name + " to end", boundMs));
  return ExitCode();
}

template <typename Find>
auto ProgramUnderTest::WaitWhileRunning(Find find, const std::string& what, DWORD boundMs) const {
  return WaitFor(
      [&] {
        const auto found = find();
        if (!found && !IsRunning())
          throw DriverError(m_name + " ended with exit code " + std::to_string(ExitCode()) +
                            " while the test waited for " + what);
        return found;
      },
      what, boundMs);
}

Dialog ProgramUnderTest::WaitForMainWindow(DWORD boundMs) const {
  return WaitWhileRunning([this] { return Windows().FindMain(); },
                          "the main window of " + m_name, boundMs);
}

Dialog ProgramUnderTest::WaitForDialog(const std::string& caption, DWORD boundMs) const {
  return WaitWhileRunning([&] { return Windows().FindDialog(caption); },
                          "dialog \"" + caption + "\"", boundMs);
}

MessageBoxWindow ProgramUnderTest::WaitForMessageBox(DWORD boundMs) const {
  return WaitWhileRunning([this] { return Windows().FindMessageBox(); }, "a message box", boundMs);
}

}  // namespace e2e
