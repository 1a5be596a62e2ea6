#pragma once
#include <windows.h>

// Milliseconds on the performance counter. GetTickCount64 moves in steps of
// about 16 ms under Wine, too coarse to time a frame.
inline double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
