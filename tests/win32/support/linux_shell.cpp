/*
 * Runs a command through a script in a folder of its own and collects the result from files there.
 * The script writes the output first and the exit code last, so the appearance of the code file is
 * the signal that both can be read. Two helpers turn Windows paths and arbitrary words into text
 * that such a command can hold.
 */
#include "linux_shell.h"

#include "frame/wide_text.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string LinuxPathOf(const std::string& windowsPath) {
  using ToUnix = char*(CDECL*)(const WCHAR*);
  // Looked up at run time because only Wine's kernel32 exports it; elsewhere the pointer is null
  // and the path comes back empty.
  static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unixPath = toUnix(WideFrom(windowsPath, CP_ACP).c_str());
  if (!unixPath) return "";
  const std::string path = unixPath;
  // Wine allocates the name on the process heap and leaves it to the caller, so it is freed once
  // copied.
  HeapFree(GetProcessHeap(), 0, unixPath);
  return path;
}

std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

LinuxShellResult RunLinuxShell(const std::string& command, unsigned timeoutMs) {
  // Under /tmp (Wine's Z:), a path without blanks that both sides know.
  // Tests in other prefixes run beside this one and may have the same
  // Windows process id: the folder is this run's once it could be created.
  LinuxShellResult result;
  std::string name;
  for (int attempt = 0; name.empty(); ++attempt) {
    if (attempt == 100) return result;  // no folder of our own to be had
    LARGE_INTEGER tick{};
    QueryPerformanceCounter(&tick);
    name = "wine-linux-shell-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(tick.QuadPart);
    // Creation fails for a folder that exists, so success proves that no other run has it;
    // otherwise the next round tries a new tick.
    if (!CreateDirectoryA(("Z:\\tmp\\" + name).c_str(), nullptr)) name.clear();
  }
  const std::string windowsDir = "Z:\\tmp\\" + name + "\\";
  const std::string linuxDir = "/tmp/" + name + "/";
  // The temporary stream closes at the end of this statement, before the shell starts. The code is
  // written under another name and then moved, so the wait below cannot see it half written.
  std::ofstream(windowsDir + "run.sh", std::ios::binary)
      << "export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C\n{ " << command << "\n} >" << linuxDir
      << "output 2>&1\necho $? >" << linuxDir << "code.part && mv " << linuxDir << "code.part "
      << linuxDir << "code\n";

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string line = "/bin/sh " + linuxDir + "run.sh";
  if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Looks every 20 ms, at most 6000 times for the default 120000.
    for (DWORD waited = 0; waited < timeoutMs && !result.finished; waited += 20) {
      Sleep(20);
      result.finished =
          GetFileAttributesA((windowsDir + "code").c_str()) != INVALID_FILE_ATTRIBUTES;
    }
  }
  if (result.finished) {
    result.exitCode = std::stoi(ReadAll(windowsDir + "code"));
    result.output = ReadAll(windowsDir + "output");
  }
  for (const char* file : {"run.sh", "output", "code", "code.part"})
    DeleteFileA((windowsDir + file).c_str());
  RemoveDirectoryA(windowsDir.c_str());
  return result;
}
