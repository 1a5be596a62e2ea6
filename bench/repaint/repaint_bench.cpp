// Times, under Wine, a full repaint of the main dialog (its client area
// invalidated with erase, then updated: the erase and the paint) against a
// BitBlt of the same 789 x 577 pixels into the dialog from a memory device
// context that already holds the background picture. Both run in the
// dialog's own thread, alternating run by run; prints each median and,
// last, the ratio of the first to the second.
// Usage: repaint_bench.exe RUNS

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/median.h"
#include "frame/system_dlls.h"
#include "res/resource_ids.h"
#include "ui/dormel_dlg.h"

namespace {

constexpr int kDesignWidth = 789;
constexpr int kDesignHeight = 577;
// Each run is timed on its own: a median over many runs is not moved by the
// occasional slow one (the machine's other work, the display server
// catching up).
int g_runs = 450;
CWnd* g_dialog = nullptr;
std::vector<double> g_repaints;
std::vector<double> g_copies;

// Seconds that one run of work takes until its pixels are on the screen.
// Wine copies a window's drawing to the display when the thread finds its
// message queue empty (and now and then on its own): the run ends with that
// look at the queue, so that each measure pays for its own copy.
template <class Work>
double SecondsOfOneRun(Work work) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  work();
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Runs once the dialog is shown and its modal loop is idle.
void CALLBACK Measure(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const HWND dialog = g_dialog->m_hWnd;
  const HBITMAP picture = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BACKGROUND));
  const HDC windowDC = GetDC(dialog);
  const HDC memory = CreateCompatibleDC(windowDC);
  ReleaseDC(dialog, windowDC);
  const HGDIOBJ displaced = SelectObject(memory, picture);

  const auto repaint = [dialog] {
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
  };
  const auto copy = [dialog, memory] {
    const HDC dc = GetDC(dialog);
    BitBlt(dc, 0, 0, kDesignWidth, kDesignHeight, memory, 0, 0, SRCCOPY);
    ReleaseDC(dialog, dc);
  };
  SecondsOfOneRun(repaint);  // warm-up: caches, the first flush to the screen
  SecondsOfOneRun(copy);
  for (int run = 0; run < g_runs; ++run) {
    g_repaints.push_back(SecondsOfOneRun(repaint));
    g_copies.push_back(SecondsOfOneRun(copy));
  }

  SelectObject(memory, displaced);
  DeleteDC(memory);
  DeleteObject(picture);
  EndDialog(dialog, IDCANCEL);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_runs = std::max(1, std::atoi(argv[1]));
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  late::InitCommonControlsEx(&classes);

  CdormelDlg dialog;
  g_dialog = &dialog;
  SetTimer(nullptr, 0, 500, &Measure);
  dialog.DoModal();
  if (g_repaints.empty()) {
    std::fprintf(stderr, "the main dialog did not run\n");
    return 1;
  }
  const double repaint = Median(g_repaints);
  const double copy = Median(g_copies);
  // Each repaint against the copy right after it: a busy moment of the
  // machine slows both of a pair.
  std::vector<double> ratios;
  for (size_t run = 0; run < g_repaints.size(); ++run)
    ratios.push_back(g_repaints[run] / g_copies[run]);
  std::printf("main dialog, full repaint:         %.3f ms (median of %zu runs)\n", repaint * 1e3,
              g_repaints.size());
  std::printf("BitBlt of 789 x 577 from memory:   %.3f ms\n", copy * 1e3);
  std::printf("repaint: ratio %.2f (median of the runs' ratios)\n", Median(ratios));
  return 0;
}
