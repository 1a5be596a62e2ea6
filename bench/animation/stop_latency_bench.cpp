// How long StopPlayback takes while the animation thread waits out a frame
// of 10 s, against a SetEvent and WaitForSingleObject round trip between
// two threads, measured beside it. Prints each median, and last the median
// of the rounds' ratios.
// Usage: animation_stop_bench.exe ROUNDS

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/median.h"
#include "gif_builder.h"
#include "movable_block.h"
#include "picture_ex.h"

namespace {

using namespace gif_builder;

class Stopwatch {
 public:
  Stopwatch() {
    QueryPerformanceFrequency(&m_frequency);
    QueryPerformanceCounter(&m_start);
  }
  double ElapsedMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - m_start.QuadPart) /
           static_cast<double>(m_frequency.QuadPart);
  }

 private:
  LARGE_INTEGER m_frequency, m_start;
};

// Waits until the animation thread has drawn a frame and asked for its
// repaint; it then goes straight into the frame's wait.
bool WaitForFrameDrawn(HWND control) {
  for (int i = 0; i < 5000; ++i) {
    if (GetUpdateRect(control, nullptr, FALSE)) return true;
    Sleep(1);
  }
  return false;
}

// One StopPlayback while the thread waits out its frame; negative when the
// thread drew no frame.
double TimeOneStop(CPictureEx& picture, HWND control) {
  ValidateRect(control, nullptr);
  picture.StartPlayback();
  if (!WaitForFrameDrawn(control)) return -1;
  Sleep(20);  // well inside the 10 s wait
  const Stopwatch stopwatch;
  picture.StopPlayback();
  return stopwatch.ElapsedMs();
}

struct EventPair {
  HANDLE ping = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE pong = CreateEventA(nullptr, FALSE, FALSE, nullptr);
};

DWORD WINAPI Answer(void* context) {
  auto* events = static_cast<EventPair*>(context);
  for (;;) {
    WaitForSingleObject(events->ping, INFINITE);
    SetEvent(events->pong);
  }
}

// One SetEvent to a thread asleep in its wait, as the animation thread is,
// and the wait for its answer.
double TimeOneRoundTrip(EventPair& events) {
  Sleep(20);
  const Stopwatch stopwatch;
  SetEvent(events.ping);
  WaitForSingleObject(events.pong, INFINITE);
  return stopwatch.ElapsedMs();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 32,
                                      nullptr, nullptr, nullptr, nullptr);
  const HWND control = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 8,
                                       window, nullptr, nullptr, nullptr);
  CPictureEx picture;
  picture.Subclass(control);
  const Bytes tenSecondFrames =
      Concat({Head(16, 8, 2), GraphicControl(1000, 1), Image(0, 0, 16, 8),
              GraphicControl(1000, 1), Image(0, 0, 16, 8), Trailer()});
  MovableBlock block(tenSecondFrames);
  if (!picture.LoadFromMemory(block.Handle(), block.Size())) {
    std::fprintf(stderr, "the animation cannot be loaded\n");
    return 1;
  }

  EventPair events;
  CloseHandle(CreateThread(nullptr, 0, &Answer, &events, 0, nullptr));  // answers until the end

  // Each stop is paired with the round trip measured right after it, so
  // that a change of the machine's load between rounds moves both.
  std::vector<double> stops, roundTrips, ratios;
  for (int round = 0; round < rounds; ++round) {
    stops.push_back(TimeOneStop(picture, control));
    if (stops.back() < 0) {
      std::fprintf(stderr, "the animation thread drew no frame\n");
      return 1;
    }
    roundTrips.push_back(TimeOneRoundTrip(events));
    ratios.push_back(stops.back() / roundTrips.back());
  }
  std::printf("animation stop: StopPlayback %.3f ms (max %.3f), event round trip %.3f ms, "
              "ratio %.2f\n",
              Median(stops), *std::max_element(stops.begin(), stops.end()), Median(roundTrips),
              Median(ratios));
  DestroyWindow(window);
  return 0;
}
