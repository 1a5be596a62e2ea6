#include "mouse.h"

#include "driver_error.h"

namespace e2e {
namespace {

void Send(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = x;
  input.mi.dy = y;
  if (SendInput(1, &input, sizeof input) != 1) throw DriverError("the mouse input was refused");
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
