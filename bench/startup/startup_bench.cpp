// Times, under Wine, how long programs take from process start until their
// main window is visible, alternating between them over several rounds, and
// prints each median and the median of the rounds' ratios of the first to
// the second: the two runs of a round follow each other, so they share the
// load of a busy machine that rounds far apart in time do not.
//
// Given the program's probe build as well (the same sources, recording the
// marks of ui/startup_marks.h), it then runs that as many times and prints
// where the time goes, phase by phase, with the executables' sizes beside.
// Usage: startup_bench.exe ROUNDS PROGRAM.exe BASELINE.exe [PROBE.exe]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

LONGLONG Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double Seconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// One start of a program, ended by force when let go of.
class Run {
 public:
  explicit Run(const std::string& program) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + program + "\"";
    m_start = Now();
    m_started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &m_process) != FALSE;
  }
  ~Run() {
    if (!m_started) return;
    TerminateProcess(m_process.hProcess, 0);
    WaitForSingleObject(m_process.hProcess, 10000);
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  LONGLONG Start() const { return m_start; }

  // Seconds from the process's creation until a window of it is visible;
  // negative when none appeared within the bound.
  double TimeToVisibleWindow() const {
    if (!m_started) return -1;
    for (;;) {
      VisibleWindowSearch search = {m_process.dwProcessId, false};
      EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
      const double elapsed = Seconds(Now() - m_start);
      if (search.found) return elapsed;
      if (elapsed > 60 || WaitForSingleObject(m_process.hProcess, 1) == WAIT_OBJECT_0) return -1;
    }
  }

 private:
  PROCESS_INFORMATION m_process = {};
  LONGLONG m_start = 0;
  bool m_started = false;
};

double TimeToVisibleWindow(const std::string& program) {
  return Run(program).TimeToVisibleWindow();
}

struct PhaseMark {
  LONGLONG ticks;
  std::string phase;
};

// The probe's marks, once it has written them all (it does after the first
// paint); empty when they did not come within a few seconds.
std::vector<PhaseMark> ReadMarks(const std::string& path) {
  for (int attempt = 0; attempt < 500; ++attempt, Sleep(10)) {
    std::ifstream in(path);
    std::vector<PhaseMark> marks;
    PhaseMark mark;
    while (in >> mark.ticks && std::getline(in >> std::ws, mark.phase)) marks.push_back(mark);
    if (!marks.empty() && marks.back().phase == "first paint") return marks;
  }
  return {};
}

unsigned long long FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Each phase's median over the rounds, in the order the probe marks them,
// and the median of the time to the visible window beside them.
bool PrintPhases(int rounds, const std::string& probe) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string marksFile = std::string(temp) + "startup-marks.txt";
  SetEnvironmentVariableA("STARTUP_PROBE_FILE", marksFile.c_str());
  std::vector<std::string> phases;
  std::vector<std::vector<double>> durations;
  std::vector<double> visible;
  for (int i = 0; i < rounds; ++i) {
    DeleteFileA(marksFile.c_str());
    const Run run(probe);
    visible.push_back(run.TimeToVisibleWindow());
    const std::vector<PhaseMark> marks = ReadMarks(marksFile);
    if (visible.back() < 0 || marks.empty()) {
      std::fprintf(stderr, "the probe showed no window or wrote no marks\n");
      return false;
    }
    LONGLONG phaseStart = run.Start();
    for (std::size_t m = 0; m < marks.size(); ++m) {
      if (m == phases.size()) {
        phases.push_back(marks[m].phase);
        durations.emplace_back();
      }
      durations[m].push_back(Seconds(marks[m].ticks - phaseStart) * 1000);
      phaseStart = marks[m].ticks;
    }
  }
  std::printf("where the start's time goes (probe build, median of %d runs):\n", rounds);
  double total = 0;
  for (std::size_t m = 0; m < phases.size(); ++m) {
    total += Median(durations[m]);
    std::printf("  %-36s %7.1f ms\n", phases[m].c_str(), Median(durations[m]));
  }
  std::printf("  %-36s %7.1f ms (sum of the medians %.1f ms)\n", "main window visible at",
              Median(visible) * 1000, total);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: startup_bench ROUNDS PROGRAM.exe BASELINE.exe [PROBE.exe]\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<double> program, baseline, ratios;
  TimeToVisibleWindow(argv[2]);  // warm the file cache for both
  TimeToVisibleWindow(argv[3]);
  for (int i = 0; i < rounds; ++i) {
    // A start right after another's end pays for Wine and the X server
    // still tearing that one down: each round swaps which goes first.
    if (i % 2 == 0) {
      program.push_back(TimeToVisibleWindow(argv[2]));
      baseline.push_back(TimeToVisibleWindow(argv[3]));
    } else {
      baseline.push_back(TimeToVisibleWindow(argv[3]));
      program.push_back(TimeToVisibleWindow(argv[2]));
    }
    if (program.back() < 0 || baseline.back() < 0) {
      std::fprintf(stderr, "a program showed no window\n");
      return 1;
    }
    ratios.push_back(program.back() / baseline.back());
  }
  std::printf("program median %.3f s, baseline median %.3f s, ratio %.2f\n", Median(program),
              Median(baseline), Median(ratios));
  if (argc == 4) return 0;
  std::printf("executables: program %llu bytes, baseline %llu bytes\n", FileSize(argv[2]),
              FileSize(argv[3]));
  return PrintPhases(rounds, argv[4]) ? 0 : 1;
}
