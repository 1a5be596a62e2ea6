// Writes the boot-file archive (resource "EXE" 134) to the temp directory as
// a make job does, several times, and reports each write's time and how much
// private memory the process needed beyond its idle state.
// Usage: archive_write_bench.exe OUTPUT_FOLDER REPETITIONS

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "res/resource_ids.h"
#include "win32/write_resource.h"

namespace {

PROCESS_MEMORY_COUNTERS MemoryNow() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: archive_write_bench OUTPUT_FOLDER REPETITIONS\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "\\vesk.fba";
  const int repetitions = std::atoi(argv[2]);

  const PROCESS_MEMORY_COUNTERS idle = MemoryNow();
  for (int i = 0; i < repetitions; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const bool written = WriteResourceToFile(path, IDR_BOOT_ARCHIVE, "EXE");
    QueryPerformanceCounter(&end);
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("write %.4f\n", Seconds(start, end));
  }
  const PROCESS_MEMORY_COUNTERS after = MemoryNow();
  std::printf("private-growth-bytes %lu\n",
              static_cast<unsigned long>(after.PeakPagefileUsage - idle.PagefileUsage));
  std::printf("working-set-growth-bytes %lu\n",
              static_cast<unsigned long>(after.PeakWorkingSetSize - idle.WorkingSetSize));
  return 0;
}
