// Times, under Wine, a full repaint of the main dialog (the dialog and every
// control invalidated with erase, then painted at once) against a BitBlt of
// the same 789 x 577 pixels into the dialog from a memory device context
// that already holds the background picture. Both run in the dialog's own
// thread, alternating over several rounds; prints each median and, last,
// the ratio of the first to the second.
// Usage: repaint_bench.exe ROUNDS

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "res/resource_ids.h"
#include "ui/dormel_dlg.h"

namespace {

constexpr int kDesignWidth = 789;
constexpr int kDesignHeight = 577;
constexpr int kRepeats = 25;  // per measure and round: a round lasts some 100 ms

int g_rounds = 9;
CWnd* g_dialog = nullptr;
std::vector<double> g_repaints;
std::vector<double> g_copies;

// Seconds per run of work, over kRepeats runs; drawing is flushed first.
template <class Work>
double SecondsPerRun(Work work) {
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < kRepeats; ++i) work();
  GdiFlush();
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart) / kRepeats;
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
  SecondsPerRun(repaint);  // warm-up: caches, the first flush to the screen
  SecondsPerRun(copy);
  for (int round = 0; round < g_rounds; ++round) {
    g_repaints.push_back(SecondsPerRun(repaint));
    g_copies.push_back(SecondsPerRun(copy));
  }

  SelectObject(memory, displaced);
  DeleteDC(memory);
  DeleteObject(picture);
  EndDialog(dialog, IDCANCEL);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_rounds = std::max(1, std::atoi(argv[1]));
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);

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
  std::printf("main dialog, full repaint:         %.3f ms (median of %d rounds)\n", repaint * 1e3,
              g_rounds);
  std::printf("BitBlt of 789 x 577 from memory:   %.3f ms\n", copy * 1e3);
  std::printf("repaint: ratio %.2f\n", repaint / copy);
  return 0;
}
