#include "linux_shell.h"

#include <windows.h>

#include <fstream>
#include <random>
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
  static const auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  std::wstring wide(windowsPath.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0], static_cast<int>(wide.size()))));
  char* unixPath = toUnix(wide.c_str());
  if (!unixPath) return "";
  const std::string path = unixPath;
  HeapFree(GetProcessHeap(), 0, unixPath);
  return path;
}

std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

LinuxShellResult RunLinuxShell(const std::string& command, unsigned timeoutMs) {
  // Under /tmp (Wine's Z:), a path without blanks that both sides know.
  // Tests run side by side in prefixes of their own, where process ids
  // repeat: the folder is claimed by creating it, under a random name.
  std::random_device random;
  std::string name;
  for (unsigned attempt = 0;; ++attempt) {
    name = "wine-linux-shell-" + std::to_string(random()) + "-" + std::to_string(attempt);
    if (CreateDirectoryA(("Z:\\tmp\\" + name).c_str(), nullptr) ||
        GetLastError() != ERROR_ALREADY_EXISTS)
      break;
  }
  const std::string windowsDir = "Z:\\tmp\\" + name + "\\";
  const std::string linuxDir = "/tmp/" + name + "/";
  std::ofstream(windowsDir + "run.sh", std::ios::binary)
      << "export PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C\n{ " << command << "\n} >" << linuxDir << "output 2>&1\necho $? >" << linuxDir
      << "code.part && mv " << linuxDir << "code.part " << linuxDir << "code\n";

  LinuxShellResult result;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string line = "/bin/sh " + linuxDir + "run.sh";
  if (CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (DWORD waited = 0; waited < timeoutMs && !result.finished; waited += 20) {
      Sleep(20);
      result.finished = GetFileAttributesA((windowsDir + "code").c_str()) != INVALID_FILE_ATTRIBUTES;
    }
  }
  if (result.finished) {
    result.exitCode = std::stoi(ReadAll(windowsDir + "code"));
    result.output = ReadAll(windowsDir + "output");
  }
  for (const char* file : {"run.sh", "output", "code", "code.part"}) DeleteFileA((windowsDir + file).c_str());
  RemoveDirectoryA(windowsDir.c_str());
  return result;
}
