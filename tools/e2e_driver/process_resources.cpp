#include "process_resources.h"

#include <winternl.h>

#include <fstream>
#include <vector>

#include "driver_error.h"

namespace e2e {
namespace {

// The system handle table's layout (information class 16).
constexpr ULONG kSystemHandleInformation = 16;
struct HandleEntry {
  ULONG processId;
  BYTE objectType;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK grantedAccess;
};
struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

DWORD CountKernelHandles(DWORD processId) {
  std::vector<unsigned char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const NTSTATUS status = NtQuerySystemInformation(
        static_cast<SYSTEM_INFORMATION_CLASS>(kSystemHandleInformation), buffer.data(),
        static_cast<ULONG>(buffer.size()), &needed);
    if (status == static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
      continue;
    }
    if (status < 0) throw DriverError("cannot read the system's handle table");
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  DWORD count = 0;
  for (ULONG i = 0; i < table->count; ++i)
    if (table->entries[i].processId == processId) ++count;
  return count;
}

// The Wine prefix of a Linux process, from its environment ("" when none is
// named): tests run side by side, each in a prefix of its own and each with
// a program of the same name.
std::string WinePrefixOf(const std::string& processFolder) {
  std::ifstream environment(processFolder + "\\environ", std::ios::binary);
  const std::string kVariable = "WINEPREFIX=";
  std::string entry;
  while (std::getline(environment, entry, '\0'))
    if (entry.rfind(kVariable, 0) == 0) return entry.substr(kVariable.size());
  return "";
}

// The Linux process of a Wine program carries the executable's file name
// (cut to 15 characters) as its name, and the prefix of the Wine session
// that started it, which is this process's own.
std::optional<long long> AnonymousResidentBytes(const std::string& executable) {
  std::string name = executable.substr(executable.find_last_of("\\/") + 1).substr(0, 15);
  const std::string ownPrefix = WinePrefixOf("Z:\\proc\\self");
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<long long> bytes;
  do {
    if (found.cFileName[0] < '0' || found.cFileName[0] > '9') continue;
    const std::string folder = std::string("Z:\\proc\\") + found.cFileName;
    std::ifstream status(folder + "\\status");
    std::string line;
    bool ours = false;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0)
        ours = line.find(name) != std::string::npos && WinePrefixOf(folder) == ownPrefix;
      if (ours && line.rfind("RssAnon:", 0) == 0) bytes = std::stoll(line.substr(8)) * 1024;
    }
  } while (!bytes && FindNextFileA(search, &found));
  FindClose(search);
  return bytes;
}

}  // namespace

ProcessResources MeasureProcess(const ProgramUnderTest& program) {
  ProcessResources resources;
  resources.kernelHandles = CountKernelHandles(program.ProcessId());
  resources.gdiObjects = GetGuiResources(program.Process(), GR_GDIOBJECTS);
  resources.userObjects = GetGuiResources(program.Process(), GR_USEROBJECTS);
  resources.privateBytes = AnonymousResidentBytes(program.Executable());
  return resources;
}

std::string Describe(const ProcessResources& resources) {
  std::string text = std::to_string(resources.kernelHandles) + " kernel handles, " +
                     std::to_string(resources.gdiObjects) + " GDI and " +
                     std::to_string(resources.userObjects) + " USER objects, ";
  text += resources.privateBytes
              ? std::to_string(*resources.privateBytes / 1024) + " KiB private memory"
              : "private memory unknown";
  return text;
}

}  // namespace e2e
