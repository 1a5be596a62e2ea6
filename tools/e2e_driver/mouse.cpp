#include "mouse.h"

#include <thread>

#include "driver_error.h"

namespace e2e {
namespace {

// Sent from a thread of its own that ends at once. Under Wine's X11 driver
// a move warps the X pointer inside a pointer grab on the sending thread's
// display connection; the crossing events of that grab name the place
// before the move, and they wait on the connection until its thread next
// reads it, which then takes them as a move of the mouse. On the test's own
// thread that would happen at its next wait for a window, putting the
// pointer back where it was; a thread's connection closes when it ends.
void Send(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = x;
  input.mi.dy = y;
  UINT sent = 0;
  std::thread([&] { sent = SendInput(1, &input, sizeof input); }).join();
  if (sent != 1) throw DriverError("the mouse input was refused");
}

// Absolute mouse coordinates run from 0 to 65535 over the primary screen.
LONG Normalised(LONG coordinate, int screenSize) {
  return MulDiv(coordinate, 65536, screenSize) + (coordinate >= 0 ? 1 : -1);
}

}  // namespace

void MoveMouseTo(POINT screen) {
  Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, Normalised(screen.x, GetSystemMetrics(SM_CXSCREEN)),
       Normalised(screen.y, GetSystemMetrics(SM_CYSCREEN)));
}

void PressLeftButton() { Send(MOUSEEVENTF_LEFTDOWN); }
void ReleaseLeftButton() { Send(MOUSEEVENTF_LEFTUP); }

}  // namespace e2e
