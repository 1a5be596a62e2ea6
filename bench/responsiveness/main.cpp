// How fast the main window answers while a make runs and while the tool
// lists the disks: a WM_NULL round trip to it every 20 ms, first while the
// program is idle (the baseline), then during a make whose disk commands
// each take a while, until its final box shows, then during a tool listing
// that takes as long as one of them, until the list is filled. Prints the
// median, 99th percentile and maximum of each, and the ratios of the 99th
// percentiles last.
// Usage: responsiveness_bench.exe PROGRAM.exe

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_driver/dialog.h"
#include "e2e_driver/driver_error.h"
#include "e2e_driver/message_box.h"
#include "e2e_driver/program_under_test.h"
#include "e2e_driver/wait.h"
#include "res/resource_ids.h"
#include "tests/win32/support/wine_workspace.h"

namespace {

constexpr DWORD kIntervalMs = 20;
constexpr DWORD kIdleMs = 3000;
constexpr char kToolDelayMs[] = "1500";  // three disk commands: a make of about five seconds
constexpr char kCaption[] = "OrnakU盘启动盘制作工具";

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Round trips every interval until `done` holds, one at least; each in
// milliseconds.
std::vector<double> Sample(HWND window, const std::function<bool()>& done) {
  std::vector<double> trips;
  do {
    LARGE_INTEGER start, end;
    DWORD_PTR result = 0;
    QueryPerformanceCounter(&start);
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
      throw e2e::DriverError("the main window did not answer within 5 s");
    QueryPerformanceCounter(&end);
    trips.push_back(Milliseconds(start, end));
    Sleep(kIntervalMs);
  } while (!done());
  return trips;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

void Report(const char* what, const std::vector<double>& trips) {
  std::printf("%-12s %4zu round trips: median %.2f ms, 99th percentile %.2f ms, max %.2f ms\n",
              what, trips.size(), Percentile(trips, 0.5), Percentile(trips, 0.99),
              Percentile(trips, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: responsiveness_bench PROGRAM.exe\n");
    return 2;
  }
  try {
    WineWorkspace workspace("ornak responsiveness");
    workspace.AddDisk(1, 256ull << 20);  // room for the boot layout
    e2e::ProgramUnderTest program({argv[1], "", {{"FBINST_DELAY_MS", kToolDelayMs}}});
    const e2e::Dialog main = program.WaitForMainWindow();

    const DWORD idleEnd = GetTickCount() + kIdleMs;
    const std::vector<double> idle = Sample(main.Handle(), [&] { return GetTickCount() >= idleEnd; });

    main.ComboItem(IDC_TARGET_LIST).Select("H:(USB可移动存储设备)");
    main.ButtonItem(IDC_START).Click();
    const e2e::Dialog confirmation = program.WaitForDialog(kCaption);
    confirmation.PostCommand(IDOK);
    confirmation.WaitUntilGone();
    const std::vector<double> making =
        Sample(main.Handle(), [&] { return program.Windows().FindMessageBox().has_value(); });
    const e2e::MessageBoxWindow box = program.WaitForMessageBox();
    box.PostCommand(IDOK);
    box.WaitUntilGone();

    main.ButtonItem(IDC_PORTABLE_DISK).Click();
    e2e::WaitUntil([&] { return workspace.ToolLog().find("-l\n") != std::string::npos; },
                   "the tool to list");
    const std::vector<double> listing = Sample(
        main.Handle(), [&] { return !main.ComboItem(IDC_TARGET_LIST).Entries().empty(); });
    main.PostCommand(IDCANCEL);
    program.WaitForExit();

    Report("idle:", idle);
    Report("during make:", making);
    Report("listing:", listing);
    const double idleP99 = Percentile(idle, 0.99);
    for (const auto& [what, trips] : {std::pair{"a make", &making}, std::pair{"a listing", &listing}}) {
      const double p99 = Percentile(*trips, 0.99);
      std::printf("main window during %s: 99th percentile %.2f ms (goal < 50 ms), %.2f times the idle one\n",
                  what, p99, p99 / idleP99);
    }
    return 0;
  } catch (const e2e::DriverError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
