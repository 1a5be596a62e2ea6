// Times, under Wine, how long programs take from process start until their
// main window is visible, alternating between them over several rounds, and
// prints each median and the median of the rounds' ratios of the first to
// the second: the two runs of a round follow each other, so they share the
// load of a busy machine that rounds far apart in time do not.
// Usage: startup_bench.exe ROUNDS PROGRAM.exe BASELINE.exe

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/median.h"

namespace {

struct VisibleWindowSearch {
  DWORD processId;
  bool found;
};

BOOL CALLBACK FindVisibleWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<VisibleWindowSearch*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(hwnd, &processId);
  if (processId == search->processId && IsWindowVisible(hwnd)) {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

// Seconds from CreateProcess until a window of the process is visible;
// negative when none appeared within the bound.
double TimeToVisibleWindow(const std::string& program) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string commandLine = "\"" + program + "\"";
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return -1;
  double seconds = -1;
  for (;;) {
    VisibleWindowSearch search = {process.dwProcessId, false};
    EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&now);
    const double elapsed =
        static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    if (search.found) {
      seconds = elapsed;
      break;
    }
    if (elapsed > 60 || WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: startup_bench ROUNDS PROGRAM.exe BASELINE.exe\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<double> program, baseline, ratios;
  TimeToVisibleWindow(argv[2]);  // warm the file cache for both
  TimeToVisibleWindow(argv[3]);
  for (int i = 0; i < rounds; ++i) {
    program.push_back(TimeToVisibleWindow(argv[2]));
    baseline.push_back(TimeToVisibleWindow(argv[3]));
    if (program.back() < 0 || baseline.back() < 0) {
      std::fprintf(stderr, "a program showed no window\n");
      return 1;
    }
    ratios.push_back(program.back() / baseline.back());
  }
  std::printf("program median %.3f s, baseline median %.3f s, ratio %.2f\n", Median(program),
              Median(baseline), Median(ratios));
  return 0;
}
