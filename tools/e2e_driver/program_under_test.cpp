/*
 * Starts a program with a merged environment, owns its process handle, and waits for its windows
 * or its end. The constructor obtains the handle, the state queries read it, and the destructor
 * ends a program still running before closing it. The window waits go through WaitWhileRunning,
 * which repeats a fresh ProcessWindows lookup and gives up once the process has ended.
 */
#include "program_under_test.h"

#include <algorithm>
#include <cwchar>

#include "driver_error.h"
#include "frame/wide_text.h"

namespace e2e {
namespace {

constexpr DWORD kKilledExitCode = 0xDEAD;
constexpr DWORD kKillBoundMs = 5000;

bool SameName(const std::wstring& first, const std::wstring& second) {
  return _wcsicmp(first.c_str(), second.c_str()) == 0;
}

// The search for '=' starts at index 1 because Windows keeps the current folder of a drive in
// entries such as "=C:=C:\dir", whose name "=C:" itself begins with that sign.
std::wstring NameOf(const std::wstring& variable) { return variable.substr(0, variable.find(L'=', 1)); }

// The test's environment with the given variables (code page 936) set over
// it, as the block CreateProcess takes: sorted by name without regard to
// case, each "name=value" ended by a zero, the block by one more. Wide, so
// that a value such as a Chinese temp path survives any code page.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::wstring> variables;
  wchar_t* inherited = GetEnvironmentStringsW();
  // The block is a run of zero-terminated strings closed by an empty one: length plus one steps to
  // the next entry, and a zero found there ends the loop.
  for (const wchar_t* each = inherited; *each; each += wcslen(each) + 1) variables.emplace_back(each);
  FreeEnvironmentStringsW(inherited);
  for (const auto& [name, value] : settings) {
    const std::wstring wideName = WideFrom(name);
    // Removing before adding keeps one entry per name: setting "PATH" drops an inherited "Path",
    // and a later setting replaces an earlier one of the same name.
    variables.erase(std::remove_if(variables.begin(), variables.end(),
                                   [&](const std::wstring& v) { return SameName(NameOf(v), wideName); }),
                    variables.end());
    variables.push_back(wideName + L"=" + WideFrom(value));
  }
  std::sort(variables.begin(), variables.end(), [](const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(NameOf(a).c_str(), NameOf(b).c_str()) < 0;
  });
  std::wstring block;
  for (const std::wstring& variable : variables) block += variable + L'\0';
  return block + L'\0';
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const ProgramStart& start) : m_name(start.executable) {
  const std::wstring executable = WideFrom(start.executable, CP_ACP);
  // The quotes keep a path with spaces together as one argument. CreateProcessW may write into its
  // command line, so it gets a mutable string.
  std::wstring commandLine = L"\"" + executable + L"\"";
  std::wstring environment = EnvironmentBlock(start.environment);
  const std::wstring workingDirectory = WideFrom(start.workingDirectory, CP_ACP);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup,
                      &process))
    throw DriverError("could not start " + m_name + " (error " + std::to_string(GetLastError()) + ")");
  // Only the process handle is kept. While it is open the system does not give the process id to
  // another process, so lookups by m_processId stay with this program.
  CloseHandle(process.hThread);
  m_process = process.hProcess;
  m_processId = process.dwProcessId;
}

ProgramUnderTest::~ProgramUnderTest() {
  if (IsRunning()) {
    TerminateProcess(m_process, kKilledExitCode);
    // TerminateProcess returns before the process is fully gone; the wait gives it a bounded time
    // to end.
    WaitForSingleObject(m_process, kKillBoundMs);
  }
  CloseHandle(m_process);
}

// A wait of 0 ms just samples the handle, which is signalled once the process has ended. Unlike a
// look at the exit code, this cannot take a program that exited with 259 (STILL_ACTIVE) for a
// running one.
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

// The return type is deduced, so this definition has to stand before the three waits that use it.
template <typename Find>
auto ProgramUnderTest::WaitWhileRunning(Find find, const std::string& what, DWORD boundMs) const {
  return WaitFor(
      [&] {
        const auto found = find();
        // ExitCode does not throw here, since the process has just been seen to have ended. The
        // exception passes through the polling loop and ends the wait early.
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
