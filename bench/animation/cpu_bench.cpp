// The processor time of the running program under Wine while the busy
// animation plays, against the same process idle, over windows of the same
// length, alternating: idle, then a slow restore job with the animation.
// Prints each total as a share of one core, and last the ratio of the
// processor time that playback adds to the wall time.
// Wine reports no processor time for another process: it is read from the
// Linux process that runs the program, through drive Z:.
// Usage: animation_cpu_bench.exe PROGRAM.exe ROUNDS SECONDS

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_driver/driver_error.h"
#include "e2e_driver/message_box.h"
#include "e2e_driver/program_under_test.h"
#include "res/resource_ids.h"
#include "tests/win32/support/wine_workspace.h"

namespace {

std::string ReadLinuxFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The Linux process of `exeName` started in this Wine prefix, which is the
// run's own; empty when there is none.
std::string FindLinuxProcess(const std::string& exeName) {
  const std::string prefix = "WINEPREFIX=" + std::string(std::getenv("WINEPREFIX"));
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
  std::string found;
  for (BOOL more = search != INVALID_HANDLE_VALUE; more && found.empty();
       more = FindNextFileA(search, &entry)) {
    const std::string pid = entry.cFileName;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string dir = "Z:\\proc\\" + pid + "\\";
    // Wine shows a process's Windows command line as its Linux one.
    std::string command = ReadLinuxFile(dir + "cmdline");
    command = command.substr(0, command.find('\0'));
    command.erase(command.find_last_not_of(' ') + 1);
    if (command.size() >= exeName.size() &&
        command.compare(command.size() - exeName.size(), exeName.size(), exeName) == 0 &&
        ReadLinuxFile(dir + "environ").find(prefix + '\0') != std::string::npos)
      found = dir;
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  return found;
}

// Processor time of all the threads of a Linux process, in nanoseconds:
// the scheduler's own count, which has none of the 10 ms ticks of the
// process's user and system times (an idle program uses less than one tick
// in many seconds).
double ProcessorNs(const std::string& processDir) {
  double ns = 0;
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((processDir + "task\\*").c_str(), &entry);
  for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &entry)) {
    if (entry.cFileName[0] == '.') continue;
    ns += std::atof(ReadLinuxFile(processDir + "task\\" + entry.cFileName + "\\schedstat").c_str());
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  return ns;
}

// Processor time and wall time summed over the measured windows.
struct Usage {
  double ns = 0;
  double seconds = 0;

  double CoreShare() const { return 100.0 * ns / 1e9 / seconds; }
};

void MeasureOver(const std::string& processDir, DWORD ms, Usage& usage) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  const double before = ProcessorNs(processDir);
  QueryPerformanceCounter(&start);
  Sleep(ms);
  usage.ns += ProcessorNs(processDir) - before;
  QueryPerformanceCounter(&end);
  usage.seconds += static_cast<double>(end.QuadPart - start.QuadPart) /
                   static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: animation_cpu_bench PROGRAM.exe ROUNDS SECONDS\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[2]));
  const DWORD windowMs = static_cast<DWORD>(std::max(1, std::atoi(argv[3]))) * 1000;
  try {
    WineWorkspace workspace("animation bench");
    workspace.AddDisk(1, 64ull << 20);  // room for the plain layout
    // The restore's one tool call outlasts the measuring window.
    const std::string delay = std::to_string(windowMs + 2000);
    e2e::ProgramUnderTest program({argv[1], "", {{"FBINST_DELAY_MS", delay}}});
    const e2e::Dialog main(program.WaitForMainWindow());
    const std::string process = FindLinuxProcess("OrnakUSB.exe");
    if (process.empty()) throw e2e::DriverError("the program's Linux process is not to be found");
    main.ComboItem(IDC_TARGET_LIST).Select("H:(USB可移动存储设备)");

    Usage idle, playing;
    for (int round = 0; round < rounds; ++round) {
      MeasureOver(process, windowMs, idle);
      main.ButtonItem(IDC_RESTORE).Click();
      main.Item(IDC_STATUS).WaitForText("正在还原U盘请等待....");
      MeasureOver(process, windowMs, playing);
      const e2e::MessageBoxWindow box = program.WaitForMessageBox(windowMs + 30000);
      box.PostCommand(IDOK);
      box.WaitUntilGone();
      main.ComboItem(IDC_TARGET_LIST).Select("H:(USB可移动存储设备)");
    }
    // The idle program sleeps in its message loop and uses next to nothing
    // (none at all in some runs), so playing over idle has no bound: the
    // ratio is the processor time that playback adds over the wall time.
    std::printf("animation CPU over %.0f s each: playing %.3f %% of one core, idle %.3f %%, "
                "playback adds %.3f %%, ratio %.4f\n",
                playing.seconds, playing.CoreShare(), idle.CoreShare(),
                playing.CoreShare() - idle.CoreShare(),
                (playing.CoreShare() - idle.CoreShare()) / 100);
    return 0;
  } catch (const e2e::DriverError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
