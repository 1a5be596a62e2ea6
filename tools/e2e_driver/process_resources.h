#pragma once
// What a process of the program holds: its kernel handles, its GDI and USER
// objects, and its private memory as Linux counts it. Under Wine,
// GetGuiResources is a stub that reports 0 and GetProcessHandleCount reports
// 0 too: handles are counted in the system's handle table instead, and
// memory is read from the Wine process's /proc entry.

#include <windows.h>

#include <optional>
#include <string>

#include "program_under_test.h"

namespace e2e {

struct ProcessResources {
  DWORD kernelHandles = 0;
  DWORD gdiObjects = 0;   // 0 under Wine
  DWORD userObjects = 0;  // 0 under Wine
  std::optional<long long> privateBytes;  // RssAnon; nothing when not found
};

// Throws a DriverError when the handle table cannot be read.
ProcessResources MeasureProcess(const ProgramUnderTest& program);

std::string Describe(const ProcessResources& resources);

}  // namespace e2e
